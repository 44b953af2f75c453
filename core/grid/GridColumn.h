#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/RecordSet.h"

namespace sd::grid {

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
};

inline QStringList fieldsOf(const QList<GridColumn>& columns) {
  QStringList names;
  for (const GridColumn& c : columns) names << c.field;
  return names;
}

}  // namespace sd::grid
