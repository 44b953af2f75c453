#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/dictionary/WorkbookReader.h"
#include "core/dictionary/WorkbookTemplate.h"
#include "tests/admin/xls_fixture.h"

namespace sd::dictionary {
namespace {

class WorkbookReaderTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }

  // A workbook whose first sheet ("人员") has texts, numbers, a rich text, a
  // boolean, blank and padded cells; a second sheet that must not be read.
  // In constant-memory mode the texts are written inline instead of shared.
  QString writeSample(const QString& name, bool inlineStrings) const {
    const QString file = path(name);
    lxw_workbook_options options = {};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet* first = workbook_add_worksheet(book, "人员");
    lxw_worksheet* second = workbook_add_worksheet(book, "其它");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_write_string(first, 0, 0, "人员编号", nullptr);
    worksheet_write_string(first, 0, 1, "  人员姓名 ", nullptr);
    worksheet_write_string(first, 0, 3, "备注", nullptr);  // column C stays empty
    worksheet_write_number(first, 1, 0, 12, nullptr);
    worksheet_write_string(first, 1, 1, "张三", nullptr);
    worksheet_write_number(first, 1, 3, 3.25, nullptr);
    worksheet_write_number(first, 2, 0, 1234567890123.0, nullptr);
    lxw_rich_string_tuple part1 = {nullptr, const_cast<char*>("李")};
    lxw_rich_string_tuple part2 = {bold, const_cast<char*>("四")};
    lxw_rich_string_tuple* parts[] = {&part1, &part2, nullptr};
    worksheet_write_rich_string(first, 2, 1, parts, nullptr);
    worksheet_write_boolean(first, 2, 3, 1, nullptr);
    worksheet_write_number(first, 4, 0, -0.5, nullptr);  // row 4 stays empty
    worksheet_write_blank(first, 6, 6, bold);            // a formatted blank is no content
    worksheet_write_string(second, 9, 9, "不读", nullptr);
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return file;
  }
};

TEST_F(WorkbookReaderTest, ReadsTheFirstSheetWithSharedAndInlineTexts) {
  for (bool inlineStrings : {false, true}) {
    SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
    QString error;
    const std::optional<WorkbookSheet> sheet =
        readFirstWorksheet(writeSample(inlineStrings ? "inline.xlsx" : "shared.xlsx", inlineStrings), &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->rowCount(), 5);
    EXPECT_EQ(sheet->columnCount(), 4);
    const QStringList expected[] = {
        {"人员编号", "人员姓名", "", "备注"},
        {"12", "张三", "", "3.25"},
        {"1234567890123", "李四", "", "TRUE"},
        {"", "", "", ""},
        {"-0.5", "", "", ""},
    };
    for (int r = 1; r <= 5; ++r) {
      for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(sheet->cell(r, c), expected[r - 1].at(c - 1)) << "row " << r << " column " << c;
      }
    }
    EXPECT_EQ(sheet->cell(10, 10), QString());
  }
}

TEST_F(WorkbookReaderTest, NumbersReadAsTheSheetShowsThem) {
  EXPECT_EQ(workbookNumberText(5.0), "5");
  EXPECT_EQ(workbookNumberText(-0.0), "0");
  EXPECT_EQ(workbookNumberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(workbookNumberText(1e20), "1e+20");
}

TEST_F(WorkbookReaderTest, TemplateHoldsTheCaptionsInRowOne) {
  const QString file = path("人员信息.xlsx");
  ASSERT_TRUE(writeImportTemplate(file, {"人员编号", "人员姓名", "所在部门"}));
  const std::optional<WorkbookSheet> sheet = readFirstWorksheet(file);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->rowCount(), 1);
  EXPECT_EQ(sheet->columnCount(), 3);
  EXPECT_EQ(sheet->cell(1, 3), "所在部门");
}

TEST_F(WorkbookReaderTest, ReadsTheBinaryFormat) {
  const QString file = path("people.xls");
  ASSERT_TRUE(test::writeXlsFixture(file, {{test::xlsText("人员编号"), test::xlsText("人员姓名")},
                                           {test::xlsNumber(7), test::xlsText(" 王五 ")},
                                           {},
                                           {test::xlsNumber(2.5), test::xlsBlank()}}));
  QString error;
  const std::optional<WorkbookSheet> sheet = readFirstWorksheet(file, &error);
  ASSERT_TRUE(sheet) << error.toStdString();
  EXPECT_EQ(sheet->rowCount(), 4);
  EXPECT_EQ(sheet->columnCount(), 2);
  EXPECT_EQ(sheet->cell(1, 2), "人员姓名");
  EXPECT_EQ(sheet->cell(2, 1), "7");
  EXPECT_EQ(sheet->cell(2, 2), "王五");
  EXPECT_EQ(sheet->cell(4, 1), "2.5");
}

TEST_F(WorkbookReaderTest, UnreadableFilesGiveAnErrorText) {
  QFile text(path("notes.xlsx"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just some text, no workbook");
  text.close();
  QFile::copy(text.fileName(), path("notes.xls"));

  // A zip archive cut short, and a compound-file signature followed by rubbish.
  QFile whole(writeSample("whole.xlsx", false));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QFile cut(path("cut.xlsx"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(whole.read(200));
  cut.close();
  QFile fake(path("fake.xls"));
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  fake.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x'));
  fake.close();

  const struct {
    QString file;
    QString error;
  } cases[] = {
      {path("missing.xlsx"), kWorkbookMissing},
      {dir.path(), kWorkbookMissing},
      {path("notes.xlsx"), kNotAWorkbook},
      {path("notes.xls"), kNotAWorkbook},
      {path("cut.xlsx"), kWorkbookUnreadable},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(readFirstWorksheet(c.file, &error)) << c.file.toStdString();
    EXPECT_EQ(error, c.error) << c.file.toStdString();
  }
  // The binary reader on its own refuses what is not its format.
  for (const QString& file : {path("notes.xls"), path("fake.xls"), path("whole.xlsx")}) {
    QString error;
    EXPECT_FALSE(readXlsFirstWorksheet(file, &error)) << file.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
}  // namespace sd::dictionary
