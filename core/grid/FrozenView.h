#pragma once

#include <QTableView>
#include <functional>

namespace sd::grid {

// The view a grid shows its frozen columns in, laid over the grid's own
// cells of those columns. An editor of a frozen cell opens here, where the
// operator sees the cell, whichever view the key or click reached; when it
// closes the grid takes the focus back and a move to the next or previous
// cell (Tab, Shift+Tab) is the grid's, across all its columns.
class FrozenView : public QTableView {
 public:
  using EditorClosed = std::function<void(QAbstractItemDelegate::EndEditHint hint)>;

  FrozenView(QAbstractItemView* grid, EditorClosed closed);

  // Opens the editor of a frozen cell as the grid was asked to.
  bool editFor(const QModelIndex& index, EditTrigger trigger, QEvent* event);

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QAbstractItemView* grid_;
  EditorClosed closed_;
};

}  // namespace sd::grid
