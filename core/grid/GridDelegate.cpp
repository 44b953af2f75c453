#include "core/grid/GridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComboBox>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"

namespace sd::grid {

namespace {

// The cell an editor was placed over, kept on the editor to place it again
// as its text changes.
constexpr char kEditorCell[] = "sd_editorCell";
constexpr char kFollowsText[] = "sd_followsText";

// Where an editor takes typed text: itself or its editable box's line.
QLineEdit* typedLine(QWidget* editor) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
  if (auto* box = qobject_cast<QComboBox*>(editor)) return box->lineEdit();
  return nullptr;
}

// The width an editor needs to show its whole text: the text, the line's
// frame, margins, side buttons ("…") and cursor, and a box's arrow.
int wholeTextWidth(QWidget* editor, QLineEdit* line) {
  constexpr int kLineMargins = 2 * 2;  // a line edit's own space either side of its text
  constexpr int kCursor = 3;           // the cursor after the last character, and rounding
  const QFontMetrics metrics = line->fontMetrics();
  int width = metrics.horizontalAdvance(line->text()) + line->minimumSizeHint().width() - metrics.maxWidth() +
              kLineMargins + kCursor;
  if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit() == line) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = box->hasFrame();
    option.rect = QRect(0, 0, 400, std::max(box->height(), box->sizeHint().height()));
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    width += option.rect.width() - field.width();
  }
  return width;
}

}  // namespace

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

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QStyledItemDelegate::updateEditorGeometry(editor, option, index);
  placeEditor(editor, editor->geometry());
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  grid_->releaseEditorRoom(editor);
  QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::placeEditor(QWidget* editor, const QRect& cell) const {
  editor->setProperty(kEditorCell, cell);
  QLineEdit* line = typedLine(editor);
  if (!line) {
    editor->setGeometry(cell);
    return;
  }
  if (!editor->property(kFollowsText).toBool()) {
    editor->setProperty(kFollowsText, true);
    QPointer<QWidget> placed(editor);
    QObject::connect(line, &QLineEdit::textChanged, const_cast<GridDelegate*>(this), [this, placed] {
      if (placed) placeEditor(placed, placed->property(kEditorCell).toRect());
    });
  }
  editor->setMaximumWidth(QWIDGETSIZE_MAX);  // a line that widens itself keeps no bound of its own
  editor->setGeometry(grid_->editorRoom(editor, cell, wholeTextWidth(editor, line)));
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
