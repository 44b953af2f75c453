#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QTabWidget;
class QWidget;

namespace sd::pictures {
class PictureBox;
}

namespace sd::goods {

// The pictures of one goods item as the goods windows show them beside their
// data: the default picture (number 1) in a box of its own, and the
// high-definition pictures 2 to 19 on a page control of three pages of six
// ("01-06张图片", "07-12张图片", "13-18张图片"). With address pages the page
// control also holds three read-only pages of the web addresses 2 to 19
// ("01-06张网址" ..., boxes "网址01" to "网址18"), shown only in the address
// mode; a double-click on a filled address opens it in the browser.
//
// The host places defaultBox() and pages() and says which goods item is
// current with setCode(). Nothing is read until the host asks: loadDefault()
// for the default picture, loadShownPage() for the page of pages() that is
// current. Each part (the default picture, the addresses, each picture page)
// remembers the goods code it last loaded and reads again only for another
// code. The memories belong to this object alone.
//
// Pictures come by the picture mode of the system settings: 0 the columns
// t01..t19 of sp_sp_gqtb, 1 the web addresses wz01..wz19 downloaded in the
// background (a download reaches its box only while the box still waits for
// that address), other values the files under the picture folder. Nothing is
// read while goods pictures are switched off. Errors show no message: the
// part stays empty and reads again at the next load.
//
// A click on a box that shows a picture opens it enlarged, titled with the
// goods code and the picture's number ("A100-02").
class GoodsPictures : public QObject {
  Q_OBJECT
 public:
  struct Options {
    bool addressPages = false;  // the three web-address pages
    int columns = 3;            // picture boxes per row on a picture page
  };

  // The widgets are made as children of `parent` (the host lays them out).
  explicit GoodsPictures(QWidget* parent) : GoodsPictures(parent, Options{}) {}
  GoodsPictures(QWidget* parent, const Options& options);
  ~GoodsPictures() override;

  // The default picture (object name Image11).
  pictures::PictureBox* defaultBox() const;
  // The page control of the high-definition pictures (and addresses).
  QTabWidget* pages() const;
  // Picture box of picture `number`, 1..19 (Image11..Image29); null outside.
  pictures::PictureBox* box(int number) const;
  // Address box of picture `number`, 2..19; null without address pages.
  QLineEdit* addressBox(int number) const;
  // The three picture pages (0..2) and the address pages (null without).
  QWidget* picturePage(int page) const;
  QWidget* addressPage(int page) const;

  // The current goods item. Another code forgets every memory and empties
  // every box (forget()); the same code changes nothing.
  void setCode(const QString& code);
  const QString& code() const { return code_; }

  // Forgets what every part loaded and empties all boxes, their hints and
  // status texts and the address boxes; downloads still running for them
  // are dropped when they end.
  void forget();

  // Loads the default picture unless it shows the current code already.
  void loadDefault();
  // Loads what the current page of pages() shows: in the address mode the
  // addresses (once per code), and the six pictures of a current picture
  // page (once per code and page). Only while `pagesShown` holds.
  void loadShownPage();

  // When pages() counts as on screen. A change of its current page loads
  // the new page only while this holds; loadShownPage() asks it too. By
  // default: while pages() is visible.
  void setPagesShown(std::function<bool()> shown);
  bool pagesShown() const;

  // The goods code each part last loaded (empty: not loaded).
  QString defaultMemory() const { return defaultMemory_; }
  QString addressMemory() const { return addressMemory_; }
  QString pageMemory(int page) const { return pageMemory_.value(page); }
  // The 19 web addresses last read (address mode), index 0 for picture 1.
  const QStringList& addresses() const { return addresses_; }

 private:
  void build(QWidget* parent, const Options& options);
  QWidget* makePicturePage(QWidget* parent, int page, int columns);
  QWidget* makeAddressPage(QWidget* parent, int page);
  void loadAddresses();
  void loadPicturePage(int page);
  void clearPage(int page);
  void clearBox(int number);
  void open(int number);
  bool eventFilter(QObject* watched, QEvent* e) override;

  QList<pictures::PictureBox*> boxes_;  // index 0: picture 1
  QList<QLineEdit*> addressBoxes_;      // index 0: picture 2
  QTabWidget* pages_ = nullptr;
  QList<QWidget*> picturePages_;
  QList<QWidget*> addressPages_;
  std::function<bool()> pagesShown_;

  QString code_;
  QString defaultMemory_;
  QString addressMemory_;
  QStringList pageMemory_{QString(), QString(), QString()};
  QStringList addresses_;
};

}  // namespace sd::goods
