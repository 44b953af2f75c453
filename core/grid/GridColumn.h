#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/RecordSet.h"

namespace sd::grid {

// What a column's values are. A free text (a name, a remark) may be cut at
// the column's width; a code, a document number, a barcode, a date or a
// figure means nothing cut and opens as wide as its widest value. Unsaid:
// a column not declared as one of them, judged by its kind of value and the
// usual names of this system's fields (ColumnWidths.h).
enum class Holds { Unsaid, Text, Code, Number, Barcode, Date, Figure };

// A column of a list grid: the field, its title, the width before any saved
// layout, the number-format kind of setDisplayFormat ("common", empty for
// none), what its footer shows ("sum", empty for nothing) and the kind of
// value the field holds before the first rows are read, and whether its
// values are drawn in bold.
struct GridColumn {
  QString field;
  QString title;
  int width = 80;
  QString format = {};
  QString footer = {};
  data::FieldKind kind = data::FieldKind::Text;
  bool bold = false;
  // A "sum" footer counts each value of this field once (a header amount on
  // every line of its document sums once per document).
  QString sumOncePer = {};
  // What the values are (a number of the partner's own is no free text).
  Holds holds = Holds::Unsaid;
};

// The columns several windows share, each by the display format of its kind
// (setDisplayFormat): a quantity "sl", a unit price "dj", an amount "je"
// (summed in the footer), a rate or discount in the general format "common",
// and a date-time.
inline GridColumn quantityColumn(const QString& field, const QString& title, int width = 70, bool summed = false) {
  return {field, title, width, QStringLiteral("sl"), summed ? QStringLiteral("sum") : QString(), data::FieldKind::Real};
}
inline GridColumn priceColumn(const QString& field, const QString& title, int width = 70) {
  return {field, title, width, QStringLiteral("dj"), {}, data::FieldKind::Real};
}
inline GridColumn amountColumn(const QString& field, const QString& title, int width = 70) {
  return {field, title, width, QStringLiteral("je"), QStringLiteral("sum"), data::FieldKind::Real};
}
inline GridColumn commonColumn(const QString& field, const QString& title, int width = 50) {
  return {field, title, width, QStringLiteral("common"), {}, data::FieldKind::Real};
}
inline GridColumn dateTimeColumn(const QString& field, const QString& title, int width = 110) {
  return {field, title, width, {}, {}, data::FieldKind::DateTime};
}

// A column of codes (a partner's, a goods item's) and one of document
// numbers (this system's or a partner's own): shown whole.
inline GridColumn codeColumn(const QString& field, const QString& title, int width = 80) {
  return {.field = field, .title = title, .width = width, .holds = Holds::Code};
}
inline GridColumn numberColumn(const QString& field, const QString& title, int width = 88) {
  return {.field = field, .title = title, .width = width, .holds = Holds::Number};
}

inline QStringList fieldsOf(const QList<GridColumn>& columns) {
  QStringList names;
  for (const GridColumn& c : columns) names << c.field;
  return names;
}

}  // namespace sd::grid
