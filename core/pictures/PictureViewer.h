#pragma once

#include <QImage>
#include <QWidget>

class QPushButton;

namespace sd::pictures {

class PictureBox;

// "图" (Tsp_t008_frm): one goods picture at full size, stretched to the
// window, on a white panel, with a small "导出" button in the top-left corner
// that exports it under the window's caption. Not modal; it hides itself
// when it loses the focus and is freed when closed. Escape on the button
// closes it.
class PictureViewer : public QWidget {
  Q_OBJECT
 public:
  explicit PictureViewer(QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  QPushButton* exportButton() const { return export_; }

  // "导出".
  void exportShownPicture();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QImage picture_;
  QPushButton* export_;
  bool exporting_ = false;
};

// A click on a goods picture: shows the picture of `box` in the viewer with
// `title` as its caption (the picture name, such as A100-02), creating the
// viewer on first use and bringing it to the front. Nothing for an empty box.
void showPicture(const PictureBox& box, const QString& title);

// The viewer while it exists (hidden or shown), otherwise nullptr.
PictureViewer* pictureViewer();

}  // namespace sd::pictures
