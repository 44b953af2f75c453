/*
 * Draws one picture, or a status text when there is none, and reports left clicks. A picture
 * arrives either decoded or as bytes that wait in pending_ until picture(), hasPicture() or a
 * paint needs them. readPending() then decodes them into picture_, which is why both members are
 * mutable. Code in this class must go through one of those calls before it reads picture_
 * directly.
 */
#include "core/pictures/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace sd::pictures {

QRect fitPicture(const QSize& picture, const QSize& box) {
  if (picture.width() <= 0 || picture.height() <= 0 || box.width() <= 0 || box.height() <= 0) {
    return {};
  }
  int width = picture.width();
  int height = picture.height();
  if (width > box.width() || height > box.height()) {
    const double boxRatio = double(box.width()) / box.height();
    const double pictureRatio = double(picture.width()) / picture.height();
    // The side that limits the size takes the box's full length and the other follows by the same
    // factor. A 400x300 picture in a 100x100 box has ratio 1.33 against 1, so the width becomes
    // 100, the height int(300 / 4.0) = 75, and the top edge (100 - 75) / 2 = 12.
    if (boxRatio > pictureRatio) {
      height = box.height();
      width = int(picture.width() / (double(picture.height()) / box.height()));
    } else {
      width = box.width();
      height = int(picture.height() / (double(picture.width()) / box.width()));
    }
  }
  return QRect((box.width() - width) / 2, (box.height() - height) / 2, width, height);
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setMinimumSize(40, 40);
}

const QImage& PictureBox::picture() const {
  readPending();
  return picture_;
}

bool PictureBox::hasPicture() const {
  readPending();
  return picture_.width() != 0 || picture_.height() != 0;
}

void PictureBox::readPending() const {
  if (pending_.isEmpty()) return;
  picture_ = QImage::fromData(pending_, pendingFormat_);
  // Dropped even when decoding failed, so bad bytes are not decoded again at every paint.
  pending_.clear();
  // Bytes that hold no picture leave the box without one, and without its hint.
  if (picture_.isNull()) const_cast<PictureBox*>(this)->setToolTip(QString());
}

void PictureBox::setPicture(const QImage& picture) {
  // Waiting bytes must go first: hasPicture() below calls readPending(), which would replace the
  // new picture with the old bytes.
  pending_.clear();
  picture_ = picture;
  setToolTip(hasPicture() ? kClickForSharpPicture : QString());
  update();
}

void PictureBox::setPictureData(const QByteArray& bytes, const char* format) {
  picture_ = QImage();
  pending_ = bytes;
  // The pointer is kept, not the text, so `format` must stay valid until the bytes are read; a
  // string literal does.
  pendingFormat_ = format;
  // The hint is set on the presence of bytes, without decoding them; readPending() takes it back
  // if they prove unreadable.
  setToolTip(bytes.isEmpty() ? QString() : kClickForSharpPicture);
  update();
}

void PictureBox::clearPicture() {
  pending_.clear();
  picture_ = QImage();
  setToolTip(QString());
  update();
}

void PictureBox::setStatusText(const QString& text) {
  status_ = text;
  update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter painter(this);
  const QRect area = contentsRect();
  if (hasPicture()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // pictureRect() counts from the corner of the contents area, so it is moved past the frame.
    painter.drawImage(pictureRect().translated(area.topLeft()), picture_);
  } else if (!status_.isEmpty()) {
    painter.drawText(area, Qt::AlignCenter, status_);
  }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  QFrame::mouseReleaseEvent(e);
  // A press that is dragged off the box and released outside does not count as a click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    Q_EMIT clicked();
  }
}

}  // namespace sd::pictures
