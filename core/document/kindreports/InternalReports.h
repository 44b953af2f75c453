#pragma once

#include <QString>

#include "core/document/kindreports/DocumentReport.h"

namespace sd::document {

// The reports of the internal stock kinds with plain stock lines
// (adjustments, transfers, requisitions): their lines with the header beside
// them, or summed per goods item, over the kind's header (a) and line (b)
// tables with the goods (hh) and the goods unit (d) joined. Quantities go
// into stock units by the line unit's factors (as the posting does); an
// adjustment's keep their signs. The captions of header columns are the
// kind's list captions; the kind's fourth list column (the reason, the
// receiving warehouse, the department) follows the warehouse. The filter
// boxes are the goods (on the lines in the detail, on the goods record in
// the summary), the number, the handler, the stamps (audited, not void at
// first), the warehouses and the reason by name or several, the department
// with the departments below it, the date range and the user-defined
// columns.

// Lines: every line of the selected documents with its quantity in stock
// units; audited rows blue, void rows red.
DocumentReportDescriptor internalDetailReport(const DocumentDescriptor& kind, const QString& code,
                                              const QString& caption, int form);

// Goods: the lines summed per goods item (name, size and model, barcode,
// unit and category from the goods record), the average price per stock
// unit (0 when the quantities cancel).
DocumentReportDescriptor internalSummaryReport(const DocumentDescriptor& kind, const QString& code,
                                               const QString& caption, int form);

}  // namespace sd::document
