#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace sd::data {
class RecordSet;
}
namespace sd::grid {
class DataGrid;
}

namespace sd::document {

// Keeps a goods information panel on the goods (spbh) of the current line
// of a goods-line grid. A click on a line shows its goods. Where the panel
// follows the keys too (an entry form's lines), a key that moves the cursor
// (Tab, the arrows, the page keys, Home and End, also from an open cell
// editor) shows the goods of the line it moves to; where it follows clicks
// only (the lines of a list, which the keyboard browses), keys leave the
// panel as it is. Moves of the program's own (lines added by pickers, a line
// found, lines read again) leave the panel as it is; the owner calls
// showCurrent() where it wants the current line shown.
class GoodsLineFollower : public QObject {
  Q_OBJECT
 public:
  enum class Follows { Clicks, ClicksAndKeys };

  // `show` receives the code to show; empty when there is no current line.
  GoodsLineFollower(grid::DataGrid& grid, const data::RecordSet& lines, Follows follows,
                    std::function<void(const QString&)> show);

  // The goods code of the current line; empty when the lines are closed or
  // have none.
  QString currentCode() const;
  // Shows the current line's goods.
  void showCurrent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followNextMove();

  grid::DataGrid& grid_;
  const data::RecordSet& lines_;
  std::function<void(const QString&)> show_;
  // A key moved the cursor: the next change of the current line shows its
  // goods. It lasts until the key's event is over.
  bool follow_ = false;
};

}  // namespace sd::document
