#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QTableView;

namespace sd::grid {

// Lets the operator select and copy the text of a cell of a read-only grid:
// a click on a cell opens a read-only box with the cell's text over it, its
// text selected. The box goes when the current row changes, the rows change
// or scroll, the focus leaves it or Escape is pressed in it; a double click
// on it counts as a double click on the cell.
class CellTextViewer : public QObject {
 public:
  // `grid` is the grid whose clicks open the box and whose double-click
  // signal a double click on the box repeats; `views` are the views showing
  // its cells, the one a box opens in being the first that shows the
  // cell's column (the view of the frozen columns, then the grid).
  CellTextViewer(QAbstractItemView* grid, QList<QTableView*> views);

  void show(const QModelIndex& index);
  void close();
  // The open box; null when none is open.
  QLineEdit* box() const { return box_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchModel();

  QAbstractItemView* grid_;
  QList<QTableView*> views_;
  QPointer<QLineEdit> box_;
  QPersistentModelIndex index_;
  QList<QMetaObject::Connection> modelConnections_;
};

}  // namespace sd::grid
