/*
 * Exercises how goods pictures are loaded and shown, from web addresses held by a local picture
 * server and from files in a temporary folder. The page tests set the process-wide picture mode
 * before they build the widget, then give it a code and ask for pages. The viewer tests hand over
 * a list of addresses and use the server's request counts to tell a fresh download from a picture
 * already kept. The full-size picture window is shared by the whole process, so both fixtures
 * delete it after a test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureDownloader.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PictureViewer.h"
#include "core/session/SystemSettings.h"
#include "goods/GoodsPictureViewer.h"
#include "goods/GoodsPictures.h"
#include "tests/export/ExportFixtures.h"
#include "tests/export/PictureServer.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"

namespace sd::goods::test {

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public Q_SLOTS:
  // QDesktopServices finds this handler by its name in a string, so it must stay a slot called
  // open.
  void open(const QUrl& url) { urls << url; }
};

namespace {

using pictures::PictureBox;
using sd::test::jpegOf;
using sd::test::solidImage;

class GoodsPicturesTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // The settings outlive a test, so a picture mode or root folder set by one test would
    // otherwise carry over to the next.
    session::sysSettings() = session::defaultSystemSettings();
    conn().exec("delete from sp_sp_gqtb");
  }
  void TearDown() override {
    if (pictures::pictureViewer()) delete pictures::pictureViewer();
  }
};

// The pictures as a list window places them: a page that is not on screen
// loads nothing, and the address pages come with the address mode.
TEST_F(GoodsPicturesTest, PagesLoadOnlyWhileTheHostShowsThem) {
  sd::test::PictureServer server;
  server.serve("/1.jpg", jpegOf(solidImage(10, 10, Qt::red)));
  server.serve("/2.jpg", jpegOf(solidImage(20, 10, Qt::blue)));
  server.serve("/9.jpg", jpegOf(solidImage(9, 9, Qt::green)));
  // The columns not listed stay null, which is why address box 10 is expected to be empty later
  // on.
  conn().exec("insert into sp_sp_gqtb (spbh, wz01, wz02, wz09) values ('A', ?, ?, ?)",
              {server.url("/1.jpg"), server.url("/2.jpg"), server.url("/9.jpg")});
  session::sysSettings().pictureMode = 1;

  QWidget host;
  GoodsPictures p(&host, GoodsPictures::Options{.addressPages = true});
  bool shown = false;
  // The flag is captured by reference, so setting it to true later takes effect without
  // registering the callback again.
  p.setPagesShown([&] { return shown; });
  ASSERT_EQ(p.pages()->count(), 6);
  EXPECT_EQ(p.pages()->tabText(3), "01-06张网址");
  EXPECT_TRUE(p.pages()->isTabVisible(3));
  EXPECT_EQ(p.addressBox(2)->objectName(), "wz02");

  p.setCode("A");
  // The explicit load and the page change after it both ask the callback first; with false they
  // leave the address and page memories empty.
  p.loadShownPage();
  p.pages()->setCurrentIndex(1);
  EXPECT_EQ(p.addressMemory(), "") << "nothing loads while the host does not show the pages";
  EXPECT_EQ(p.pageMemory(1), "");

  shown = true;
  p.pages()->setCurrentIndex(4);  // "07-12张网址"
  // Box 2 belongs to the other address page, yet it is filled too: showing one address page fills
  // the addresses of both.
  EXPECT_EQ(p.addressBox(2)->text(), server.url("/2.jpg"));
  EXPECT_EQ(p.addressBox(9)->text(), server.url("/9.jpg"));
  EXPECT_EQ(p.addressBox(10)->text(), "");
  EXPECT_EQ(p.pageMemory(1), "") << "an address page loads no pictures";
  // The detour over page 4 matters: page 1 was already current before the host was shown, and
  // QTabWidget signals only a change of index.
  p.pages()->setCurrentIndex(1);
  ASSERT_TRUE(sd::test::waitFor([&] { return p.box(9)->hasPicture(); }));
  EXPECT_EQ(p.box(9)->picture().size(), QSize(9, 9));
  // Picture 2 is not on the page being shown, so its address is known by now but was not fetched.
  EXPECT_EQ(server.requestCount("/2.jpg"), 0);
  EXPECT_FALSE(p.defaultBox()->hasPicture()) << "the default picture waits for the host";
  p.loadDefault();
  ASSERT_TRUE(sd::test::waitFor([&] { return p.defaultBox()->hasPicture(); }));

  // A double-click on a filled address opens it in the browser.
  UrlCatcher catcher;
  // The handler takes http addresses away from the real browser. It has to be unset before the
  // catcher goes out of scope.
  QDesktopServices::setUrlHandler("http", &catcher, "open");
  // Box 9 holds an address and box 10 is empty, so exactly one caught address shows that the empty
  // box opens nothing.
  for (int number : {9, 10}) {
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(p.addressBox(number), &click);
  }
  QDesktopServices::unsetUrlHandler("http");
  EXPECT_EQ(catcher.urls, QList<QUrl>({QUrl(server.url("/9.jpg"))}));

  // A row change forgets the pictures and empties every box and address.
  p.forget();
  EXPECT_FALSE(p.box(9)->hasPicture());
  EXPECT_FALSE(p.defaultBox()->hasPicture());
  EXPECT_EQ(p.addressBox(9)->text(), "");
  EXPECT_EQ(p.pageMemory(1), "");

  // The mode changes before the second widget is built; its address pages are then hidden although
  // the options ask for them.
  session::sysSettings().pictureMode = 0;
  GoodsPictures databaseMode(&host, GoodsPictures::Options{.addressPages = true});
  EXPECT_FALSE(databaseMode.pages()->isTabVisible(3));
}

TEST_F(GoodsPicturesTest, FolderModeShowsTheFilesOfTheCode) {
  QTemporaryDir root;
  session::sysSettings().pictureMode = 2;
  session::sysSettings().pictureRootFolder = root.path() + "/";
  // Number 1 is the default picture and number 3 goes to box 3. The different sizes tell them
  // apart, and the missing number 2 gives the no-picture text.
  pictures::savePictureFile(solidImage(30, 20, Qt::red), root.path() + "/", "A", 1);
  pictures::savePictureFile(solidImage(15, 15, Qt::blue), root.path() + "/", "A", 3);
  QWidget host;
  GoodsPictures p(&host);
  p.setPagesShown([] { return true; });
  p.setCode("A");
  p.loadDefault();
  p.loadShownPage();
  // Files are read during the load calls themselves, so no waiting is needed here, unlike with the
  // server.
  EXPECT_EQ(p.defaultBox()->picture().size(), QSize(30, 20));
  EXPECT_EQ(p.box(3)->picture().size(), QSize(15, 15));
  EXPECT_EQ(p.box(2)->statusText(), pictures::kNoPicture);
  p.setCode("B");
  p.loadDefault();
  EXPECT_FALSE(p.defaultBox()->hasPicture());
  EXPECT_EQ(p.defaultBox()->statusText(), pictures::kNoPicture);
  // The page is not loaded again for B, so this shows that the picture of A does not linger after
  // a change of code.
  EXPECT_FALSE(p.box(3)->hasPicture());
}

class GoodsPictureViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The width carries the number: picture 7 is 107 wide, so a size check also proves which
    // picture is shown.
    for (int k = 1; k <= 12; ++k) {
      const QString path = QStringLiteral("/%1.jpg").arg(k);
      server.serve(path, jpegOf(solidImage(100 + k, 50, Qt::red)));
      addresses << server.url(path);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solidImage(5, 5, Qt::red).save(&buffer, "PNG");
    server.serve("/png.jpg", png);
    // Thumbnails count from 1, so these two become 13, PNG data behind a .jpg name, and 14, an
    // empty address.
    addresses << server.url("/png.jpg") << QString();
  }
  void TearDown() override {
    if (pictures::pictureViewer()) delete pictures::pictureViewer();
  }
  // Adds up the requests for the numbered pictures, both ends included. The server belongs to the
  // fixture, so counts start at zero in each test.
  int requests(int from, int to) const {
    int n = 0;
    for (int k = from; k <= to; ++k) n += server.requestCount(QStringLiteral("/%1.jpg").arg(k));
    return n;
  }

  sd::test::PictureServer server;
  QStringList addresses;
};

TEST_F(GoodsPictureViewerTest, EachPageDownloadsOncePerOpening) {
  GoodsPictureViewer& viewer = goodsPictureViewer();
  EXPECT_EQ(&viewer, &goodsPictureViewer()) << "made once and kept";
  EXPECT_EQ(viewer.windowTitle(), "高清图");
  // Page index 1 holds thumbnails 7 to 12, and only those six are requested.
  viewer.prepare("A", addresses, 1);
  EXPECT_EQ(viewer.pages()->currentIndex(), 1);
  ASSERT_TRUE(sd::test::waitFor([&] { return viewer.thumbnail(12)->hasPicture(); }));
  ASSERT_TRUE(sd::test::waitFor([&] { return viewer.thumbnail(7)->hasPicture(); }));
  EXPECT_EQ(requests(7, 12), 6);
  EXPECT_EQ(requests(1, 6), 0);

  viewer.pages()->setCurrentIndex(0);
  ASSERT_TRUE(sd::test::waitFor([&] { return viewer.thumbnail(6)->hasPicture(); }));
  viewer.pages()->setCurrentIndex(1);
  EXPECT_TRUE(viewer.thumbnail(7)->hasPicture()) << "the page keeps its pictures";
  // Six requests for each of two pages; going back to page 1 added none.
  EXPECT_EQ(requests(1, 12), 12);

  EXPECT_EQ(viewer.thumbnail(7)->toolTip(), "单击查看清晰图片");
  EXPECT_EQ(viewer.largeView()->toolTip(), "") << "the empty large view has no hint";

  // The large view, as the mouse moves over a thumbnail, and the full-size
  // window.
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewer.thumbnail(7), &move);
  EXPECT_EQ(viewer.largeView()->toolTip(), "单击查看清晰图片");
  EXPECT_EQ(viewer.largeView()->picture().size(), QSize(107, 50));
  EXPECT_EQ(viewer.largeView()->size(), QSize(107, 50));
  // The title runs one ahead of the thumbnail number: 7 gives A-08, and further down 1 gives A-02
  // and 3 gives A-04.
  EXPECT_EQ(viewer.largeViewTitle(), "A-08");
  viewer.pages()->setCurrentIndex(2);
  // A failed load never yields a picture to wait for, so the wait ends once the status is neither
  // empty nor the loading text.
  ASSERT_TRUE(sd::test::waitFor([&] {
    return !viewer.thumbnail(13)->statusText().isEmpty() &&
           viewer.thumbnail(13)->statusText() != pictures::kLoadingPicture;
  }));
  EXPECT_FALSE(viewer.largeView()->hasPicture()) << "a page load empties the large view";
  EXPECT_EQ(viewer.thumbnail(13)->statusText(), "加载图片失败") << "not a JPEG picture";
  EXPECT_EQ(viewer.thumbnail(14)->statusText(), "无图");
  viewer.grab().save(sd::test::OperatorScreen::shotFolder() + "/goods-picture-viewer.png");
  viewer.showLarge(14);
  EXPECT_FALSE(viewer.largeView()->hasPicture()) << "an empty thumbnail leaves the large view";
  // Clicking a thumbnail without a picture must not create the full-size window.
  Q_EMIT viewer.thumbnail(14)->clicked();
  EXPECT_EQ(pictures::pictureViewer(), nullptr);
  viewer.pages()->setCurrentIndex(0);
  // No wait is needed, because page 0 still keeps the pictures from its earlier visit.
  viewer.showLarge(1);
  Q_EMIT viewer.largeView()->clicked();
  ASSERT_NE(pictures::pictureViewer(), nullptr);
  EXPECT_EQ(pictures::pictureViewer()->windowTitle(), "A-02");
  Q_EMIT viewer.thumbnail(3)->clicked();
  EXPECT_EQ(pictures::pictureViewer()->windowTitle(), "A-04");

  // Opening again for the same item downloads the page again.
  sd::test::ModalDriver driver;
  // The callback is registered before the viewer opens, since the opening call returns only after
  // the callback has closed the window. Twelve requests are the six of the first opening plus six
  // new ones.
  driver.whenShown<GoodsPictureViewer>([&](GoodsPictureViewer& shown) {
    EXPECT_EQ(&shown, &viewer);
    EXPECT_EQ(shown.pages()->currentIndex(), 1);
    ASSERT_TRUE(sd::test::waitFor([&] { return requests(7, 12) == 12; }));
    shown.close();
  });
  showGoodsPictureViewer("A", addresses, 1);
  EXPECT_EQ(requests(1, 6), 6);
  EXPECT_EQ(&goodsPictureViewer(), &viewer) << "closing hides the viewer";
}

}  // namespace
}  // namespace sd::goods::test

#include "goods_pictures_test.moc"
