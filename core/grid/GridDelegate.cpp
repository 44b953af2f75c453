#include "core/grid/GridDelegate.h"

#include <QMetaProperty>

#include "core/data/RecordSet.h"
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

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QMetaProperty value = editor->metaObject()->userProperty();
  if (value.isValid()) {
    const QVariant typed = value.read(editor);
    if (typed.typeId() == QMetaType::QString && !takesTyped(model, index, typed.toString())) return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::takesTyped(QAbstractItemModel* model, const QModelIndex& index, const QString& typed) const {
  const auto* set = qobject_cast<const data::RecordSet*>(model);
  if (!set || !index.isValid() || set->accepts(index.column(), typed)) return true;
  QString kind;
  switch (set->fieldKind(index.column())) {
    case data::FieldKind::Real: kind = QStringLiteral("小数"); break;
    case data::FieldKind::Integer: kind = QStringLiteral("整数"); break;
    default: kind = QStringLiteral("日期");
  }
  // A two-level title "a|b" names the column by its lower level.
  const QString title = model->headerData(index.column(), Qt::Horizontal).toString().section(QLatin1Char('|'), -1);
  grid_->refuseTyped(QStringLiteral("您输入的不是") + kind + QStringLiteral("类型的") + title + QStringLiteral("!"));
  return false;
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
