/*
 * Shows a goods item's web pictures in a modal window: thumbnails on tabbed pages above, one
 * picture at its own size in a scroll area below. showGoodsPictureViewer() fetches the shared
 * window, has prepare() take the code and addresses, then runs it. prepare() and a change of tab
 * lead to loadPage(), which empties the page and hands its boxes to the downloader. The event
 * filter turns mouse movement over a thumbnail into showLarge(). The code remembered per page in
 * shownCodes_ decides whether a page is downloaded again.
 */
#include "goods/GoodsPictureViewer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureDownloader.h"
#include "core/pictures/PicturePaths.h"
#include "core/pictures/PictureViewer.h"

namespace sd::goods {
namespace {

using pictures::PictureBox;

constexpr QSize kThumbnailSize(100, 71);
constexpr int kLargeAreaHeight = 327;

void setWhite(QWidget* w) {
  w->setAutoFillBackground(true);
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, Qt::white);
  w->setPalette(palette);
}

void clearBox(PictureBox& box) {
  box.clearPicture();
  box.setStatusText(QString());
  box.setAwaitedAddress(QString());
}

}  // namespace

GoodsPictureViewer::GoodsPictureViewer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Tsp_gqt_frm"));
  setWindowTitle(QStringLiteral("高清图"));
  setFixedSize(765, 503);
  // prepare() assigns by index, so the list must hold its 18 entries from the start.
  for (int k = 0; k < kThumbnails; ++k) addresses_ << QString();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pages_ = new QTabWidget(this);
  const QStringList captions{QStringLiteral("01-06张图片"), QStringLiteral("07-12张图片"),
                             QStringLiteral("13-18张图片")};
  const QStringList names{QStringLiteral("TabSheet6"), QStringLiteral("TabSheet9"), QStringLiteral("TabSheet10")};
  for (int page = 0; page < kPages; ++page) {
    auto* w = new QWidget(pages_);
    w->setObjectName(names[page]);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < kPerPage; ++i) {
      const int k = page * kPerPage + i + 1;
      auto* box = new PictureBox(w);
      box->setObjectName(QStringLiteral("Image%1").arg(11 + k));
      box->setFixedSize(kThumbnailSize);
      box->setCursor(Qt::PointingHandCursor);
      // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter()
      // would miss plain hovering inside the box.
      box->setMouseTracking(true);
      setWhite(box);
      box->installEventFilter(this);
      connect(box, &PictureBox::clicked, this, [this, k] { pictures::showPicture(*thumbnail(k), thumbnailTitle(k)); });
      thumbnails_ << box;
      grid->addWidget(box, i / 3, i % 3, Qt::AlignLeft | Qt::AlignTop);
    }
    // The empty fourth column and third row take the spare space, which keeps the thumbnails
    // packed at the top left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    pages_->addTab(w, captions[page]);
  }
  layout->addWidget(pages_, 1);

  area_ = new QScrollArea(this);
  area_->setFixedHeight(kLargeAreaHeight);
  area_->setWidgetResizable(false);
  area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWhite(area_->viewport());
  // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
  large_ = new PictureBox;
  large_->setObjectName(QStringLiteral("Image88"));
  large_->setFrameShape(QFrame::NoFrame);
  large_->setMinimumSize(0, 0);
  large_->resize(0, 0);
  large_->setCursor(Qt::PointingHandCursor);
  setWhite(large_);
  area_->setWidget(large_);
  connect(large_, &PictureBox::clicked, this, [this] { pictures::showPicture(*large_, largeTitle_); });
  layout->addWidget(area_);

  // Connected last because adding the first tab already emits currentChanged, and loadPage() needs
  // the large view to exist.
  connect(pages_, &QTabWidget::currentChanged, this, &GoodsPictureViewer::loadPage);
}

PictureBox* GoodsPictureViewer::thumbnail(int k) const {
  return k >= 1 && k <= thumbnails_.size() ? thumbnails_[k - 1] : nullptr;
}

QString GoodsPictureViewer::thumbnailTitle(int k) const { return pictures::pictureName(goodsCode_, k + 1); }

void GoodsPictureViewer::prepare(const QString& code, const QStringList& addresses, int page) {
  // The order matters: setCurrentIndex() may load the page at once through currentChanged, so the
  // memories, code and addresses must be new by then.
  for (QString& shown : shownCodes_) shown.clear();
  goodsCode_ = code;
  for (int k = 0; k < kThumbnails; ++k) addresses_[k] = addresses.value(k).trimmed();
  page = std::clamp(page, 0, kPages - 1);
  pages_->setCurrentIndex(page);
  // No signal comes when the tab was already current, so the load is asked for here too. After a
  // signal, the remembered non-empty code makes this call return early.
  loadPage(page);
}

void GoodsPictureViewer::loadPage(int page) {
  if (page < 0 || page >= kPages || pages_->currentIndex() != page) return;
  if (!shownCodes_[page].isEmpty() && shownCodes_[page] == goodsCode_) return;
  try {
    // Marked before the downloads start; an exception below takes the mark back, so the next visit
    // to the page tries again.
    shownCodes_[page] = goodsCode_;
    clearLargeView();
    clearPage(page);
    for (int i = 0; i < kPerPage; ++i) {
      const int k = page * kPerPage + i + 1;
      pictures::pictureDownloader().start(thumbnail(k), addresses_[k - 1]);
    }
  } catch (const std::exception&) {
    shownCodes_[page].clear();
    clearLargeView();
    clearPage(page);
  }
}

void GoodsPictureViewer::clearPage(int page) {
  for (int i = 0; i < kPerPage; ++i) clearBox(*thumbnails_[page * kPerPage + i]);
}

void GoodsPictureViewer::clearLargeView() {
  clearBox(*large_);
  largeTitle_.clear();
  large_->resize(0, 0);
}

void GoodsPictureViewer::showLarge(int k) {
  const PictureBox* source = thumbnail(k);
  if (!source || !source->hasPicture()) return;
  // The scroll area does not resize its widget, so this size decides how far it can scroll.
  large_->resize(source->picture().size());
  large_->setPicture(source->picture());
  largeTitle_ = thumbnailTitle(k);
}

bool GoodsPictureViewer::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
    // Objects that are not thumbnails give -1. The event is passed on afterwards, so the box still
    // handles it itself.
    const int index = thumbnails_.indexOf(qobject_cast<PictureBox*>(watched));
    if (index >= 0) showLarge(index + 1);
  }
  return QDialog::eventFilter(watched, e);
}

GoodsPictureViewer& goodsPictureViewer() {
  static QPointer<GoodsPictureViewer> viewer;
  if (!viewer) {
    viewer = new GoodsPictureViewer;
    // Kept for the program's run: freed when the application quits.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     [v = viewer] { delete v.data(); });
  }
  return *viewer;
}

void showGoodsPictureViewer(const QString& code, const QStringList& addresses, int page) {
  try {
    GoodsPictureViewer& viewer = goodsPictureViewer();
    viewer.prepare(code, addresses, page);
    viewer.exec();
  } catch (const std::exception&) {
  }
}

}  // namespace sd::goods
