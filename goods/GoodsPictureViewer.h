#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QScrollArea;
class QTabWidget;

namespace sd::pictures {
class PictureBox;
}

namespace sd::goods {

// "高清图" (Tsp_gqt_frm): the high-definition pictures 2 to 19 of one goods
// item whose pictures are web addresses, as thumbnails on three pages of six
// ("01-06张图片", "07-12张图片", "13-18张图片"). A page downloads its six
// pictures when it is shown, once per opening; the mouse over a thumbnail
// shows it at its own size in the large view below; a click on a thumbnail
// or on the large view opens the picture in the full-size window, titled with
// the goods code and the picture's number ("A100-02"). It never reads the
// database or the picture folder: it downloads the addresses it is given.
class GoodsPictureViewer : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPages = 3;
  static constexpr int kPerPage = 6;
  static constexpr int kThumbnails = kPages * kPerPage;

  explicit GoodsPictureViewer(QWidget* parent = nullptr);

  // An opening: forgets what the pages loaded, takes the goods code and the
  // addresses of pictures 2 to 19 (missing ones count as empty), makes page
  // `page` (0..2) current and loads it.
  void prepare(const QString& code, const QStringList& addresses, int page);

  const QString& goodsCode() const { return goodsCode_; }
  const QStringList& pictureAddresses() const { return addresses_; }
  // The goods code page `page` last loaded; empty: not loaded.
  QString shownCode(int page) const { return shownCodes_.value(page); }

  // Loads page `page` when it is the current page and has not loaded the
  // goods code yet: empties the large view and the page's thumbnails and
  // starts their downloads.
  void loadPage(int page);

  QTabWidget* pages() const { return pages_; }
  // Thumbnail k, 1..18 (Image12..Image29: pictures 2 to 19); null outside.
  pictures::PictureBox* thumbnail(int k) const;
  pictures::PictureBox* largeView() const { return large_; }
  QScrollArea* largeArea() const { return area_; }
  // The goods code and the picture's number: thumbnail 1 is "-02".
  QString thumbnailTitle(int k) const;
  QString largeViewTitle() const { return largeTitle_; }

  // The mouse over thumbnail k: a loaded picture goes to the large view.
  void showLarge(int k);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void clearPage(int page);
  void clearLargeView();

  QTabWidget* pages_;
  QList<pictures::PictureBox*> thumbnails_;
  QScrollArea* area_;
  pictures::PictureBox* large_;
  QString largeTitle_;

  QString goodsCode_;
  QStringList addresses_;
  QStringList shownCodes_{QString(), QString(), QString()};
};

// The viewer of the program: made on first use, hidden when closed and kept
// until the program ends.
GoodsPictureViewer& goodsPictureViewer();

// "查看图片": prepares the viewer for the goods item and its 18 addresses
// (pictures 2 to 19) on page `page` (0..2) and shows it modally. Errors are
// ignored.
void showGoodsPictureViewer(const QString& code, const QStringList& addresses, int page);

}  // namespace sd::goods
