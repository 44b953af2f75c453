#include "core/grid/GridDelegate.h"

#include <QApplication>
#include <QMetaProperty>
#include <QPainter>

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

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (option.widget != grid_) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QRect seen = grid_->seenPart(option.rect);
  if (seen.isEmpty() || seen == option.rect || !grid_->shownWholeOnly(index.column()) ||
      displayText(index.data(), option.locale).isEmpty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The cell as drawn, its background, selection and focus, without its
  // text; the mark in the middle of the part seen, when it fits.
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  cell.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
  const QString mark = QStringLiteral("…");
  const QFontMetrics metrics(cell.font);
  if (metrics.horizontalAdvance(mark) + 2 > seen.width()) return;
  const bool selected = cell.state.testFlag(QStyle::State_Selected);
  painter->save();
  painter->setFont(cell.font);
  painter->setPen(cell.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(seen, Qt::AlignCenter, mark);
  painter->restore();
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
