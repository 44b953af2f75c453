#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QPointer>

class QCheckBox;
class QLineEdit;

namespace sd::grid {

class DataGrid;

// The first shown cell after `from` (in the order the grid shows rows and
// columns, going on from the first row after the last) whose text holds
// `text`, letter case aside; only cells of from's column when
// `currentColumnOnly`. From an invalid index the search starts at the first
// cell. Invalid when no cell holds it.
QModelIndex findInGrid(const DataGrid& grid, const QString& text, const QModelIndex& from, bool currentColumnOnly);

// The grid's own find dialog (Ctrl+F in a grid): "查找内容", "只查找当前列",
// "查找下一个&N" moves the grid's current cell to the next cell that holds
// the text, "关闭&Q" hides it. It stays open between searches.
class GridFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GridFindDialog(DataGrid* grid);

  QLineEdit* textBox() const { return text_; }
  QCheckBox* columnTick() const { return column_; }
  // Moves to the next cell holding the text; false (and a message) when none does.
  bool findNext();

 private:
  QPointer<DataGrid> grid_;
  QLineEdit* text_;
  QCheckBox* column_;
};

}  // namespace sd::grid
