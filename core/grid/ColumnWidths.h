#pragma once

#include <QList>
#include <QString>

#include "core/data/RecordSet.h"
#include "core/grid/GridColumn.h"

namespace sd::grid {

// What a column not declared holds, by its kind of value and the usual
// names of this system's fields: figures and dates by their kind, document
// numbers (djbh, yddh, cwdh, dddh, dh), barcodes (txm, sptxm) and codes
// (ending in "bh") by name; any other text is free text.
Holds holdsOf(const QString& field, data::FieldKind kind);

// The widest value of its kind the column opens at least as wide as, before
// any row: a document number of this system ("KR2612150001"), a date with
// its time or alone (a document's own dates, picked without one), a 13-digit
// barcode, a code of ten characters. Empty for free text and figures, whose
// designed width stands until their values are measured.
QString widestValueOf(Holds holds, const QString& field, data::FieldKind kind);

// Whether a column's values are measured and shown whole.
inline bool shownWhole(Holds holds) { return holds != Holds::Text && holds != Holds::Unsaid; }

}  // namespace sd::grid
