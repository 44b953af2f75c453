#pragma once

#include <QList>
#include <QString>

#include "core/data/RecordSet.h"

namespace sd::grid {

// The widest value a column's kind of data takes, as the grid draws it:
// a document number of this system ("KR2612150001"), a date with its time (a document's own dates, picked without one, a date alone),
// a 13-digit barcode, a code of ten characters. Empty for any other field
// (names, remarks, numbers), whose designed width stands.
QString widestValueOf(const QString& field, data::FieldKind kind);

}  // namespace sd::grid

namespace sd::grid {

// A column that stands before the one to bring into view: its width, the
// width it may give up to (its title's), and whether it may give any (a
// free text such as a name; not a code, number, date or figure).
struct FitColumn {
  int width = 0;
  int floor = 0;
  bool narrowable = false;
};

// The widths of `before` that let a column of width `kept` after them end
// within `room` pixels: the narrowable ones give up width in proportion to
// what each can give, none below its floor. Unchanged when they already fit
// or when even their floors leave the column out of view.
QList<int> widthsToFit(const QList<FitColumn>& before, int kept, int room);

}  // namespace sd::grid
