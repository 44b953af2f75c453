/*
 * Opens, fills and stores the editors of a document's line grid. The kind picks the widget in
 * createEditor, and setModelData casts by that same kind unchecked, so the two must change
 * together. Text goes in from the edit role and comes back only if it differs and takesTyped
 * accepts it. The ellipsis of a code cell skips that way back: it closes the editor first, then
 * runs the callback.
 */
#include "core/document/windows/LineCells.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "core/data/FieldRoles.h"
#include "core/grid/CellEditors.h"
#include "core/grid/DataGrid.h"

namespace sd::document {

using namespace Qt::StringLiterals;

namespace {

// The pale yellow of the cells the operator may type into.
QColor editableTint() { return QColor(250, 252, 203); }

QIcon ellipsisIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::black);
  painter.setPen(Qt::NoPen);
  // Dots of radius 1.3 around 3, 8 and 13 span 1.7 to 14.3, inside the 16 pixels.
  for (int x : {3, 8, 13}) painter.drawEllipse(QPointF(x, 11), 1.3, 1.3);
  return QIcon(pixmap);
}

}  // namespace

LineCell::LineCell(grid::DataGrid* grid, Kind kind, int maxLength)
    : GridDelegate(grid), kind_(kind), maxLength_(maxLength) {}

QWidget* LineCell::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  Q_UNUSED(option);
  if (!grid()->canEdit(index)) return nullptr;
  if (kind_ == Kind::Unit) {
    return grid::newListCellEditor(parent, units_, maxLength_);
  }
  auto* line = new QLineEdit(parent);
  line->setFrame(false);
  // With 0, the default, QLineEdit keeps its own limit.
  if (maxLength_ > 0) line->setMaxLength(maxLength_);
  if (kind_ == Kind::Code) {
    QAction* pick = line->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    pick->setObjectName(u"ellipsis"_s);
    pick->setToolTip(u"商品信息"_s);
    auto* self = const_cast<LineCell*>(this);
    // Turns null if the editor is deleted before the click is handled.
    QPointer<QLineEdit> editor(line);
    QObject::connect(pick, &QAction::triggered, self, [self, editor] {
      // What was typed is dropped: the picked goods replace the line. The
      // editor belongs to the grid or to its frozen columns.
      QWidget* viewport = editor ? editor->parentWidget() : nullptr;
      // An item editor's parent is the viewport, whose parent is the view; if none is found, the
      // callback still runs.
      if (auto* view = qobject_cast<QAbstractItemView*>(viewport ? viewport->parentWidget() : nullptr)) {
        // closeEditor is a protected slot of the view, so it is invoked by name.
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor.data()),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
      }
      // The zero timer lets the click's handler return before the callback runs, and drops the
      // call if the delegate is gone by then.
      QTimer::singleShot(0, self, [self] {
        if (self->onEllipsis_) self->onEllipsis_();
      });
    });
  }
  return line;
}

void LineCell::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setEditText(text);
    return;
  }
  static_cast<QLineEdit*>(editor)->setText(text);
}

void LineCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString typed =
      kind_ == Kind::Unit ? static_cast<QComboBox*>(editor)->currentText() : static_cast<QLineEdit*>(editor)->text();
  // Leaving a cell without typing stores nothing (and starts no edit).
  if (typed == index.data(Qt::EditRole).toString() || !takesTyped(model, index, typed)) return;
  // In LineEditor's grid this lands in TypedLines::setData, which begins the line's edit before
  // storing.
  model->setData(index, typed);
}

void LineCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  Q_UNUSED(index);
  // The whole cell, beside the "…" of a code; wider as its text needs.
  placeEditor(editor, option.rect);
}

void LineCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  GridDelegate::initStyleOption(option, index);
  // A background that is already set wins over the tint.
  if (grid()->canEdit(index) && option->backgroundBrush.style() == Qt::NoBrush) {
    option->backgroundBrush = editableTint();
  }
}

}  // namespace sd::document
