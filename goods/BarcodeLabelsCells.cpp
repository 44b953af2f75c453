/*
 * Opens, fills and reads the editors of the label grid's editable cells. Price and copies go
 * through a check when the edit ends; a refused text is carried in retry_ and retrying_ to a
 * second editor that a queued call opens on the same cell. Those two are mutable because the
 * delegate's editor methods are const.
 */
#include "goods/BarcodeLabelsCells.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "core/data/FieldRoles.h"
#include "core/grid/CellEditors.h"
#include "core/grid/DataGrid.h"
#include "core/ui/Messages.h"
#include "goods/BarcodeLabels.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

namespace {

constexpr int kTextLength = 100;
// The text an editor started with, to tell whether the operator typed.
constexpr const char* kStartText = "labelStartText";

// A number as the operator edits it: all its digits, not the display format.
QString editText(const QModelIndex& index) {
  const QVariant raw = index.data(data::kRawValueRole);
  if (raw.isNull() || !raw.isValid()) return {};
  // Fifteen significant digits keep the stored decimals without binary noise: 0.1 is shown as 0.1.
  return QString::number(raw.toDouble(), 'g', 15);
}

}  // namespace

QColor labelCellTint() { return QColor(0xFF, 0xF8, 0xDC); }

LabelCellDelegate::LabelCellDelegate(grid::DataGrid* grid, Kind kind) : GridDelegate(grid), kind_(kind) {}

QWidget* LabelCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  Q_UNUSED(option);
  if (!grid()->canEdit(index)) return nullptr;
  if (kind_ == Kind::Unit) {
    return grid::newListCellEditor(parent, units_, kTextLength);
  }
  auto* line = new QLineEdit(parent);
  if (kind_ == Kind::Barcode) line->setMaxLength(kTextLength);
  return line;
}

void LabelCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setEditText(index.data(data::kRawValueRole).toString());
    return;
  }
  // createEditor makes a line edit for each kind but the unit, which the cast relies on.
  auto* line = static_cast<QLineEdit*>(editor);
  if (kind_ == Kind::Barcode) {
    line->setText(index.data(data::kRawValueRole).toString());
    return;
  }
  const QString start = editText(index);
  line->setProperty(kStartText, start);
  line->setText(retrying_ ? retry_ : start);
  // Without the property setModelData finds no valid start text and cannot take the unchanged text
  // for an untouched cell.
  if (retrying_) line->setProperty(kStartText, QVariant());  // the refused text is always checked again
  retrying_ = false;
}

void LabelCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, box->currentText());
    return;
  }
  auto* line = static_cast<QLineEdit*>(editor);
  const QString typed = line->text();
  if (kind_ == Kind::Barcode) {
    model->setData(index, typed);
    return;
  }
  const QVariant start = line->property(kStartText);
  // An untouched cell is not written, so opening and leaving it does not round a stored price that
  // has more decimals than the format.
  if (start.isValid() && start.toString() == typed) return;
  const LabelEdit edit = kind_ == Kind::Price ? editLabelPrice(typed) : editLabelCopies(typed);
  if (edit.accepted()) {
    model->setData(index, edit.value);
    return;
  }
  // A persistent index follows its cell when rows move and turns invalid when its row is removed
  // before the queued call runs.
  const QPersistentModelIndex at(index);
  QPointer<grid::DataGrid> view(grid());
  const QString refusal = edit.refusal;
  // The zero timer waits until the closing of the current editor is through; with the grid as
  // context the call is dropped if the grid is gone.
  QTimer::singleShot(0, grid(), [this, view, at, typed, refusal] {
    ui::information(refusal);
    // Tested after the message, since events may have removed the grid or the row while it was
    // open.
    if (!view || !at.isValid()) return;
    retry_ = typed;
    retrying_ = true;
    view->setCurrentIndex(at);
    view->edit(at);
    // setEditorData clears the flag itself; this covers the case that no editor was opened, or the
    // old text would turn up in the next cell edited.
    retrying_ = false;
  });
}

void LabelCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  GridDelegate::initStyleOption(option, index);
  // A cell that already has a background from the base class keeps it.
  if (grid()->canEdit(index) && option->backgroundBrush.style() == Qt::NoBrush) {
    option->backgroundBrush = labelCellTint();
  }
}

}  // namespace sd::goods
