#pragma once

#include <QTableView>

#include "core/grid/DataGrid.h"
#include "tests/support/MouseGestures.h"

namespace sd::test {

// Double clicks the cell of `row` and `field` where the operator sees it:
// in the view of the frozen columns when its column is frozen, in the grid
// otherwise. The grid must be shown.
inline void doubleClickCell(grid::DataGrid& grid, int row, const QString& field) {
  const QModelIndex cell = grid.model()->index(row, grid.modelColumn(field));
  static_cast<QTableView&>(grid).scrollTo(cell);
  QTableView* view = &grid;
  for (QTableView* v : grid.findChildren<QTableView*>()) {
    if (v != &grid && v->isVisible() && !v->isColumnHidden(cell.column())) view = v;
  }
  doubleClick(view->viewport(), view->visualRect(cell).center());
}

}  // namespace sd::test
