#pragma once

#include <QString>

#include "core/document/kindreports/DocumentReport.h"

namespace sd::document {

// What was paid for goods on the audited, not void documents of a kind,
// lines with a positive quantity only. Both reports filter by goods (on the
// lines), partner, warehouse and the document date (this month at first),
// and take their rights one per operation from `rightsGroup` ("04a8f1z").

// Per goods item: the highest, lowest and quantity-weighted average price
// per stock unit in the base currency with tax, and the price, discount and
// document date of the line entered last.
DocumentReportDescriptor priceAnalysisReport(const DocumentDescriptor& kind, const QString& code,
                                             const QString& caption, const QString& rightsGroup,
                                             const QString& helpFolder);

// Every such line, goods by goods and the line entered last first, with its
// document and its prices in the base currency with and without tax.
DocumentReportDescriptor priceHistoryReport(const DocumentDescriptor& kind, const QString& code,
                                            const QString& caption, const QString& rightsGroup,
                                            const QString& helpFolder);

}  // namespace sd::document
