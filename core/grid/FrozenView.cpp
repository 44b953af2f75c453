#include "core/grid/FrozenView.h"

namespace sd::grid {

FrozenView::FrozenView(QAbstractItemView* grid, EditorClosed closed)
    : QTableView(grid), grid_(grid), closed_(std::move(closed)) {
  // Focus set on this view (a closing editor hands it back) is the grid's.
  setFocusPolicy(Qt::ClickFocus);
  setFocusProxy(grid);
}

bool FrozenView::editFor(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // The grid's own edit keys, whatever they are now.
  setEditTriggers(grid_->editTriggers());
  return edit(index, trigger, event);
}

void FrozenView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool move = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
  QTableView::closeEditor(editor, move ? QAbstractItemDelegate::NoHint : hint);
  if (closed_) closed_(hint);
}

}  // namespace sd::grid
