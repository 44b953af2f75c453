#pragma once

#include <QStyledItemDelegate>

namespace sd::grid {

class DataGrid;

// The item delegate of a data grid: paints the grid's row colours, opens
// no editor (and toggles no check box) where the grid or the column is
// read-only, and stores no typed text the cell's field cannot take (a text
// that is no valid number in a number column): the grid names it
// (DataGrid::refuseTyped) and the cell keeps its value. An editor of
// typed text shows all of it as it is typed: it widens with its text over
// the next cells (DataGrid::editorRoom) rather than scroll its start out of
// sight. A column with an editor of its own derives from it, so that it
// keeps all four.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(DataGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  // A cell of a column shown whole that the grid's edges cut shows an
  // elision mark instead of its value (DataGrid::seenPart).
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  // Whether the cell takes the typed text as its field's value (a record
  // set's accepts; any text for another model). When not, the grid is told
  // why ("您输入的不是小数类型的<title>!") and the caller stores nothing.
  bool takesTyped(QAbstractItemModel* model, const QModelIndex& index, const QString& typed) const;
  // Places `editor` over `cell` (in its view's viewport), as wide as its
  // whole text needs, and again each time its text changes.
  void placeEditor(QWidget* editor, const QRect& cell) const;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  DataGrid* grid() const { return grid_; }

 private:
  DataGrid* grid_;
};

}  // namespace sd::grid
