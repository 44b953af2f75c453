#pragma once

#include <QHeaderView>
#include <QRect>
#include <QStringList>

#include "core/grid/DataGrid.h"

namespace sd::test {

// Whether all of `area` (in `widget`'s coordinates) lies inside `widget` and
// each widget it lies in, up to its window: nothing of it is cut away.
inline bool wholeInItsWindow(const QWidget* widget, const QRect& area) {
  QRect seen = area;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    seen &= w->rect();
    if (w->isWindow()) break;
    seen.translate(w->pos());
  }
  return seen.size() == area.size();
}

// The titles and cells of `grid`'s shown columns that the operator cannot
// see whole: cut by the grid's own edges or by a window the grid lies in
// ("title:spbh", "2:spbh"). The grid must be shown.
inline QStringList cellsNotWhollyShown(const grid::DataGrid& grid) {
  const QHeaderView* titles = grid.horizontalHeader();
  QStringList cut;
  for (const QString& field : grid.columns()) {
    const int column = grid.modelColumn(field);
    if (column < 0 || grid.isColumnHidden(column)) continue;
    const QRect title(titles->sectionViewportPosition(column), 0, titles->sectionSize(column), titles->height());
    if (!wholeInItsWindow(titles->viewport(), title)) cut << QStringLiteral("title:") + field;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
      if (!wholeInItsWindow(grid.viewport(), grid.visualRect(grid.model()->index(row, column)))) {
        cut << QString::number(row) + QLatin1Char(':') + field;
      }
    }
  }
  return cut;
}

}  // namespace sd::test
