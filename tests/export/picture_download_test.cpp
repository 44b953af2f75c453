/*
 * Checks that downloads reach the right picture box, and only while that box still waits for them.
 * start() notes the awaited address in the box and returns at once; the result comes later through
 * the event loop, with finished(address, applied) telling whether the box took it. Held paths of
 * the local server fix the order in which answers arrive. Pictures differ in size, so a size tells
 * which one a box shows.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureDownloader.h"
#include "tests/export/ExportFixtures.h"
#include "tests/export/PictureServer.h"

namespace sd {
namespace {

using pictures::PictureBox;
using pictures::PictureDownloader;

class PictureDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recording starts before any download, so no signal is missed.
    hookFinished();
    server.serve("/red.jpg", test::jpegOf(test::solidImage(40, 30, Qt::red)));
    server.serve("/blue.jpg", test::jpegOf(test::solidImage(20, 10, Qt::blue)));
  }
  void hookFinished() {
    QObject::connect(&downloader, &PictureDownloader::finished,
                     [this](const QString& address, bool applied) {
                       finished.append({address, applied});
                     });
  }
  // The count runs from the start of the test, not from the last wait: a test that has seen one
  // download waits for 2 next.
  bool waitForFinished(int count) {
    return test::waitFor([&] { return finished.size() >= count; });
  }

  test::PictureServer server;
  PictureDownloader downloader;
  QList<QPair<QString, bool>> finished;
};

TEST_F(PictureDownloadTest, ShowsThePictureOrTheFailure) {
  PictureBox box;
  downloader.start(&box, server.url("/red.jpg"));
  // No events have run since start(), so the box must still be in its loading state here.
  EXPECT_EQ(box.statusText(), pictures::kLoadingPicture);
  EXPECT_EQ(box.awaitedAddress(), server.url("/red.jpg"));
  ASSERT_TRUE(waitForFinished(1));
  EXPECT_TRUE(box.hasPicture());
  EXPECT_EQ(box.picture().size(), QSize(40, 30));
  EXPECT_EQ(box.statusText(), "");
  EXPECT_EQ(box.toolTip(), pictures::kClickForSharpPicture);

  // Not a JPEG picture, a missing page, an address that is no address.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  test::solidImage(5, 5, Qt::red).save(&buffer, "PNG");
  // The server labels each picture it serves as image/jpeg, so the refusal has to come from the
  // bytes and not from the content type.
  server.serve("/picture.png", png);
  // One signal is already recorded from the red picture. Each address below adds one more, even
  // "no address", which never reaches the server.
  int expected = 1;
  for (const QString& address : {server.url("/picture.png"), server.url("/missing.jpg"),
                                 QStringLiteral("no address")}) {
    downloader.start(&box, address);
    // In the first round the box still holds the red picture, which start() has to drop before the
    // result is known.
    EXPECT_FALSE(box.hasPicture()) << "the old picture goes at once";
    ASSERT_TRUE(waitForFinished(++expected));
    EXPECT_FALSE(box.hasPicture()) << address.toStdString();
    EXPECT_EQ(box.statusText(), pictures::kPictureLoadFailed) << address.toStdString();
    EXPECT_EQ(box.awaitedAddress(), "");
  }

  // An empty address is no failure: the box says at once that there is no picture, and no download
  // is left running.
  downloader.start(&box, QString());
  EXPECT_EQ(box.statusText(), pictures::kNoPicture);
  EXPECT_EQ(downloader.running(), 0);
}

TEST_F(PictureDownloadTest, AnOutdatedDownloadNeverReachesTheBox) {
  server.serve("/slow.jpg", test::jpegOf(test::solidImage(64, 64, Qt::green)), true);
  PictureBox box;
  downloader.start(&box, server.url("/slow.jpg"));
  // Waiting until the server holds the request makes sure that the first download is really under
  // way when the second one starts.
  ASSERT_TRUE(test::waitFor([&] { return server.waiting("/slow.jpg") == 1; }));
  // The operator steps to the next goods item before the first picture came.
  downloader.start(&box, server.url("/blue.jpg"));
  ASSERT_TRUE(waitForFinished(1));
  EXPECT_EQ(finished.first(), qMakePair(server.url("/blue.jpg"), true));
  EXPECT_EQ(box.picture().size(), QSize(20, 10));

  // Now the older answer arrives after the newer one. It is still reported, but with applied =
  // false, and the box keeps its 20 x 10 picture.
  server.release("/slow.jpg");
  ASSERT_TRUE(waitForFinished(2));
  EXPECT_EQ(finished.last(), qMakePair(server.url("/slow.jpg"), false));
  EXPECT_EQ(box.picture().size(), QSize(20, 10));
  EXPECT_EQ(box.statusText(), "");

  // The same when the newer address fails: the box keeps its failure.
  server.serve("/slow2.jpg", test::jpegOf(test::solidImage(9, 9, Qt::green)), true);
  downloader.start(&box, server.url("/slow2.jpg"));
  ASSERT_TRUE(test::waitFor([&] { return server.waiting("/slow2.jpg") == 1; }));
  downloader.start(&box, server.url("/missing.jpg"));
  // The failed download is the third signal. The late answer for slow2.jpg is the fourth and must
  // not replace the failure text.
  ASSERT_TRUE(waitForFinished(3));
  server.release("/slow2.jpg");
  ASSERT_TRUE(waitForFinished(4));
  EXPECT_EQ(finished.last(), qMakePair(server.url("/slow2.jpg"), false));
  EXPECT_FALSE(box.hasPicture());
  EXPECT_EQ(box.statusText(), pictures::kPictureLoadFailed);
}

TEST_F(PictureDownloadTest, AClosedBoxIsNotTouched) {
  server.serve("/slow.jpg", test::jpegOf(test::solidImage(8, 8, Qt::green)), true);
  // The box is created with new because it has to die in the middle of the download.
  auto* box = new PictureBox;
  downloader.start(box, server.url("/slow.jpg"));
  ASSERT_TRUE(test::waitFor([&] { return server.waiting("/slow.jpg") == 1; }));
  delete box;
  server.release("/slow.jpg");
  ASSERT_TRUE(waitForFinished(1));
  // The download still ends with a signal, so whoever counts running downloads is not left
  // waiting.
  EXPECT_EQ(finished.first(), qMakePair(server.url("/slow.jpg"), false));
}

// All six paths are held, so a downloader that took them one after another would never bring six
// requests to the server and the wait would run out. The widths 10 to 15 show that each box got
// its own picture; box 3, for example, must be 13 wide.
TEST_F(PictureDownloadTest, SixBoxesLoadAtOnce) {
  std::vector<std::unique_ptr<PictureBox>> boxes;
  for (int i = 0; i < 6; ++i) {
    const QString path = QStringLiteral("/p%1.jpg").arg(i);
    server.serve(path, test::jpegOf(test::solidImage(10 + i, 10, Qt::red)), true);
    boxes.push_back(std::make_unique<PictureBox>());
    downloader.start(boxes.back().get(), server.url(path));
  }
  EXPECT_EQ(downloader.running(), 6);
  // All six requests reach the server before any is answered.
  ASSERT_TRUE(test::waitFor([&] {
    int waiting = 0;
    for (int i = 0; i < 6; ++i) waiting += server.waiting(QStringLiteral("/p%1.jpg").arg(i));
    return waiting == 6;
  }));
  for (int i = 0; i < 6; ++i) server.release(QStringLiteral("/p%1.jpg").arg(i));
  ASSERT_TRUE(waitForFinished(6));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(boxes[i]->picture().width(), 10 + i);
  EXPECT_EQ(downloader.running(), 0);
}

}  // namespace
}  // namespace sd
