#pragma once

#include <QString>

#include "core/data/RecordSet.h"

namespace sd::grid {

// The widest value a column's kind of data takes, as the grid draws it:
// a document number of this system ("KR2612150001"), a date with its time (a document's own dates, picked without one, a date alone),
// a 13-digit barcode, a code of ten characters. Empty for any other field
// (names, remarks, numbers), whose designed width stands.
QString widestValueOf(const QString& field, data::FieldKind kind);

}  // namespace sd::grid
