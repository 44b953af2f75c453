/*
 * Lays a read-only line edit over the clicked cell and takes it away as soon as it could no longer
 * match what lies beneath. At most one box is open: show() closes the previous one first, then
 * hooks up the model's signals again. Scrolling, model changes, keys and loss of focus lead to
 * close(), while the event filter passes keys and double clicks on to the grid.
 */
#include "core/grid/CellTextViewer.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace sd::grid {

CellTextViewer::CellTextViewer(QAbstractItemView* grid, QList<QTableView*> views)
    : QObject(grid), grid_(grid), views_(std::move(views)) {
  connect(grid_, &QAbstractItemView::clicked, this, &CellTextViewer::show);
  for (QTableView* view : views_) {
    connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &CellTextViewer::close);
    connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &CellTextViewer::close);
  }
}

// Runs at each opening because the grid may have been given another model or selection model
// since; dropping the old connections first keeps them from piling up.
void CellTextViewer::watchModel() {
  for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
  modelConnections_.clear();
  QAbstractItemModel* model = grid_->model();
  if (!model) return;
  const auto closeIt = [this] { close(); };
  modelConnections_ << connect(model, &QAbstractItemModel::modelReset, this, closeIt)
                    << connect(model, &QAbstractItemModel::layoutChanged, this, closeIt)
                    << connect(model, &QAbstractItemModel::dataChanged, this, closeIt)
                    << connect(model, &QAbstractItemModel::rowsInserted, this, closeIt)
                    << connect(model, &QAbstractItemModel::rowsRemoved, this, closeIt);
  if (QItemSelectionModel* selection = grid_->selectionModel()) {
    modelConnections_ << connect(selection, &QItemSelectionModel::currentRowChanged, this, closeIt);
  }
}

void CellTextViewer::show(const QModelIndex& index) {
  close();
  if (!index.isValid()) return;
  QTableView* view = nullptr;
  for (QTableView* v : views_) {
    if (v->isVisible() && !v->isColumnHidden(index.column())) {
      view = v;
      break;
    }
  }
  if (!view) return;
  watchModel();
  index_ = index;
  // The viewport is the parent because visualRect() answers in its coordinates.
  auto* box = new QLineEdit(view->viewport());
  box->setObjectName(QStringLiteral("cellText"));
  box->setReadOnly(true);
  box->setFrame(false);
  box->setText(index.data(Qt::DisplayRole).toString());
  // Only the horizontal part is kept: right plus vertically centred (0x82) becomes right (0x02).
  box->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask);
  box->setGeometry(view->visualRect(index));
  box->installEventFilter(this);
  box->show();
  box->setFocus(Qt::MouseFocusReason);
  box->selectAll();
  box_ = box;
}

void CellTextViewer::close() {
  if (!box_) return;
  QLineEdit* box = box_;
  // Cleared before the focus moves, so that a close() reached again from here returns at once.
  box_ = nullptr;
  box->removeEventFilter(this);
  // The grid takes the focus before the box goes: a focused box hidden
  // hands the focus on as Tab does, which in a grid moves the current cell
  // on, to the next row from the last column shown.
  if (box->hasFocus()) grid_->setFocus();
  box->hide();
  // Deleted later because close() also runs inside the box's own event handling, which still needs
  // the object.
  box->deleteLater();
}

bool CellTextViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab ||
          key == Qt::Key_Backtab) {
        // The grid takes the key: the box goes and the cursor moves there.
        close();
        QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
        QCoreApplication::sendEvent(grid_, &copy);
        return true;
      }
      break;
    }
    // The first click has already opened the box over the cell, so the second press lands on the
    // box and the grid would not see a double click.
    case QEvent::MouseButtonDblClick: {
      const QPersistentModelIndex index = index_;
      close();
      if (index.isValid()) Q_EMIT grid_->doubleClicked(index);
      return true;
    }
    case QEvent::FocusOut:
      // The box's context menu takes the focus with the popup reason; closing then would remove
      // the box before its Copy could be chosen.
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) close();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sd::grid
