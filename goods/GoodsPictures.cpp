/*
 * Loads and shows one goods item's pictures, taking them from database columns, web addresses or
 * files according to the picture mode. setCode() only empties the display; loadDefault() and
 * loadShownPage() do the reading, the latter also when the current tab changes. In the address
 * mode loadAddresses() must succeed before loadPicturePage() will start a page's downloads. Each
 * part stores the goods code before it reads and clears it again on an exception, so a finished
 * part is not read twice and a failed one is tried at the next load.
 */
#include "goods/GoodsPictures.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

#include "core/db/Connections.h"
#include "core/pictures/PictureActions.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureDownloader.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/pictures/PictureViewer.h"
#include "core/session/SystemSettings.h"

namespace sd::goods {
namespace {

using pictures::PictureBox;

constexpr int kPages = 3;
constexpr int kPerPage = 6;

const QString kOpenAddressHint = QStringLiteral("双击打开图片网址");

// The first picture number of a picture page: 2, 8, 14.
int firstNumber(int page) { return 2 + page * kPerPage; }

// "select t02, t03, ... from sp_sp_gqtb where spbh = ? limit 1" over the
// program's own column names.
QString pictureSelect(const QStringList& columns) {
  return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(" from sp_sp_gqtb where spbh = ? limit 1");
}

// A stored picture into its box: nothing for NULL, the picture fitted when it
// reads as JPEG, otherwise the failure text.
void showStoredPicture(PictureBox& box, const QVariant& value) {
  if (value.isNull()) return;
  const QImage image = QImage::fromData(value.toByteArray(), "JPG");
  if (image.isNull()) {
    box.setStatusText(pictures::kPictureLoadFailed);
    return;
  }
  box.setPicture(image);
}

// A picture file into its box; an unreadable file shows the failure text.
void showPictureFile(PictureBox& box, const QString& code, int number) {
  if (!pictures::loadPictureFile(box,
                                 pictures::pictureFilePath(session::sysSettings().pictureRootFolder, code, number))) {
    box.setStatusText(pictures::kPictureLoadFailed);
  }
}

PictureBox* makeBox(QWidget* parent, int number) {
  auto* box = new PictureBox(parent);
  box->setObjectName(QStringLiteral("Image%1").arg(10 + number));
  box->setCursor(Qt::PointingHandCursor);
  box->setAutoFillBackground(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, Qt::white);
  box->setPalette(palette);
  return box;
}

}  // namespace

GoodsPictures::GoodsPictures(QWidget* parent, const Options& options) : QObject(parent) {
  // One empty entry per picture, so the list can be indexed by picture number less one before
  // addresses have been read.
  for (int i = 0; i < pictures::kPictureCount; ++i) addresses_ << QString();
  build(parent, options);
  pagesShown_ = [this] { return pages_->isVisible(); };
  // Connected after build(), so adding the tabs there starts no load.
  connect(pages_, &QTabWidget::currentChanged, this, [this] { loadShownPage(); });
}

GoodsPictures::~GoodsPictures() = default;

void GoodsPictures::build(QWidget* parent, const Options& options) {
  // Picture 1 must go in first and the pages follow in order, because the lookups take
  // boxes_[number - 1].
  boxes_ << makeBox(parent, 1);
  pages_ = new QTabWidget(parent);
  pages_->setObjectName(QStringLiteral("PageControl3"));
  const QStringList pictureCaptions{QStringLiteral("01-06张图片"), QStringLiteral("07-12张图片"),
                                    QStringLiteral("13-18张图片")};
  const QStringList pageNames{QStringLiteral("TabSheet6"), QStringLiteral("TabSheet9"), QStringLiteral("TabSheet10")};
  for (int page = 0; page < kPages; ++page) {
    // The column count divides the box position in makePicturePage(), so a value below 1 is raised
    // to 1.
    QWidget* w = makePicturePage(pages_, page, std::max(1, options.columns));
    w->setObjectName(pageNames[page]);
    picturePages_ << w;
    pages_->addTab(w, pictureCaptions[page]);
  }
  if (options.addressPages) {
    const QStringList addressCaptions{QStringLiteral("01-06张网址"), QStringLiteral("07-12张网址"),
                                      QStringLiteral("13-18张网址")};
    const bool addressMode = session::sysSettings().pictureMode == 1;
    for (int page = 0; page < kPages; ++page) {
      QWidget* w = makeAddressPage(pages_, page);
      addressPages_ << w;
      const int index = pages_->addTab(w, addressCaptions[page]);
      // The pages are made in each mode and only hidden outside the address mode, so addressBox()
      // still finds its boxes. The mode is read once, here.
      pages_->setTabVisible(index, addressMode);
    }
  }
  for (int number = 1; number <= pictures::kPictureCount; ++number) {
    connect(boxes_[number - 1], &PictureBox::clicked, this, [this, number] { open(number); });
  }
}

QWidget* GoodsPictures::makePicturePage(QWidget* parent, int page, int columns) {
  auto* w = new QWidget(parent);
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  for (int k = 0; k < kPerPage; ++k) {
    PictureBox* box = makeBox(w, firstNumber(page) + k);
    boxes_ << box;
    // With 3 columns, k = 4 lands in row 1, column 1; with 2 columns, in row 2, column 0.
    grid->addWidget(box, k / columns, k % columns);
  }
  return w;
}

QWidget* GoodsPictures::makeAddressPage(QWidget* parent, int page) {
  auto* w = new QWidget(parent);
  auto* form = new QFormLayout(w);
  for (int k = 0; k < kPerPage; ++k) {
    const int number = firstNumber(page) + k;
    auto* edit = new QLineEdit(w);
    edit->setObjectName(pictures::addressColumn(number));
    edit->setReadOnly(true);
    edit->installEventFilter(this);
    addressBoxes_ << edit;
    // The label counts from the first high-definition picture: picture 2 is 网址01, picture 19 is
    // 网址18.
    form->addRow(QStringLiteral("网址%1").arg(number - 1, 2, 10, QLatin1Char('0')), edit);
  }
  return w;
}

pictures::PictureBox* GoodsPictures::defaultBox() const { return boxes_.first(); }
QTabWidget* GoodsPictures::pages() const { return pages_; }

pictures::PictureBox* GoodsPictures::box(int number) const {
  return number >= 1 && number <= boxes_.size() ? boxes_[number - 1] : nullptr;
}

QLineEdit* GoodsPictures::addressBox(int number) const {
  // Picture 1 has no address box, so picture 2 is at index 0 and picture 19 at index 17.
  return number >= 2 && number - 2 < addressBoxes_.size() ? addressBoxes_[number - 2] : nullptr;
}

QWidget* GoodsPictures::picturePage(int page) const { return picturePages_.value(page); }
QWidget* GoodsPictures::addressPage(int page) const { return addressPages_.value(page); }

void GoodsPictures::setPagesShown(std::function<bool()> shown) { pagesShown_ = std::move(shown); }
// An empty function counts as not shown, so nothing is loaded for the pages.
bool GoodsPictures::pagesShown() const { return pagesShown_ && pagesShown_(); }

void GoodsPictures::setCode(const QString& code) {
  if (code == code_) return;
  code_ = code;
  forget();
}

// The goods code itself stays, so the next load reads the same item afresh. Clearing the addresses
// one by one keeps the list's length, which the indexed reads rely on.
void GoodsPictures::forget() {
  defaultMemory_.clear();
  addressMemory_.clear();
  for (QString& memory : pageMemory_) memory.clear();
  for (QString& address : addresses_) address.clear();
  for (int number = 1; number <= boxes_.size(); ++number) clearBox(number);
  for (QLineEdit* edit : addressBoxes_) {
    edit->clear();
    edit->setToolTip(QString());
  }
}

void GoodsPictures::clearBox(int number) {
  PictureBox* b = boxes_[number - 1];
  b->clearPicture();
  b->setStatusText(QString());
  // A download still running for the box no longer finds it waiting.
  b->setAwaitedAddress(QString());
}

void GoodsPictures::clearPage(int page) {
  for (int k = 0; k < kPerPage; ++k) clearBox(firstNumber(page) + k);
}

// Fills the box before it returns, except for a web picture: there only the address is read here
// and the downloader delivers the picture later.
void GoodsPictures::loadDefault() {
  const session::SystemSettings& settings = session::sysSettings();
  if (settings.picturesEnabled == 0) return;
  // An empty code must be caught before the memory check: after forget() the memory is empty too
  // and would pass for a match.
  if (code_.isEmpty()) {
    clearBox(1);
    return;
  }
  if (defaultMemory_ == code_) return;
  defaultMemory_ = code_;
  clearBox(1);
  PictureBox& b = *boxes_.first();
  try {
    if (settings.pictureMode == 0 || settings.pictureMode == 1) {
      const QString column = settings.pictureMode == 0 ? pictures::pictureColumn(1) : pictures::addressColumn(1);
      const auto row = db::accountSetConnection().queryOne(pictureSelect({column}), {code_});
      // No row gives a null value: the database mode leaves the box empty and the address mode
      // passes on an empty address. The memory stays set, so the item is not queried again.
      const QVariant value = row ? row->value(0) : QVariant();
      if (settings.pictureMode == 0) {
        showStoredPicture(b, value);
      } else {
        pictures::pictureDownloader().start(&b, value.toString().trimmed());
      }
    } else {
      showPictureFile(b, code_, 1);
    }
  } catch (const std::exception&) {
    defaultMemory_.clear();
    clearBox(1);
  }
}

void GoodsPictures::loadShownPage() {
  if (session::sysSettings().picturesEnabled == 0 || !pagesShown()) return;
  // Gives -1 while an address page is current; the addresses are then still loaded, but no
  // pictures.
  const int page = picturePages_.indexOf(pages_->currentWidget());
  if (code_.isEmpty()) {
    if (page >= 0) clearPage(page);
    return;
  }
  // Must run first: loadPicturePage() turns back in the address mode until the addresses belong to
  // the current code.
  if (session::sysSettings().pictureMode == 1) loadAddresses();
  if (page >= 0) loadPicturePage(page);
}

void GoodsPictures::loadAddresses() {
  if (addressMemory_ == code_) return;
  addressMemory_ = code_;
  QStringList columns;
  for (int number = 1; number <= pictures::kPictureCount; ++number) columns << pictures::addressColumn(number);
  QStringList read;
  try {
    const auto row = db::accountSetConnection().queryOne(pictureSelect(columns), {code_});
    for (int i = 0; i < pictures::kPictureCount; ++i) read << (row ? row->value(i).toString().trimmed() : QString());
  } catch (const std::exception&) {
    // The cleared memory makes the next load read again and holds back the picture page; the empty
    // entries keep the list at full length.
    addressMemory_.clear();
    read.clear();
    for (int i = 0; i < pictures::kPictureCount; ++i) read << QString();
  }
  addresses_ = read;
  for (int number = 2; number <= pictures::kPictureCount; ++number) {
    if (QLineEdit* edit = addressBox(number)) {
      edit->setText(addresses_[number - 1]);
      // setText() leaves the cursor at the end, which would show the tail of a long address.
      edit->setCursorPosition(0);
      edit->setToolTip(addresses_[number - 1].isEmpty() ? QString() : kOpenAddressHint);
    }
  }
}

void GoodsPictures::loadPicturePage(int page) {
  if (pageMemory_[page] == code_) return;
  const int mode = session::sysSettings().pictureMode;
  // Without the addresses of this code the page waits for the next load.
  if (mode == 1 && addressMemory_ != code_) return;
  pageMemory_[page] = code_;
  clearPage(page);
  const int first = firstNumber(page);
  try {
    if (mode == 0) {
      QStringList columns;
      for (int k = 0; k < kPerPage; ++k) columns << pictures::pictureColumn(first + k);
      const auto row = db::accountSetConnection().queryOne(pictureSelect(columns), {code_});
      // Without a row the page stays empty but remembered, so it is not queried again for this
      // code.
      if (!row) return;
      for (int k = 0; k < kPerPage; ++k) showStoredPicture(*boxes_[first + k - 1], row->value(k));
    } else if (mode == 1) {
      for (int k = 0; k < kPerPage; ++k) {
        // Both lists are indexed by picture number less one: page 1 starts at picture 8, so its
        // first box and address are at index 7.
        pictures::pictureDownloader().start(boxes_[first + k - 1], addresses_[first + k - 1]);
      }
    } else {
      // Each unreadable file puts the failure text in its own box, and the loop goes on to the
      // next picture.
      for (int k = 0; k < kPerPage; ++k) showPictureFile(*boxes_[first + k - 1], code_, first + k);
    }
  } catch (const std::exception&) {
    // Some boxes may be filled already, so the whole page is emptied and read again at the next
    // load.
    pageMemory_[page].clear();
    clearPage(page);
  }
}

void GoodsPictures::open(int number) {
  pictures::showPicture(*boxes_[number - 1], pictures::pictureName(code_, number));
}

// Opens an address on a double-click. Returning true ends the event there, so the edit does not
// also select a word; a double-click on an empty address goes through as usual.
bool GoodsPictures::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && addressBoxes_.contains(edit) && !edit->text().trimmed().isEmpty()) {
      pictures::openWebAddress(edit->text());
      return true;
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace sd::goods
