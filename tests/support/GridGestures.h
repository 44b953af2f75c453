#pragma once

#include <QTableView>
#include <utility>

#include "core/grid/DataGrid.h"
#include "tests/support/MouseGestures.h"

namespace sd::test {

// The view that shows the cell of `row` and `field` to the operator and the
// cell's place in it: the view of the frozen columns when its column is
// frozen, the grid otherwise; the grid scrolled to the cell first. The grid
// must be shown.
inline std::pair<QTableView*, QPoint> cellWhereSeen(grid::DataGrid& grid, int row, const QString& field) {
  const QModelIndex cell = grid.model()->index(row, grid.modelColumn(field));
  static_cast<QTableView&>(grid).scrollTo(cell);
  QTableView* view = &grid;
  for (QTableView* v : grid.findChildren<QTableView*>()) {
    if (v != &grid && v->isVisible() && !v->isColumnHidden(cell.column())) view = v;
  }
  return {view, view->visualRect(cell).center()};
}

// Double clicks the cell of `row` and `field` where the operator sees it.
inline void doubleClickCell(grid::DataGrid& grid, int row, const QString& field) {
  const auto [view, at] = cellWhereSeen(grid, row, field);
  doubleClick(view->viewport(), at);
}

// Clicks the cell of `row` and `field` where the operator sees it.
inline void clickCell(grid::DataGrid& grid, int row, const QString& field) {
  const auto [view, at] = cellWhereSeen(grid, row, field);
  click(view->viewport(), at);
}

}  // namespace sd::test
