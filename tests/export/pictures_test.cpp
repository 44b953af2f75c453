/*
 * Covers the handling of goods pictures as files and on screen. The first tests check how a code
 * and a picture number become a path, and how a picture is fitted into its box. The later ones
 * drive what the operator can do with a box: load, pick, clear, export and view. File dialogs and
 * messages are scripted, and files go to temporary folders.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/pictures/PictureActions.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/pictures/PictureViewer.h"
#include "tests/export/ExportFixtures.h"
#include "tests/support/WidgetTest.h"

namespace sd {
namespace {

using pictures::FileChoice;
using pictures::FileChoiceRequest;
using pictures::PictureBox;
using ui::Answer;

// Every file below `folder`, relative to it.
QStringList filesUnder(const QString& folder) {
  QStringList files;
  // Hidden files are listed too, so a file whose name begins with a dot cannot escape the counts
  // below.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  // The order in which a folder is read is not fixed; sorting makes the result repeatable.
  files.sort();
  return files;
}

// The path is the root, sp_picture, a folder named after the code, and a file with the code and a
// number of two digits. A slash at the end of the root is not doubled. Numbers run from 1 to 19; 0
// and 20 give an empty text, not a neighbouring picture.
TEST(PicturePathsTest, OrdinaryCodesKeepTheFolderLayout) {
  EXPECT_EQ(pictures::pictureFilePath("/srv/p/", "A100", 2), "/srv/p/sp_picture/A100/A100-02.jpg");
  EXPECT_EQ(pictures::pictureFilePath("/srv/p", "商品1", 19), "/srv/p/sp_picture/商品1/商品1-19.jpg");
  EXPECT_EQ(pictures::pictureName("A100", 2), "A100-02");
  EXPECT_EQ(pictures::pictureFilePath("/srv/p", "A100", 0), "");
  EXPECT_EQ(pictures::pictureFilePath("/srv/p", "A100", 20), "");
  EXPECT_EQ(pictures::pictureColumn(1), "t01");
  EXPECT_EQ(pictures::addressColumn(19), "wz19");
  EXPECT_EQ(pictures::pictureColumn(20), "");
}

TEST(PicturePathsTest, HostileCodesStayInsideThePictureFolders) {
  QTemporaryDir sandbox;
  // The root lies one level inside the sandbox, so a file that climbs out of it by one ".." is
  // still seen by filesUnder(). The folder does not exist yet; savePictureFile() has to make it.
  const QString root = sandbox.filePath("root");
  const QString store = root + "/sp_picture";
  // "a/b" and "a%2Fb" stand here together on purpose: a scheme that wrote the slash as %2F and
  // left the percent sign alone would give both the same name.
  const QStringList codes = {"../x", "a/b",         "..",      ".",    "a\\b", "..\\..\\x",
                             "/etc/passwd", "C:\\x", "a\nb",    "\t",   QString("x") + QChar(1),
                             "a%2Fb",       " ",     "a*?<>|\"", QString(QChar(0x202E)) + "gpj.exe",
                             "../../" + sandbox.path()};
  QSet<QString> names;
  for (const QString& code : codes) {
    const QString name = pictures::safeFileName(code);
    names.insert(name);
    EXPECT_FALSE(name.contains('/') || name.contains('\\')) << name.toStdString();
    EXPECT_NE(name, "..");
    EXPECT_NE(name, ".");
    for (QChar ch : name) EXPECT_GE(ch.unicode(), 0x20) << name.toStdString();

    const QString file = pictures::pictureFilePath(root, code, 1);
    ASSERT_FALSE(file.isEmpty()) << code.toStdString();
    // Going up twice, from the file to its own folder and from there to the store, shows that the
    // code added exactly one level. The cached file below lies directly in the work folder, so one
    // step is enough.
    EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).absolutePath(), QDir(store).absolutePath())
        << file.toStdString();
    EXPECT_EQ(QFileInfo(pictures::cachedPicturePath(code)).absolutePath(),
              QDir(pictures::pictureWorkFolder()).absolutePath());

    // The file is really written, so the counts after the loop rest on what is on disk and not on
    // the computed path alone.
    pictures::savePictureFile(test::solidImage(4, 4, Qt::red), root, code, 1);
    EXPECT_TRUE(QFile::exists(file));
  }
  // The set drops duplicates, so equal sizes mean that no two codes share a name.
  EXPECT_EQ(names.size(), codes.size()) << "different codes never share a file";
  // Nothing was written outside the picture store, and deleting stays inside.
  EXPECT_EQ(filesUnder(sandbox.path()).filter(QRegularExpression("^root/sp_picture/")).size(),
            codes.size());
  // As many files in the whole sandbox as in the store means that none lies elsewhere.
  EXPECT_EQ(filesUnder(sandbox.path()).size(), codes.size());
  for (const QString& code : codes) pictures::deletePictureFile(root, code, 1);
  // Only files are listed, so folders left behind by the deletion do not matter here.
  EXPECT_TRUE(filesUnder(sandbox.path()).isEmpty());
}

// Without a code there is no path. Saving must then throw, because the picture would be lost
// without notice, while deleting has nothing to do and stays quiet.
TEST(PicturePathsTest, EmptyCodeHasNoFile) {
  QTemporaryDir root;
  EXPECT_EQ(pictures::safeFileName(""), "");
  EXPECT_EQ(pictures::pictureFilePath(root.path(), "", 1), "");
  EXPECT_EQ(pictures::cachedPicturePath(""), "");
  EXPECT_THROW(pictures::savePictureFile(test::solidImage(4, 4, Qt::red), root.path(), "", 1),
               std::runtime_error);
  pictures::deletePictureFile(root.path(), "", 1);
  EXPECT_TRUE(filesUnder(root.path()).isEmpty());
}

// A picture is never enlarged, and halves are cut off. 400 x 100 in a box of 100 x 200 shrinks to
// a quarter, 100 x 25, and its top is (200 - 25) / 2 = 87. 300 x 200 in 100 x 100 becomes 100 x
// 66, with its top at (100 - 66) / 2 = 17.
TEST(FitPictureTest, SmallPicturesKeepTheirSizeLargeOnesShrinkInProportion) {
  struct Case {
    QSize picture, box;
    QRect drawn;
  };
  const Case cases[] = {
      {{50, 40}, {200, 100}, {75, 30, 50, 40}},      // fits: own size, centred
      {{200, 100}, {200, 100}, {0, 0, 200, 100}},    // exactly the box
      {{400, 100}, {100, 200}, {0, 87, 100, 25}},    // wide picture in a tall box
      {{100, 400}, {200, 100}, {87, 0, 25, 100}},    // tall picture in a wide box
      {{300, 200}, {100, 100}, {0, 17, 100, 66}},    // truncated height
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictures::fitPicture(c.picture, c.box), c.drawn) << c.picture.width();
  }
}

class PictureFilesTest : public test::WidgetTest {
 protected:
  QTemporaryDir dir;
  PictureBox box;
};

TEST_F(PictureFilesTest, SaveLoadAndDelete) {
  pictures::savePictureFile(test::solidImage(30, 20, Qt::blue), dir.path(), "A100", 2);
  const QString file = pictures::pictureFilePath(dir.path(), "A100", 2);
  ASSERT_TRUE(QFile::exists(file));

  EXPECT_TRUE(pictures::loadPictureFile(box, file));
  EXPECT_TRUE(box.hasPicture());
  EXPECT_EQ(box.picture().size(), QSize(30, 20));
  EXPECT_EQ(box.toolTip(), pictures::kClickForSharpPicture);
  EXPECT_EQ(box.statusText(), "");

  pictures::deletePictureFile(dir.path(), "A100", 2);
  EXPECT_FALSE(QFile::exists(file));
  // A missing file is a normal state: loading returns true and the box says that there is no
  // picture. A file that cannot be decoded, like broken.jpg below, returns false.
  EXPECT_TRUE(pictures::loadPictureFile(box, file));
  EXPECT_FALSE(box.hasPicture());
  EXPECT_EQ(box.toolTip(), "");
  EXPECT_EQ(box.statusText(), pictures::kNoPicture);

  QFile broken(dir.filePath("broken.jpg"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("no picture");
  broken.close();
  EXPECT_FALSE(pictures::loadPictureFile(box, broken.fileName()));
  EXPECT_FALSE(box.hasPicture());
}

TEST_F(PictureFilesTest, PickAcceptsJpegFilesOnly) {
  const QByteArray jpeg = test::jpegOf(test::solidImage(20, 20, Qt::red));
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // The chooser refers to this variable, so each new value changes what the next dialog answers.
  QString chosen;
  test::FileChooserScope chooser([&](const FileChoiceRequest&) {
    return std::optional<FileChoice>(FileChoice{chosen, 0});
  });

  // The bytes are a real JPEG; the name alone gets the file refused.
  chosen = write("a.png", jpeg);
  messages->expectInformation(QStringLiteral("请选择JPG或JPEG图!"));
  EXPECT_FALSE(pictures::pickPicture(box, 2));
  EXPECT_FALSE(box.hasPicture());

  chosen = write("b.JPEG", jpeg);
  EXPECT_TRUE(pictures::pickPicture(box, 2));
  EXPECT_TRUE(box.hasPicture());
  EXPECT_EQ(chooser.requests().first().title, "加载图片");
  EXPECT_EQ(chooser.requests().first().mode, FileChoiceRequest::Mode::Open);

  // In the database mode a file above 200 KB asks first.
  const QString question = QStringLiteral(
      "保存到数据库的图片超过了200KB,太大会变慢,建议图片控制在100KB以下,真的要添加吗?");
  box.clearPicture();
  // The limit is 200 x 1024 = 204800 bytes. Zero bytes after the end of the JPEG data bring the
  // file to the exact size without harming the picture. At 204800 no question comes; one byte more
  // in d.jpg brings it.
  chosen = write("c.jpg", jpeg + QByteArray(204800 - jpeg.size(), '\0'));
  EXPECT_TRUE(pictures::pickPicture(box, 0));
  box.clearPicture();
  chosen = write("d.jpg", jpeg + QByteArray(204801 - jpeg.size(), '\0'));
  messages->expectQuestion(question, Answer::No);
  EXPECT_FALSE(pictures::pickPicture(box, 0));
  EXPECT_FALSE(box.hasPicture());
  messages->expectQuestion(question, Answer::Yes);
  EXPECT_TRUE(pictures::pickPicture(box, 0));
  box.clearPicture();
  // The chosen file is still d.jpg, above the limit, but mode 1 does not store it in the database.
  EXPECT_TRUE(pictures::pickPicture(box, 1)) << "other modes never ask";
}

// An empty box gets a message in place of the question. A box with a picture loses it only after
// Yes.
TEST_F(PictureFilesTest, ClearAsksFirst) {
  messages->expectInformation(QStringLiteral("没有图片可以删除!"));
  EXPECT_FALSE(pictures::clearPicture(box));
  box.setPicture(test::solidImage(5, 5, Qt::red));
  messages->expectQuestion(QStringLiteral("真的要删除这张图吗?"), Answer::No);
  EXPECT_FALSE(pictures::clearPicture(box));
  EXPECT_TRUE(box.hasPicture());
  messages->expectQuestion(QStringLiteral("真的要删除这张图吗?"), Answer::Yes);
  EXPECT_TRUE(pictures::clearPicture(box));
  EXPECT_FALSE(box.hasPicture());
}

TEST_F(PictureFilesTest, ExportAddsTheExtensionAndAsksBeforeReplacing) {
  const QImage image = test::solidImage(8, 6, Qt::green);
  QString typed;
  test::FileChooserScope chooser([&](const FileChoiceRequest&) {
    return std::optional<FileChoice>(FileChoice{dir.filePath(typed), 0});
  });
  const QString done = QStringLiteral("图片导出成功!");
  // An ending .JPG is kept as typed. "shotjpg" has the letters but no dot, so it gets the
  // extension like "shot" does.
  for (const auto& [name, file] : {std::pair{"shot", "shot.jpg"}, std::pair{"shot2.JPG", "shot2.JPG"},
                                   std::pair{"shotjpg", "shotjpg.jpg"}}) {
    typed = name;
    messages->expectInformation(done);
    EXPECT_TRUE(pictures::exportPicture(image, "A100-01"));
    EXPECT_EQ(QImage(dir.filePath(file)).size(), QSize(8, 6)) << file;
  }
  EXPECT_EQ(chooser.requests().first().fileName, "A100-01");
  EXPECT_EQ(chooser.requests().first().title, "导出");

  // "shot" now leads to the existing shot.jpg, so the question has to look at the completed name.
  typed = "shot";
  const QDateTime before = QFileInfo(dir.filePath("shot.jpg")).lastModified();
  messages->expectQuestion(QStringLiteral("这张图片已经存在,要覆盖吗?"), Answer::No);
  // The picture offered is 3 x 3, so the size 8 x 6 read afterwards proves that the old file is
  // still there. The time of change also rules out a rewrite with the same content.
  EXPECT_FALSE(pictures::exportPicture(test::solidImage(3, 3, Qt::red), "A100-01"));
  EXPECT_EQ(messages->titles().last(), ui::kQuestionTitle);  // the overwrite question alone
  EXPECT_EQ(QImage(dir.filePath("shot.jpg")).size(), QSize(8, 6));
  EXPECT_EQ(QFileInfo(dir.filePath("shot.jpg")).lastModified(), before);

  typed = "missing/shot";
  messages->expectInformation(QStringLiteral("图片导出时发生错误!"));
  EXPECT_FALSE(pictures::exportPicture(image, "A100-01"));

  messages->expectInformation(QStringLiteral("没有图片可以导出!"));
  // A null image stands for an empty box.
  EXPECT_FALSE(pictures::exportPicture(QImage(), "A100-01"));
}

TEST_F(PictureFilesTest, ViewerShowsTheClickedPicture) {
  pictures::showPicture(box, "A100-01");
  EXPECT_EQ(pictures::pictureViewer(), nullptr) << "nothing for an empty box";

  box.setPicture(test::solidImage(64, 48, Qt::red));
  pictures::showPicture(box, "A100-01");
  // The guarded pointer turns null when the viewer is deleted, which the end of the test relies
  // on.
  QPointer<pictures::PictureViewer> viewer = pictures::pictureViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->objectName(), "Tsp_t008_frm");
  EXPECT_EQ(viewer->windowTitle(), "A100-01");
  EXPECT_EQ(viewer->picture(), box.picture());
  EXPECT_EQ(viewer->size(), QSize(64, 48));
  EXPECT_EQ(viewer->exportButton()->text(), "导出");
  EXPECT_TRUE(viewer->isVisible());

  box.setPicture(test::solidImage(32, 32, Qt::blue));
  pictures::showPicture(box, "A100-02");
  EXPECT_EQ(pictures::pictureViewer(), viewer.data()) << "one viewer, reused";
  EXPECT_EQ(viewer->windowTitle(), "A100-02");

  // Escape on the export button closes and frees it.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to the button because that is where the focus may be; the viewer must close from
  // there too. sendEvent() delivers at once and does not take ownership, so the event can live on
  // the stack.
  QCoreApplication::sendEvent(viewer->exportButton(), &escape);
  // waitFor() processes events, which gives a deferred deletion the chance to run. After it
  // pictureViewer() must be null again and not point to the freed window.
  EXPECT_TRUE(test::waitFor([&] { return viewer.isNull(); }, 2000));
  EXPECT_EQ(pictures::pictureViewer(), nullptr);
}

}  // namespace
}  // namespace sd
