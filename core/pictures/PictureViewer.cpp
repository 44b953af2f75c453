/*
 * Shows goods pictures in one shared top-level window. showPicture() creates the window when there
 * is none, then hands it the caption and picture and activates it. Losing activation only hides
 * it, so the next call reuses it; closing deletes it, which resets the QPointer to null and makes
 * the next call build a new one.
 */
#include "core/pictures/PictureViewer.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "core/pictures/PictureActions.h"
#include "core/pictures/PictureBox.h"

namespace sd::pictures {
namespace {

QPointer<PictureViewer>& viewer() {
  static QPointer<PictureViewer> instance;
  return instance;
}

}  // namespace

PictureViewer::PictureViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Tsp_t008_frm"));
  setWindowTitle(QStringLiteral("图"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  export_ = new QPushButton(QStringLiteral("导出"), this);
  export_->setGeometry(0, 0, 40, 20);
  // The filter sees the button's key presses before the button does.
  export_->installEventFilter(this);
  connect(export_, &QPushButton::clicked, this, &PictureViewer::exportShownPicture);
}

void PictureViewer::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PictureViewer::exportShownPicture() {
  // The file dialog takes the focus; the viewer stays meanwhile.
  exporting_ = true;
  exportPicture(picture_, windowTitle());
  exporting_ = false;
}

void PictureViewer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!picture_.isNull()) painter.drawImage(rect(), picture_);
}

void PictureViewer::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !exporting_) {
    hide();
  }
}

bool PictureViewer::eventFilter(QObject* watched, QEvent* e) {
  if (watched == export_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // WA_DeleteOnClose deletes through deleteLater(), so this object is still valid while the
    // filter returns.
    close();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void showPicture(const PictureBox& box, const QString& title) {
  if (!box.hasPicture()) return;
  // The position is set only at creation, so a reused viewer is not sent back to the corner.
  if (!viewer()) {
    viewer() = new PictureViewer;
    viewer()->move(10, 20);
  }
  PictureViewer* v = viewer();
  v->setWindowTitle(title);
  v->setPicture(box.picture());
  // The client area takes the picture's size; the frame and caption come on top.
  v->resize(box.picture().size());
  // Hiding first makes show() a fresh showing even when the viewer is already visible.
  v->hide();
  v->show();
  v->raise();
  v->activateWindow();
}

PictureViewer* pictureViewer() { return viewer().data(); }

}  // namespace sd::pictures
