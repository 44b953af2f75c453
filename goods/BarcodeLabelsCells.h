#pragma once

#include <QStringList>

#include "core/grid/GridDelegate.h"

namespace sd::goods {

// An editable cell of the label grid, tinted so the operator sees what may
// be changed:
// - price (dj) and copies (sl) are typed as text and checked when the edit
//   ends (editLabelPrice, editLabelCopies); a refused text is named after the
//   editor has closed, and the editor opens again on the cell with the text
//   typed, the stored value unchanged. Leaving an editor without typing
//   changes nothing;
// - the unit (spdwmc) drops down every unit name (20 shown) and takes any
//   text;
// - the barcode (sptxm) takes up to 100 characters.
class LabelCellDelegate : public grid::GridDelegate {
 public:
  enum class Kind { Price, Copies, Unit, Barcode };
  LabelCellDelegate(grid::DataGrid* grid, Kind kind);

  // The names the unit cell drops down.
  void setUnits(const QStringList& units) { units_ = units; }
  const QStringList& units() const { return units_; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Kind kind_;
  QStringList units_;
  mutable QString retry_;  // the refused text the reopened editor shows
  mutable bool retrying_ = false;
};

// The tint of the label grid's editable columns.
QColor labelCellTint();

}  // namespace sd::goods
