/*
 * Keeps a long loop on the interface thread interruptible by handling events between steps. start
 * disables the enabled top-level windows and remembers them, step reports whether the stop button
 * was pressed, and finish gives the windows back. running_ ties these together: a second start or
 * finish does nothing, and close events are refused while it is set. Other slots can run inside
 * start and step, because both handle pending events.
 */
#include "core/grid/ProgressDialog.h"

#include "core/data/OwnThread.h"
#include "core/ui/WindowManagerHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <exception>
#include <memory>

namespace sd::grid {

ProgressDialog::ProgressDialog(int steps, QWidget* centreOn)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), centreOn_(centreOn) {
  // Without a parent: disabling the other windows must not disable it.
  setObjectName(QStringLiteral("sp_jdt_frm"));
  setWindowTitle(QStringLiteral("进度"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  // No close box: said to the window manager as well.
  ui::tellWindowManagerTitleBar(this);

  auto* picture = new QLabel;
  picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32));
  bar_ = new QProgressBar;
  bar_->setObjectName(QStringLiteral("progressBar"));
  // A negative count becomes 0; with minimum and maximum both 0 Qt draws a busy bar, and step
  // leaves it there.
  bar_->setRange(0, std::max(0, steps));
  bar_->setValue(0);
  caption_ = new QLabel(QStringLiteral("进度"));
  stop_ = new QPushButton(QStringLiteral("中断&Q"));
  connect(stop_, &QPushButton::clicked, this, &ProgressDialog::cancel);

  auto* row = new QHBoxLayout;
  row->addWidget(caption_);
  row->addWidget(bar_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture, 0, Qt::AlignCenter);
  layout->addLayout(row);
  layout->addWidget(stop_, 0, Qt::AlignCenter);
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

ProgressDialog::~ProgressDialog() { finish(); }

int ProgressDialog::value() const { return bar_->value(); }

void ProgressDialog::setText(const QString& text) {
  caption_->setText(text);
  // The line is read whole: a longer one widens the dialog, about its centre.
  layout()->activate();
  // The size is fixed, so the layout cannot widen the window itself. The width only grows; a
  // shorter text later leaves it as it is.
  const int wanted = layout()->totalSizeHint().width();
  if (wanted <= width()) return;
  const QPoint centre = frameGeometry().center();
  setFixedSize(wanted, height());
  if (isVisible()) move(centre - rect().center());
}

QString ProgressDialog::text() const { return caption_->text(); }

void ProgressDialog::setCancellable(bool cancellable) { stop_->setVisible(cancellable); }

void ProgressDialog::setValue(int value) { bar_->setValue(std::clamp(value, bar_->minimum(), bar_->maximum())); }

void ProgressDialog::start() {
  if (running_) return;
  running_ = true;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Windows that were already disabled are not recorded, so finish does not enable them.
    if (w == this || !w->isEnabled()) continue;
    w->setEnabled(false);
    disabled_ << w;
  }
  if (centreOn_) move(centreOn_->frameGeometry().center() - rect().center());
  show();
  QApplication::processEvents();
}

bool ProgressDialog::step() {
  // Events come first, so a click already waiting in the queue makes this same call return false.
  QApplication::processEvents();
  bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
  return !cancelled_;
}

void ProgressDialog::finish() {
  if (!running_) return;
  running_ = false;
  for (const QPointer<QWidget>& w : disabled_) {
    // Null when the window was destroyed during the run. Enabling comes before hide so that
    // activation can return to one of these windows.
    if (w) w->setEnabled(true);
  }
  disabled_.clear();
  hide();
}

void ProgressDialog::runAside(const std::function<void()>& work) {
  data::runOnOwnThread(work);
}

void ProgressDialog::keyPressEvent(QKeyEvent* e) {
  // QDialog would answer Escape with reject, hiding the dialog while the other windows stay
  // disabled.
  if (e->key() == Qt::Key_Escape) return;  // only "中断&Q" stops the run
  QDialog::keyPressEvent(e);
}

void ProgressDialog::closeEvent(QCloseEvent* e) {
  if (running_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

}  // namespace sd::grid
