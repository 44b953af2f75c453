/*
 * Follows a goods grid on its way to an exported file: the question about pictures, the file
 * choice, the extension, the overwrite question, the writing and the closing message. A scripted
 * chooser and scripted messages stand in for the dialogs, so each test sets up its answers before
 * it calls exportGrid(). The files go to a temporary folder that is removed with the fixture.
 * exportGrid() is expected to return true just in the runs that write a file.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "core/export/GridExport.h"
#include "tests/export/ExportFixtures.h"
#include "tests/support/WidgetTest.h"

namespace sd {
namespace {

using pictures::FileChoice;
using pictures::FileChoiceRequest;
using ui::Answer;
using ui::MessageKind;

const QString kGridDone = QStringLiteral("数据导出成功!");
const QString kOverwrite = QStringLiteral("这个文件名已经存在,要覆盖吗?");

// The filter index picks the extension: 0 xlsx, 1 txt, 2 htm, 3 csv, 4 rtf. A typed ending is
// kept, in its own case, when it already fits the filter; filter 2 also takes html. Otherwise the
// extension is added and nothing is cut off, so "book.xls" becomes "book.xls.xlsx". The dot counts
// too, which is why "listrtf" becomes "listrtf.rtf".
TEST(ExportFileNameTest, ExtensionOfTheChosenEntry) {
  struct Case {
    const char* typed;
    int filter;
    const char* written;
  };
  const Case cases[] = {
      {"book", 0, "book.xlsx"},       {"book.XLSX", 0, "book.XLSX"},
      {"book.xls", 0, "book.xls.xlsx"}, {"list", 1, "list.txt"},
      {"list.TXT", 1, "list.TXT"},     {"list", 2, "list.htm"},
      {"list.html", 2, "list.html"},   {"list.HTM", 2, "list.HTM"},
      {"list.txt", 2, "list.txt.htm"}, {"list", 3, "list.csv"},
      {"a.csv.txt", 3, "a.csv.txt.csv"}, {"list", 4, "list.rtf"},
      {"listrtf", 4, "listrtf.rtf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exporting::exportFileName(c.typed, c.filter), c.written) << c.typed;
  }
}

class GridExportTest : public test::WidgetTest {
 protected:
  void SetUp() override {
    model = test::goodsModel();
    // The fixture keeps ownership of the model, so the model has to live as long as the grid is
    // exported from.
    grid.model = model.get();
  }

  // A file choice that types `name` in `dir` and picks filter `filter`.
  auto typed(const QString& name, int filter) {
    const QString path = dir.filePath(name);
    // Path and filter are captured by value because the returned function outlives this call.
    return [path, filter](const FileChoiceRequest&) {
      return std::optional<FileChoice>(FileChoice{path, filter});
    };
  }

  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  std::unique_ptr<QStandardItemModel> model;
  exporting::GridSource grid;
};

TEST_F(GridExportTest, OffersEveryFormatWithTheDatedName) {
  test::FileChooserScope chooser(typed("list", 3));
  messages->expectInformation(kGridDone);
  EXPECT_TRUE(exporting::exportGrid(grid, false, QStringLiteral("商品列表")));

  ASSERT_EQ(chooser.requests().size(), 1);
  const FileChoiceRequest& request = chooser.requests().first();
  EXPECT_EQ(request.title, "导出");
  EXPECT_EQ(request.mode, FileChoiceRequest::Mode::Save);
  EXPECT_EQ(request.fileName, "商品列表" + QDate::currentDate().toString("yyyyMMdd"));
  EXPECT_EQ(request.filters, exporting::exportFilters());
  EXPECT_EQ(request.filters.first(), "Microsoft Excel(*.xlsx)");
  EXPECT_EQ(request.filters.size(), 5);
  // Filter 3 turned "list" into "list.csv". The goods name holds a comma, so it has to come out in
  // quotes to stay one field.
  EXPECT_TRUE(contents(dir.filePath("list.csv")).contains("\"六角螺母,大\""));
  EXPECT_EQ(messages->titles(), QStringList{"信息框"});
}

TEST_F(GridExportTest, WebPageKeepsATypedHtmlName) {
  test::FileChooserScope chooser(typed("list.html", 2));
  messages->expectInformation(kGridDone);
  EXPECT_TRUE(exporting::exportGrid(grid, false, "list"));
  EXPECT_TRUE(contents(dir.filePath("list.html")).contains("<table"));
  EXPECT_FALSE(QFile::exists(dir.filePath("list.html.htm")));
}

TEST_F(GridExportTest, CancelledChoiceDoesNothing) {
  test::FileChooserScope chooser([](const FileChoiceRequest&) { return std::nullopt; });
  EXPECT_FALSE(exporting::exportGrid(grid, false, "list"));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(GridExportTest, ExistingFileIsReplacedOnlyAfterYes) {
  const QString path = dir.filePath("list.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("old");
  file.close();
  // The operator types "list", yet the file on disk is "list.txt": the check for an existing file
  // has to use the name after the extension was added.
  test::FileChooserScope chooser(typed("list", 1));

  messages->expectQuestion(kOverwrite, Answer::No);
  EXPECT_FALSE(exporting::exportGrid(grid, false, "list"));
  EXPECT_EQ(contents(path), "old");

  messages->expectQuestion(kOverwrite, Answer::Yes);
  messages->expectInformation(kGridDone);
  EXPECT_TRUE(exporting::exportGrid(grid, false, "list"));
  EXPECT_TRUE(contents(path).contains("螺丝钉"));
  // The titles add up over both calls: one question from the refused run, then a question and the
  // closing message from the second.
  EXPECT_EQ(messages->titles(), (QStringList{"确认框", "确认框", "信息框"}));
}

// The typed name leads into a folder that does not exist, so the choice succeeds and the export
// itself has to fail.
TEST_F(GridExportTest, WriteFailureIsReported) {
  test::FileChooserScope chooser(typed("missing/list", 4));
  // The message says what failed.
  messages->expectInformation(QStringLiteral("数据导出时发生错误!\n保存的文件夹不存在"));
  EXPECT_FALSE(exporting::exportGrid(grid, false, "list"));
}

// The 2 in the question is the number of rows in goodsModel(). After No the file chooser is not
// even opened. After Yes it opens, and the cancelled choice makes the second call return false as
// well.
TEST_F(GridExportTest, PicturesAskFirstAndOfferOnlyTheWorkbook) {
  const QString question =
      QStringLiteral("您将导出带有图片的2笔数据,可能需要的时间较长,真的要导出吗?");
  test::FileChooserScope chooser([](const FileChoiceRequest&) { return std::nullopt; });

  messages->expectQuestion(question, Answer::No);
  EXPECT_FALSE(exporting::exportGrid(grid, true, "list"));
  EXPECT_TRUE(chooser.requests().isEmpty());

  messages->expectQuestion(question, Answer::Yes);
  EXPECT_FALSE(exporting::exportGrid(grid, true, "list"));
  ASSERT_EQ(chooser.requests().size(), 1);
  EXPECT_EQ(chooser.requests().first().filters, QStringList{"Microsoft Excel(*.xlsx)"});
  // The question about pictures carries the title 信息框, unlike the overwrite question with its 确认框.
  EXPECT_EQ(messages->titles(), (QStringList{"信息框", "信息框"}));
}

}  // namespace
}  // namespace sd
