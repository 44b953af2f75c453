/*
 * Checks how the picture of a goods code is fetched into the work folder, from where the workbook
 * export takes it. The setting pictureMode chooses the source: 0 reads column t01, 1 downloads the
 * address in wz01, 2 copies picture 1 from the picture folder. In each mode, goods without a
 * picture count as a success that leaves no file, while a failed download returns false. The last
 * test runs the whole path into a workbook.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/export/WorkbookExport.h"
#include "core/pictures/PictureCache.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "tests/export/ExportFixtures.h"
#include "tests/export/PictureServer.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd {
namespace {

using session::sysSettings;

// Table, work folder and settings are shared by the tests, so SetUp() clears the first two and
// TearDown() puts the settings back to their defaults. Without that, a cached A100 from one test
// would be taken as already fetched in the next.
class PictureCacheTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec("delete from sp_sp_gqtb");
    pictures::resetPictureCache(true);
    sysSettings().pictureRootFolder = root.path() + "/";
  }
  void TearDown() override {
    sysSettings() = session::defaultSystemSettings();
    pictures::resetPictureCache(false);
  }

  static QByteArray cached(const QString& code) {
    QFile file(pictures::cachedPicturePath(code));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir root;
};

// The argument tells whether an empty folder is left behind: true clears it and keeps it ready,
// false removes it altogether.
TEST_F(PictureCacheTest, ResetEmptiesOrRemovesTheWorkFolder) {
  QFile file(pictures::cachedPicturePath("A100"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  pictures::resetPictureCache(true);
  EXPECT_TRUE(QDir(pictures::pictureWorkFolder()).exists());
  EXPECT_TRUE(QDir(pictures::pictureWorkFolder()).isEmpty());
  pictures::resetPictureCache(false);
  EXPECT_FALSE(QDir(pictures::pictureWorkFolder()).exists());
}

// The column t02 is filled as well, to show that it is never taken in place of t01: B200 has bytes
// there and still gets no file.
TEST_F(PictureCacheTest, DatabaseModeCopiesTheFirstPictureColumn) {
  sysSettings().pictureMode = 0;
  const QByteArray jpeg = test::jpegOf(test::solidImage(12, 12, Qt::red));
  conn().exec("insert into sp_sp_gqtb (spbh, t01, t02) values (?, ?, ?)",
              {"A100", jpeg, QByteArray("second")});
  conn().exec("insert into sp_sp_gqtb (spbh, t02) values (?, ?)", {"B200", QByteArray("x")});

  EXPECT_TRUE(pictures::fetchGoodsPicture("A100"));
  EXPECT_EQ(cached("A100"), jpeg);
  // No first picture, or no row at all: success without a file.
  EXPECT_TRUE(pictures::fetchGoodsPicture("B200"));
  EXPECT_TRUE(pictures::fetchGoodsPicture("C300"));
  EXPECT_FALSE(QFile::exists(pictures::cachedPicturePath("B200")));
  EXPECT_FALSE(QFile::exists(pictures::cachedPicturePath("C300")));

  // A file already there is not fetched again.
  conn().exec("update sp_sp_gqtb set t01 = ? where spbh = ?", {QByteArray("changed"), "A100"});
  EXPECT_TRUE(pictures::fetchGoodsPicture("A100"));
  // The old bytes prove that the second call stopped at the cached file and did not read the
  // changed row.
  EXPECT_EQ(cached("A100"), jpeg);

  // A hostile code is looked up as it is and cached under its safe name.
  conn().exec("insert into sp_sp_gqtb (spbh, t01) values (?, ?)", {"../evil", jpeg});
  EXPECT_TRUE(pictures::fetchGoodsPicture("../evil"));
  EXPECT_EQ(cached("../evil"), jpeg);
  // The file must not land one level above the work folder, where the code would lead if it were
  // joined to the path unchanged.
  EXPECT_FALSE(QFile::exists(pictures::pictureWorkFolder() + "/../evil.jpg"));
  // An empty code is a failure, unlike a code that has no row.
  EXPECT_FALSE(pictures::fetchGoodsPicture(""));
}

TEST_F(PictureCacheTest, AddressModeDownloadsTheFirstAddress) {
  sysSettings().pictureMode = 1;
  test::PictureServer server;
  const QByteArray jpeg = test::jpegOf(test::solidImage(12, 12, Qt::blue));
  server.serve("/a.jpg", jpeg);
  conn().exec("insert into sp_sp_gqtb (spbh, wz01) values (?, ?)", {"A100", server.url("/a.jpg")});
  conn().exec("insert into sp_sp_gqtb (spbh, wz01) values (?, ?)", {"B200", ""});
  conn().exec("insert into sp_sp_gqtb (spbh, wz01) values (?, ?)",
              {"C300", server.url("/missing.jpg")});

  EXPECT_TRUE(pictures::fetchGoodsPicture("A100"));
  EXPECT_EQ(cached("A100"), jpeg);
  EXPECT_TRUE(pictures::fetchGoodsPicture("A100"));
  // The second call found the cached file, so the server saw a single request.
  EXPECT_EQ(server.requestCount("/a.jpg"), 1) << "fetched once per export";
  EXPECT_TRUE(pictures::fetchGoodsPicture("B200"));
  EXPECT_FALSE(QFile::exists(pictures::cachedPicturePath("B200")));
  // The server answers 404 for a path that was not served. The fetch reports that and leaves no
  // file, so an error page cannot end up as a picture.
  EXPECT_FALSE(pictures::fetchGoodsPicture("C300"));
  EXPECT_FALSE(QFile::exists(pictures::cachedPicturePath("C300")));
}

TEST_F(PictureCacheTest, FolderModeCopiesPictureOne) {
  sysSettings().pictureMode = 2;
  pictures::savePictureFile(test::solidImage(12, 12, Qt::red), root.path(), "A100", 1);
  // B200 has picture 2 only, and a later picture does not stand in for the first.
  pictures::savePictureFile(test::solidImage(12, 12, Qt::red), root.path(), "B200", 2);
  EXPECT_TRUE(pictures::fetchGoodsPicture("A100"));
  // Mode 2 is checked by the decoded size, since the file was encoded by savePictureFile() and the
  // test holds no bytes to compare.
  EXPECT_EQ(QImage(pictures::cachedPicturePath("A100")).size(), QSize(12, 12));
  EXPECT_TRUE(pictures::fetchGoodsPicture("B200"));
  EXPECT_FALSE(QFile::exists(pictures::cachedPicturePath("B200")));
}

TEST_F(PictureCacheTest, WorkbookWithPicturesFromTheDatabase) {
  sysSettings().pictureMode = 0;
  conn().exec("insert into sp_sp_gqtb (spbh, t01) values (?, ?)",
              {"A100", test::jpegOf(test::solidImage(200, 100, Qt::red))});
  auto codes = test::codesModel({"A100", "B200"});
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xlsx");
  test::ScriptedMessagesScope messages;
  messages->expectInformation(QStringLiteral("数据导出成功!"));
  ASSERT_TRUE(exporting::exportGridToExcel({codes.get(), {}, {}}, true, path));
  // B200 has no row in the table, so the two goods give one embedded picture.
  EXPECT_EQ(test::zipEntries(path).filter("xl/media/").size(), 1);
  // 200 x 100 px = 150 x 75 points: 120 x 60, row 61 high.
  EXPECT_EQ(test::readSheet(path).rowHeights.value(2), 61);
}

}  // namespace
}  // namespace sd
