#pragma once

#include <QStringList>
#include <functional>

#include "core/grid/GridDelegate.h"

namespace sd::document {

// An editable cell of a document's line grid, tinted light yellow while it
// may be edited:
// - Text: typed text of at most `maxLength` characters (numbers are typed in
//   their display format);
// - Code: the goods code, with a "…" button that leaves the cell without
//   storing what was typed and runs `onEllipsis`;
// - Unit: a drop-down of every unit name that takes any text.
class LineCell : public grid::GridDelegate {
 public:
  enum class Kind { Text, Code, Unit };
  LineCell(grid::DataGrid* grid, Kind kind, int maxLength = 0);

  void setUnits(const QStringList& units) { units_ = units; }
  const QStringList& units() const { return units_; }
  void setOnEllipsis(std::function<void()> run) { onEllipsis_ = std::move(run); }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Kind kind_;
  int maxLength_;
  QStringList units_;
  std::function<void()> onEllipsis_;
};

}  // namespace sd::document
