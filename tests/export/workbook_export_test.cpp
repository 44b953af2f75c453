/*
 * Exports grids to an xlsx file with exportGridToExcel and inspects the workbook that results:
 * cell types, styles, footers, column widths, row heights and embedded pictures. Since the export
 * reports its outcome in a message, a test queues the expected message first, then exports, then
 * reads the file back through the helpers of the fixtures. The failure tests check what is left on
 * disk as well. The picture tests extend the same fixture with a picture folder, and the system
 * settings changed on the way are put back in TearDown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardItem>
#include <QTemporaryDir>
#include <set>

#include "core/data/FieldRoles.h"
#include "core/export/WorkbookExport.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/session/SystemSettings.h"
#include "tests/export/ExportFixtures.h"
#include "tests/support/WidgetTest.h"

namespace sd {
namespace {

using exporting::GridSource;

const QString kWorkbookDone = QStringLiteral("数据导出成功!");

// A picture within 120 points on both sides keeps its size and is not enlarged. Otherwise the
// longer side becomes 120 and the other shrinks in proportion, with the fraction cut off: for 225
// x 112, 112 * 120 / 225 = 59.7 gives 59.
TEST(WorkbookPictureSizeTest, FitsIn120Points) {
  struct Case {
    QSize in, out;
  };
  const Case cases[] = {
      {{100, 100}, {100, 100}}, {{120, 120}, {120, 120}}, {{120, 40}, {120, 40}},
      {{121, 121}, {120, 120}}, {{240, 120}, {120, 60}},  {{225, 112}, {120, 59}},
      {{100, 300}, {40, 120}},  {{130, 200}, {78, 120}},
  };
  for (const Case& c : cases) EXPECT_EQ(exporting::workbookPictureSize(c.in), c.out) << c.in.width();
}

class WorkbookExportTest : public test::WidgetTest {
 protected:
  void SetUp() override {
    // The column list stays empty, so the six model columns become A to F, and the footers of
    // model columns 0 and 2 land in A and C.
    model = test::goodsModel();
    grid.model = model.get();
    grid.footers = {{0, {QStringLiteral("记录数"), QStringLiteral("合计")}},
                    {2, {QStringLiteral("2"), QStringLiteral("1012.5")}}};
    path = dir.filePath("book.xlsx");
  }
  // The settings are shared by the whole process. Without this reset a test's amount format or
  // picture mode would carry over into the tests that run after it.
  void TearDown() override { session::sysSettings() = session::defaultSystemSettings(); }

  // Names of files whose name contains ".part", hidden ones included. Tests expect none once an
  // export has ended, whether it was finished, stopped or failed.
  QStringList leftovers() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part");
  }

  QTemporaryDir dir;
  std::unique_ptr<QStandardItemModel> model;
  GridSource grid;
  QString path;
};

TEST_F(WorkbookExportTest, TitlesCellsFootersAndWidths) {
  messages->expectInformation(kWorkbookDone);
  ASSERT_TRUE(exporting::exportGridToExcel(grid, false, path));
  const test::Sheet sheet = test::readSheet(path);

  EXPECT_TRUE(sheet.frozenBelowFirstRow);
  EXPECT_EQ(sheet.text("A1"), "商品编号");
  EXPECT_EQ(sheet.text("C1"), "数量入库") << "the bar of a two-level caption goes";
  EXPECT_NE(sheet.cells["A1"].style, 0) << "titles are bold";
  EXPECT_TRUE(test::zipEntry(path, "xl/styles.xml").contains("<b/>"));

  // A text column keeps a code that looks like a number as text.
  EXPECT_EQ(sheet.cells["A2"].type, "s");
  EXPECT_EQ(sheet.text("A2"), "00123");
  EXPECT_EQ(sheet.text("B3"), "六角螺母,大");
  EXPECT_EQ(sheet.text("F2"), "He said \"hi\", ok");
  // Numbers are numbers; a NULL leaves the cell empty.
  EXPECT_NE(sheet.cells["C2"].type, "s");
  EXPECT_EQ(sheet.text("C2"), "12.5");
  EXPECT_EQ(sheet.text("C3"), "1000");
  EXPECT_EQ(sheet.text("D2"), "3.2");
  EXPECT_FALSE(sheet.has("D3"));
  // Dates are day numbers shown as yyyy-mm-dd.
  EXPECT_EQ(sheet.text("E2"), "45356");
  EXPECT_NE(sheet.cells["E2"].style, 0);
  EXPECT_TRUE(test::zipEntry(path, "xl/styles.xml").contains("formatCode=\"yyyy-mm-dd\""));

  // Footers under the last row; the captions are centred.
  EXPECT_EQ(sheet.text("A4"), "记录数");
  EXPECT_EQ(sheet.text("A5"), "合计");
  EXPECT_NE(sheet.cells["A4"].style, 0);
  EXPECT_EQ(sheet.text("C4"), "2");
  // The footer arrives as a text in the grid source but must be stored as a number.
  EXPECT_NE(sheet.cells["C5"].type, "s");
  EXPECT_EQ(sheet.text("C5"), "1012.5");
  EXPECT_FALSE(sheet.has("A6"));

  // Widths: the longest title or text + 2 (a Chinese character counts 2).
  EXPECT_EQ(int(sheet.columnWidths[1]), 10);  // 商品编号: 8 + 2
  // The five Chinese characters count 10 and the comma 1. The casts to int drop any fraction of
  // the stored width.
  EXPECT_EQ(int(sheet.columnWidths[2]), 13);  // 六角螺母,大: 11 + 2
  EXPECT_EQ(int(sheet.columnWidths[3]), 10);  // 数量入库 and short numbers
  EXPECT_EQ(int(sheet.columnWidths[6]), 21);  // <b>&amp;</b> {x}\ 1: 19 + 2
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(WorkbookExportTest, VisibleColumnsInDisplayOrderAndWidthLimits) {
  auto wide = test::codesModel({QString(60, 'x'), "a"});
  GridSource one{wide.get(), {}, {}};
  messages->expectInformation(kWorkbookDone);
  ASSERT_TRUE(exporting::exportGridToExcel(one, false, path));
  // 60 characters plus 2 would give 62, so the width is held at its upper limit of 40.
  EXPECT_EQ(int(test::readSheet(path).columnWidths[1]), 40);

  // Model column 5 moves to A and column 2 to B, and the footer follows its column: the total now
  // stands in B5, below the title, two rows and the count. The caption of column 0 has no place,
  // as that column is not exported.
  grid.columns = {5, 2};
  messages->expectInformation(kWorkbookDone);
  ASSERT_TRUE(exporting::exportGridToExcel(grid, false, path));
  const test::Sheet sheet = test::readSheet(path);
  EXPECT_EQ(sheet.text("A1"), "备注");
  EXPECT_EQ(sheet.text("B1"), "数量入库");
  EXPECT_EQ(sheet.text("B2"), "12.5");
  EXPECT_FALSE(sheet.has("C1"));
  EXPECT_EQ(sheet.text("B5"), "1012.5");
}

// The number format a cell is shown in: its style's numFmt in styles.xml,
// empty for the general format.
QString cellNumberFormat(const QString& path, const test::SheetCell& cell) {
  const QString styles = QString::fromUtf8(test::zipEntry(path, "xl/styles.xml"));
  // A cell's style is a zero-based position among the xf entries of cellXfs. The search starts
  // there because cellStyleXfs, which comes earlier in the file, has xf entries too and would
  // shift the count.
  const qsizetype xfs = styles.indexOf(QStringLiteral("<cellXfs"));
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("<xf [^>]*numFmtId=\"(\\d+)\"")).globalMatch(styles, xfs);
  QString id;
  for (int k = 0; it.hasNext(); ++k) {
    const QRegularExpressionMatch m = it.next();
    if (k == cell.style) id = m.captured(1);
  }
  if (id.isEmpty() || id == QStringLiteral("0")) return {};
  // The workbook's built-in formats are named by their number alone.
  if (id == QStringLiteral("1")) return QStringLiteral("0");
  if (id == QStringLiteral("2")) return QStringLiteral("0.00");
  const QRegularExpressionMatch code =
      QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id)).match(styles);
  // A number without a definition in the file is returned by its id, so that a failed comparison
  // shows which format the cell had.
  return code.hasMatch() ? code.captured(1) : QStringLiteral("built-in ") + id;
}

// Amounts, prices and quantities show every decimal their setting allows,
// as the grid's fixed formats do: 7576761.7 reads 7576761.70 beside
// 123456789.12, and so do their totals; the count and the other numbers
// keep the general format, and the footers' captions are centred.
TEST_F(WorkbookExportTest, AmountsCarryTheFormatOfTheAmountDecimals) {
  struct Case {
    const char* name;
    QString amountFormat;
    QString expected;
  } cases[] = {
      {"two decimals", QStringLiteral("0.##"), QStringLiteral("0.00")},
      {"four decimals", QStringLiteral("0.####"), QStringLiteral("0.0000")},
      {"none", QStringLiteral("0"), QStringLiteral("0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting and the column's display format are given the same value. The optional decimals
    // of the setting, such as 0.##, must become fixed ones, 0.00, in the workbook.
    session::sysSettings().amountFormat = c.amountFormat;
    QStandardItemModel amounts(0, 3);
    const QStringList fields{QStringLiteral("spbh"), QStringLiteral("je"), QStringLiteral("zk")};
    const QStringList captions{QStringLiteral("商品编号"), QStringLiteral("金额"), QStringLiteral("折扣")};
    for (int k = 0; k < 3; ++k) {
      amounts.setHeaderData(k, Qt::Horizontal, captions[k], Qt::DisplayRole);
      amounts.setHeaderData(k, Qt::Horizontal, fields[k], data::kFieldNameRole);
    }
    amounts.setHeaderData(1, Qt::Horizontal, c.amountFormat, data::kDisplayFormatRole);
    amounts.setHeaderData(2, Qt::Horizontal, session::sysSettings().commonFormat, data::kDisplayFormatRole);
    // The display text and the raw value are set separately, as in a real grid. The new item
    // passes to the model with appendRow, which then owns it.
    const auto item = [](const QString& text, const QVariant& value) {
      auto* i = new QStandardItem(text);
      i->setData(value, data::kRawValueRole);
      return i;
    };
    amounts.appendRow({item(QStringLiteral("SP-20261201-849"), QStringLiteral("SP-20261201-849")),
                       item(QStringLiteral("7576761.7"), 7576761.7), item(QStringLiteral("0.95"), 0.95)});
    amounts.appendRow({item(QStringLiteral("SP-20261202-842"), QStringLiteral("SP-20261202-842")),
                       item(QStringLiteral("123456789.12"), 123456789.12), item(QStringLiteral("1"), 1.0)});
    // The total is the sum of the two amounts, 7576761.7 + 123456789.12 = 131033550.82. The count
    // sits in the same column and yet must not take the amount format.
    GridSource source{&amounts, {}, {{0, {QStringLiteral("记录数"), QStringLiteral("合计")}},
                                     {1, {QStringLiteral("2"), QStringLiteral("131033550.82")}}}};
    messages->expectInformation(kWorkbookDone);
    ASSERT_TRUE(exporting::exportGridToExcel(source, false, path));
    const test::Sheet sheet = test::readSheet(path);
    EXPECT_NE(sheet.cells["B2"].type, "s");
    // The format changes only how the number is shown. Even in the case without decimals the
    // stored value keeps its .7.
    EXPECT_EQ(sheet.text("B2"), "7576761.7");
    EXPECT_EQ(cellNumberFormat(path, sheet.cells["B2"]), c.expected);
    EXPECT_EQ(cellNumberFormat(path, sheet.cells["B3"]), c.expected);
    EXPECT_EQ(cellNumberFormat(path, sheet.cells["B5"]), c.expected) << "the total";
    EXPECT_EQ(cellNumberFormat(path, sheet.cells["B4"]), QString()) << "the count";
    EXPECT_EQ(cellNumberFormat(path, sheet.cells["C2"]), QString()) << "a discount";
    EXPECT_TRUE(test::zipEntry(path, "xl/styles.xml").contains("<alignment horizontal=\"center\"/>"));
    EXPECT_NE(sheet.cells["A4"].style, sheet.cells["A2"].style) << "the caption is centred, not a code";
  }
}

TEST_F(WorkbookExportTest, EmptyGridWritesTitlesAndFooters) {
  // With the rows gone, the footers move up to directly below the titles, into rows 2 and 3.
  model->removeRows(0, model->rowCount());
  messages->expectInformation(kWorkbookDone);
  ASSERT_TRUE(exporting::exportGridToExcel(grid, false, path));
  const test::Sheet sheet = test::readSheet(path);
  EXPECT_EQ(sheet.text("A1"), "商品编号");
  EXPECT_EQ(sheet.text("A2"), "记录数");
  EXPECT_EQ(sheet.text("C3"), "1012.5");
}

TEST_F(WorkbookExportTest, StoppedExportKeepsTheOldFile) {
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  QList<QPair<int, int>> calls;
  // The callback's return value decides whether the export goes on. It is true after the first
  // step and false after the second, so a third call must not follow.
  const bool written = exporting::exportGridToExcel(grid, false, path, [&](int done, int total) {
    calls.append({done, total});
    return done < 2;
  });
  // Stopping gives false, as a failure does, but no message is queued for it here.
  EXPECT_FALSE(written);
  EXPECT_EQ(calls, (QList<QPair<int, int>>{{1, 3}, {2, 3}}));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(WorkbookExportTest, UnsavableFileIsReported) {
  // The text has two lines: the general advice and, after the line break, the reason for this
  // failure. Unlike writeTextExport, this function lets no exception out but reports and returns
  // false.
  messages->expectInformation(
      QStringLiteral("导出数据时出现错误,请确认文件没有被其它程序打开!\n保存的文件夹不存在"));
  EXPECT_FALSE(exporting::exportGridToExcel(grid, false, dir.filePath("missing/book.xlsx")));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/book.xlsx")));
}

class WorkbookPicturesTest : public WorkbookExportTest {
 protected:
  void SetUp() override {
    // The base part must come first, as it builds the model, the grid and the path. Its inherited
    // TearDown also undoes the two settings made below.
    WorkbookExportTest::SetUp();
    session::sysSettings().pictureMode = 2;
    session::sysSettings().pictureRootFolder = root.path() + "/";
  }
  QTemporaryDir root;
};

TEST_F(WorkbookPicturesTest, OnePictureARowSizedToTheRow) {
  auto codes = test::codesModel({"A100", "B200", "C300"});
  GridSource goods{codes.get(), {}, {}};
  // 134 px = 100 points: kept, row 101 high. 300 x 150 px = 225 x 112 points:
  // 120 x 59, row 60 high. C300 has no picture.
  pictures::savePictureFile(test::solidImage(134, 134, Qt::red), root.path(), "A100", 1);
  pictures::savePictureFile(test::solidImage(300, 150, Qt::blue), root.path(), "B200", 1);
  // A second picture of the same code. Only number 1 may be exported, so no image of this size is
  // expected among the media below.
  pictures::savePictureFile(test::solidImage(50, 50, Qt::green), root.path(), "B200", 2);
  // A stale file of an earlier export is thrown away with the work folder.
  QDir().mkpath(pictures::pictureWorkFolder());
  QFile stale(pictures::cachedPicturePath("C300"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write(test::jpegOf(test::solidImage(10, 10, Qt::black)));
  stale.close();

  messages->expectInformation(kWorkbookDone);
  ASSERT_TRUE(exporting::exportGridToExcel(goods, true, path));
  const test::Sheet sheet = test::readSheet(path);
  EXPECT_EQ(sheet.text("B1"), "默认图");
  // The row is one point higher than its picture: 100 + 1 here and 59 + 1 in the next row. Row 4
  // belongs to C300 and keeps the default height.
  EXPECT_EQ(sheet.rowHeights.value(2), 101);
  EXPECT_EQ(sheet.rowHeights.value(3), 60);
  EXPECT_FALSE(sheet.rowHeights.contains(4));

  const QStringList media = test::zipEntries(path).filter("xl/media/");
  ASSERT_EQ(media.size(), 2);
  const QString drawing = QString::fromUtf8(test::zipEntry(path, "xl/drawings/drawing1.xml"));
  EXPECT_EQ(drawing.count("<xdr:pic>"), 2);
  // Anchors count from zero, so column 1 and row 1 mean cell B2, the picture column beside the
  // code in the first data row.
  EXPECT_TRUE(drawing.contains("<xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"))
      << drawing.toStdString();
  // Collected in a set, so the order of the media entries does not matter. The sizes are the
  // points turned into pixels at 96 per inch and rounded: 100 gives 133, 120 gives 160 and 59
  // gives 79.
  std::set<std::pair<int, int>> sizes;
  for (const QString& entry : media) {
    const QImage image = QImage::fromData(test::zipEntry(path, entry));
    sizes.insert({image.width(), image.height()});
  }
  EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{133, 133}, {160, 79}}));

  // The work folder is emptied before the export and filled during it: the two pictures just
  // exported remain, while the stale one is gone.
  EXPECT_TRUE(QFile::exists(pictures::cachedPicturePath("A100")));
  EXPECT_TRUE(QFile::exists(pictures::cachedPicturePath("B200")));
  EXPECT_FALSE(QFile::exists(pictures::cachedPicturePath("C300")));
}

TEST_F(WorkbookPicturesTest, PictureFailuresEndWithoutAFile) {
  auto noCode = test::codesModel({""});
  GridSource emptyCode{noCode.get(), {}, {}};
  // The code is empty, so nothing stands between 为 and 的 in the message.
  messages->expectInformation(QStringLiteral("处理商品编号为的图片时出现错误!"));
  EXPECT_FALSE(exporting::exportGridToExcel(emptyCode, true, path));
  EXPECT_FALSE(QFile::exists(path));

  const QString folder = pictures::goodsPictureFolder(root.path(), "B200");
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile broken(pictures::pictureFilePath(root.path(), "B200", 1));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The file exists under the right name but cannot be decoded. That is an error, unlike a missing
  // picture: A100 has none and is passed over, so the message names B200.
  broken.write("not a picture");
  broken.close();
  auto codes = test::codesModel({"A100", "B200"});
  GridSource goods{codes.get(), {}, {}};
  messages->expectInformation(QStringLiteral("处理商品编号为B200的数据时出现错误!"));
  EXPECT_FALSE(exporting::exportGridToExcel(goods, true, path));
  // One bad picture ends the whole export, and the row already handled does not leave a partial
  // workbook behind.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(leftovers().isEmpty());
}

}  // namespace
}  // namespace sd
