#pragma once

#include <QFrame>
#include <QImage>

namespace sd::pictures {

// Status texts of a picture box.
inline const QString kNoPicture = QStringLiteral("无图");
inline const QString kLoadingPicture = QStringLiteral("正在加载图片");
inline const QString kPictureLoadFailed = QStringLiteral("加载图片失败");
// The hint of a box that shows a picture.
inline const QString kClickForSharpPicture = QStringLiteral("单击查看清晰图片");

// Where a picture of `picture` size is drawn in a box of `box` size: at its
// own size and centred when it fits; otherwise shrunk with its proportions
// kept (the other side truncated to whole pixels) and centred.
QRect fitPicture(const QSize& picture, const QSize& box);

// A picture of the goods forms on a panel of its own. Without a picture the
// panel shows its status text (empty, "无图", "正在加载图片" or
// "加载图片失败"); with one, the picture fitted by fitPicture() and the hint
// "单击查看清晰图片". While a download runs the box remembers the address it
// waits for; a download only reaches the box while that is still its address.
class PictureBox : public QFrame {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);

  const QImage& picture() const;
  // A picture whose width or height is not 0.
  bool hasPicture() const;
  // Shows `picture`; the hint becomes "单击查看清晰图片" (empty for a null image).
  void setPicture(const QImage& picture);
  // Shows the picture stored as `bytes` in `format` ("JPEG"), read only when
  // it is first drawn or asked for: a form opening with pictures on pages
  // not in view pays for none of them. Empty bytes empty the box.
  void setPictureData(const QByteArray& bytes, const char* format);
  // Empties the picture and the hint.
  void clearPicture();

  QString statusText() const { return status_; }
  void setStatusText(const QString& text);

  QString awaitedAddress() const { return awaited_; }
  void setAwaitedAddress(const QString& address) { awaited_ = address; }

  // Where the picture is drawn now.
  QRect pictureRect() const { return fitPicture(picture().size(), contentsRect().size()); }

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Reads the picture given as bytes, if one waits.
  void readPending() const;

  mutable QImage picture_;
  mutable QByteArray pending_;  // the bytes of a picture not read yet
  const char* pendingFormat_ = nullptr;
  QString status_;
  QString awaited_;
};

}  // namespace sd::pictures
