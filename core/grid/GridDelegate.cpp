#include "core/grid/GridDelegate.h"

#include "core/grid/DataGrid.h"

namespace sd::grid {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  if (!grid_->canEdit(index)) return nullptr;
  return QStyledItemDelegate::createEditor(parent, option, index);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  if (!grid_->canEdit(index)) return false;
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (grid_->hasBoldColumns() && grid_->isColumnBold(grid_->fieldOf(index.column()))) option->font.setBold(true);
  const RowColorFunction& colors = grid_->rowColors();
  if (!colors || !index.model()) return;
  const RowColors c = colors(*index.model(), index.row());
  if (c.background.isValid()) option->backgroundBrush = c.background;
  if (c.text.isValid()) option->palette.setColor(QPalette::Text, c.text);
}

}  // namespace sd::grid
