#pragma once

#include <QStyledItemDelegate>

namespace sd::grid {

class DataGrid;

// The item delegate of a data grid: paints the grid's row colours and opens
// no editor (and toggles no check box) where the grid or the column is
// read-only. A column with an editor of its own derives from it, so that it
// keeps both.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(DataGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  DataGrid* grid() const { return grid_; }

 private:
  DataGrid* grid_;
};

}  // namespace sd::grid
