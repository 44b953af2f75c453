/*
 * Passes the spbh of a grid's current line to a callback when the user moves there. Clicks lead
 * straight to showCurrent; a key or a closing cell editor raises follow_, and the next
 * currentRowChanged uses it up. Row changes that find the flag down are ignored.
 */
#include "core/document/windows/GoodsLineFollower.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"

namespace sd::document {

GoodsLineFollower::GoodsLineFollower(grid::DataGrid& grid, const data::RecordSet& lines, Follows follows,
                                     std::function<void(const QString&)> show)
    : QObject(&grid), grid_(grid), lines_(lines), show_(std::move(show)) {
  connect(&grid, &QAbstractItemView::clicked, this, &GoodsLineFollower::showCurrent);
  if (follows == Follows::Clicks) return;
  grid.installEventFilter(this);
  connect(&lines, &data::RecordSet::currentRowChanged, this, [this] {
    if (!follow_) return;
    // Lowered before showing, so one key shows one line even if the row changes again during it.
    follow_ = false;
    showCurrent();
  });
  // Tab in a cell editor closes it and moves to the next cell, which may be
  // on the next line.
  const auto watchEditors = [this](QAbstractItemDelegate* delegate) {
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
              if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
                followNextMove();
              }
            });
  };
  // Only delegates present now are watched, so column delegates must be set before the follower is
  // built.
  if (grid.itemDelegate()) watchEditors(grid.itemDelegate());
  for (QAbstractItemDelegate* delegate : grid.findChildren<QAbstractItemDelegate*>()) {
    // The grid's own delegate may also be its child; skipping it avoids a second connection.
    if (delegate != grid.itemDelegate()) watchEditors(delegate);
  }
}

QString GoodsLineFollower::currentCode() const {
  if (!lines_.isOpen()) return {};
  const int row = lines_.currentRow();
  const int column = lines_.fieldIndex(QStringLiteral("spbh"));
  if (row < 0 || row >= lines_.rowCount() || column < 0) return {};
  return lines_.value(row, column).toString();
}

void GoodsLineFollower::showCurrent() {
  if (show_) show_(currentCode());
}

void GoodsLineFollower::followNextMove() {
  // While the flag is up its reset is already queued.
  if (follow_) return;
  follow_ = true;
  // A key that does not change the line leaves no flag for a later move of
  // the program's own.
  QMetaObject::invokeMethod(this, [this] { follow_ = false; }, Qt::QueuedConnection);
}

// The filter sees the key before the grid does, so the flag is up when the row changes; the key
// itself is passed on.
bool GoodsLineFollower::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &grid_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End: followNextMove(); break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sd::document
