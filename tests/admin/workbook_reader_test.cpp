/*
 * Reads the first sheet of spreadsheet files, zipped XML and binary alike, both as a whole table
 * and row by row, and checks the texts, sizes and error texts that come back. Ordinary input is
 * written by libxlsxwriter or the binary fixture writer, while unusual input is hand-written XML
 * that the zip helper packs part by part. The callables that supply those parts keep their own
 * position and give their content once, so a list of parts serves for one archive only. Several
 * tests also bound the time taken, and some the growth of resident memory, because oversized
 * content has to be refused early and not merely in the end.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include "core/dictionary/WorkbookReader.h"
#include "core/dictionary/WorkbookTemplate.h"
#include "tests/admin/xls_fixture.h"

namespace sd::dictionary {
namespace {

// Writes a zip archive part by part; each part's bytes come in pieces from
// `next` until it gives an empty piece, so that a part may be far larger than
// the memory the test takes.
bool writeZip(const QString& file, const QList<std::pair<QString, std::function<QByteArray()>>>& parts) {
  zipFile zip = zipOpen(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  // After a failure the loop still visits the remaining parts, but ok short-circuits each zip
  // call, so nothing more is written; next() is then called just once per part, by the loop's
  // initialiser.
  for (const auto& [name, next] : parts) {
    zip_fileinfo info = {};
    ok = ok && zipOpenNewFileInZip(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_BEST_SPEED) == ZIP_OK;
    // An empty piece ends the part, so a generator must not give one in the middle of its content.
    for (QByteArray piece = next(); ok && !piece.isEmpty(); piece = next()) {
      ok = zipWriteInFileInZip(zip, piece.constData(), unsigned(piece.size())) == ZIP_OK;
    }
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands before ok so that it runs, and releases the handle, even when a part has
  // failed.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Gives the bytes at the first call and an empty piece from then on. The flag lives inside the
// callable: a copy taken before the first call starts afresh, a copy taken afterwards is already
// used up.
std::function<QByteArray()> once(const QByteArray& bytes) {
  return [bytes, given = false]() mutable {
    if (given) return QByteArray();
    given = true;
    return bytes;
  };
}

// The parts of the smallest workbook: its first sheet's part comes from `sheet`.
QList<std::pair<QString, std::function<QByteArray()>>> workbookParts(std::function<QByteArray()> sheet) {
  // The parts form a chain: the package relationships lead to xl/workbook.xml, whose sheet entry
  // carries rId1, and the workbook's own relationships resolve that id to worksheets/sheet1.xml,
  // relative to xl/. Changing an id or a path in one place breaks the chain unless its counterpart
  // changes too.
  return {
      {"_rels/.rels", once("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")},
      {"xl/workbook.xml", once("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                               "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")},
      {"xl/_rels/workbook.xml.rels",
       once("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
            "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>")},
      {"xl/worksheets/sheet1.xml", std::move(sheet)},
  };
}

// `head`, then `piece` `count` times, then `tail`, one after the other.
std::function<QByteArray()> repeated(const QByteArray& head, const QByteArray& piece, qint64 count,
                                     const QByteArray& tail) {
  // The counter starts at -1 and is raised before use, so call 0 gives the head, calls 1 to count
  // the piece, and call count + 1 the tail. With a count of 8 that makes ten pieces, then empty
  // ones. The head must not be empty, or writeZip would end the part right there.
  return [=, given = qint64(-1)]() mutable {
    ++given;
    if (given == 0) return head;
    if (given <= count) return piece;
    return given == count + 1 ? tail : QByteArray();
  };
}

// The argument has to consist of whole rows. The main namespace is declared here, whereas the
// sheets other tests spell out by hand have none, so the reader meets both forms.
QByteArray sheetXml(const QByteArray& sheetData) {
  return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
         "</sheetData></worksheet>";
}

// A value of /proc/self/status in kB ("VmRSS:"), -1 when there is none.
qint64 processStatusKb(const QByteArray& key) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // A line such as "VmRSS:   51200 kB" loses its key, then its padding, and is split at the
    // blank, leaving 51200.
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
  }
  return -1;
}

// How far the resident memory of the process rose above where it stood
// while `work` ran, in MB: the peak is reset first, so that what earlier
// tests took does not hide it.
qint64 peakGrowthMb(const std::function<void()>& work) {
  // On Linux, writing 5 to clear_refs sets the peak, VmHWM, back to the current resident size. If
  // the file can't be opened the older peak stays, and the growth may come out too high.
  QFile reset("/proc/self/clear_refs");
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");
  // QFile buffers what is written, so the reset reaches the kernel only with this close; it has to
  // come before the first measurement.
  reset.close();
  const qint64 before = processStatusKb("VmRSS:");
  work();
  // The division drops fractions: 12000 kB of growth counts as 11 MB. Where the system gives
  // neither value, both reads are -1 and the growth is 0.
  return (processStatusKb("VmHWM:") - before) / 1024;
}

// "row: column=text, ..." for every row a reader gives, then its error text.
QStringList rowsOf(WorkbookRowReader& rows) {
  QStringList list;
  WorkbookRow row;
  // next() returns false at the end of the sheet as well as on damage, so only the error text in
  // the last entry tells the two apart. A sheet read to its end gives "end " with the trailing
  // blank, which the expected lists must contain.
  while (rows.next(row)) {
    QStringList cells;
    for (const WorkbookRow::Cell& c : row.cells) cells << QString::number(c.column) + "=" + c.text;
    list << QString::number(row.number) + ": " + cells.join(", ");
  }
  list << "end " + rows.error();
  return list;
}

// Gives every test a temporary directory of its own, since GoogleTest builds a new fixture object
// for each test and QTemporaryDir removes its directory on destruction. File names can therefore
// repeat between tests, but cases within one test share the directory.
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
    // Cells are written in ascending row order throughout, because in constant-memory mode
    // libxlsxwriter flushes a row once a later one is begun and can't go back to it.
    worksheet_write_string(first, 0, 0, "人员编号", nullptr);
    worksheet_write_string(first, 0, 1, "  人员姓名 ", nullptr);
    worksheet_write_string(first, 0, 3, "备注", nullptr);  // column C stays empty
    worksheet_write_number(first, 1, 0, 12, nullptr);
    worksheet_write_string(first, 1, 1, "张三", nullptr);
    worksheet_write_number(first, 1, 3, 3.25, nullptr);
    // Thirteen digits, to show that a long whole number such as an id comes back digit by digit
    // and not in exponent form.
    worksheet_write_number(first, 2, 0, 1234567890123.0, nullptr);
    // The text is split into a plain and a bold run, which the reader has to join to "李四". The
    // list of runs ends with a null pointer, as the library requires.
    lxw_rich_string_tuple part1 = {nullptr, const_cast<char*>("李")};
    lxw_rich_string_tuple part2 = {bold, const_cast<char*>("四")};
    lxw_rich_string_tuple* parts[] = {&part1, &part2, nullptr};
    worksheet_write_rich_string(first, 2, 1, parts, nullptr);
    worksheet_write_boolean(first, 2, 3, 1, nullptr);
    worksheet_write_number(first, 4, 0, -0.5, nullptr);  // row 4 stays empty
    worksheet_write_blank(first, 6, 6, bold);            // a formatted blank is no content
    worksheet_write_string(second, 9, 9, "不读", nullptr);
    // Closing is what writes the file and frees the book with its sheets and formats, so none of
    // these pointers may be used afterwards. An ASSERT can't stand here, as it needs a function
    // returning void.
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
    // Row 5 and column D hold the outermost contents, which gives 5 by 4. The formatted blank in
    // G7 would make it 7 by 7 if it counted.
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
    // The second sheet has its text at zero-based 9, 9, which is row 10, column 10 here. An empty
    // result shows both that this sheet was not read and that a cell outside the table reads as
    // empty.
    EXPECT_EQ(sheet->cell(10, 10), QString());
  }
}

TEST_F(WorkbookReaderTest, NumbersReadAsTheSheetShowsThem) {
  EXPECT_EQ(workbookNumberText(5.0), "5");
  EXPECT_EQ(workbookNumberText(-0.0), "0");
  // The sum is 0.30000000000000004 as a double, so the text must be rounded to fewer digits than
  // would restore the exact value.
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
  // The third row is empty and the fourth ends in a blank, so the count of 4 shows that an empty
  // row between filled ones keeps its place. The padding around "王五" is expected to be trimmed, as
  // in the zipped format.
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
  // The copy comes after the close, so that the text has left QFile's buffer; the same bytes then
  // stand under both file extensions.
  QFile::copy(text.fileName(), path("notes.xls"));

  // A zip archive cut short, and a compound-file signature followed by rubbish.
  QFile whole(writeSample("whole.xlsx", false));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QFile cut(path("cut.xlsx"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // The first 200 bytes keep the zip signature but lose the central directory, which stands at the
  // end of an archive. That is why this file counts as unreadable and not as something other than
  // a workbook.
  cut.write(whole.read(200));
  cut.close();
  QFile fake(path("fake.xls"));
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  // The 600 bytes of filling take the file past the 512 bytes of a compound file's header, so it
  // isn't merely too short to hold one.
  fake.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x'));
  fake.close();

  // A directory path gives the same error as a file that doesn't exist.
  const struct {
    QString file;
    QString error;
  } cases[] = {
      {path("missing.xlsx"), kWorkbookMissing}, {dir.path(), kWorkbookMissing},
      {path("notes.xlsx"), kNotAWorkbook},      {path("notes.xls"), kNotAWorkbook},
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
    // Only the presence of an error text is checked here, not which one it is.
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST_F(WorkbookReaderTest, RowsComeOneByOneWithTheirTextCellsOnly) {
  // Row 4 is empty and row 7 holds just a formatted blank, so neither is reported, and the number
  // jumps from 3 to 5. Row numbers are those of the sheet, not a running count.
  const QStringList sample = {"1: 1=人员编号, 2=人员姓名, 4=备注", "2: 1=12, 2=张三, 4=3.25",
                              "3: 1=1234567890123, 2=李四, 4=TRUE", "5: 1=-0.5", "end "};
  const QString xls = path("people.xls");
  ASSERT_TRUE(test::writeXlsFixture(xls, {{test::xlsText("人员编号"), test::xlsBlank(), test::xlsText(" 姓名 ")},
                                          {test::xlsBlank(), test::xlsBlank()},
                                          {test::xlsBlank(), test::xlsNumber(2.5)}}));
  // A sheet that breaks off in its fourth row: the rows before it come, then the error.
  const QString cut = path("cut.xlsx");
  ASSERT_TRUE(
      writeZip(cut, workbookParts(once(R"(<worksheet><sheetData><row r="2"><c r="B2" t="inlineStr"><is><t>甲</t>)"
                                       R"(</is></c></row><row r="3"><c r="A3"><v>3</v></c></row><row r="4"><c)"))));
  const struct {
    QString file;
    QStringList rows;
  } cases[] = {
      {writeSample("shared.xlsx", false), sample},
      {writeSample("inline.xlsx", true), sample},
      {xls, {"1: 1=人员编号, 3=姓名", "3: 2=2.5", "end "}},
      {cut, {"2: 2=甲", "3: 1=3", "end " + kWorkbookUnreadable}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QString error;
    // The file that breaks off must open without an error, since its damage comes to light only
    // once rows are drawn from it; this error and the one rowsOf appends are separate.
    const std::unique_ptr<WorkbookRowReader> rows = openFirstWorksheet(c.file, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    EXPECT_EQ(rowsOf(*rows), c.rows);
  }
}

TEST_F(WorkbookReaderTest, EmptyCellsCostNoMemory) {
  // 32 MB of formatted empty cells between a caption and a last text
  // deflate to under a megabyte.
  constexpr qint64 kEmptyBytes = qint64(32) << 20;
  constexpr int kCellsPerRow = 200;
  // Works in three stages: the caption row, rows of empty cells until 32 MB are reached, and a
  // closing row with a text in column B. A row of 200 ten-byte cells takes about 2020 bytes, which
  // makes some 16,600 rows. The empty cells carry no reference, so their columns follow from their
  // order alone.
  const auto sheet = [written = qint64(0), row = 1, ended = false]() mutable -> QByteArray {
    if (row == 1) {
      ++row;
      return R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>编号</t></is></c></row>)";
    }
    if (written < kEmptyBytes) {
      QByteArray piece = "<row r=\"" + QByteArray::number(row) + "\">";
      for (int c = 0; c < kCellsPerRow; ++c) piece += R"(<c s="1"/>)";
      piece += "</row>";
      written += piece.size();
      ++row;
      return piece;
    }
    if (ended) return {};
    ended = true;
    return "<row r=\"" + QByteArray::number(row) + "\"><c r=\"B" + QByteArray::number(row) +
           R"(" t="inlineStr"><is><t>末</t></is></c></row></sheetData></worksheet>)";
  };
  const QString file = path("empty.xlsx");
  ASSERT_TRUE(writeZip(file, workbookParts(sheet)));
  EXPECT_LT(QFileInfo(file).size(), 1 << 20);

  QString error;
  std::optional<WorkbookSheet> read;
  QElapsedTimer clock;
  clock.start();
  // The result is kept outside the lambda, so the memory of the finished table counts towards the
  // peak as well.
  const qint64 growth = peakGrowthMb([&] { read = readFirstWorksheet(file, &error); });
  std::printf("[ memory   ] 32 MB of empty cells read in %lld ms, taking %lld MB\n", clock.elapsed(), growth);
  ASSERT_TRUE(read) << error.toStdString();
  EXPECT_EQ(read->cell(1, 1), "编号");
  // The row count must be the number of the last row with a text, which is how the test finds "末"
  // without knowing how many rows were generated.
  EXPECT_EQ(read->cell(read->rowCount(), 2), "末");
  EXPECT_GT(read->rowCount(), 10000);
  // The limit lies below the 32 MB of the inflated part, so a reader holding the whole part at
  // once would go over it, and so would one storing an entry for each of the 3.3 million cells.
  EXPECT_LT(growth, 24) << "MB taken while reading";
}

TEST_F(WorkbookReaderTest, CellsBeyondTheLastRowOrColumnAreRefusedAtOnce) {
  // The numbers sit on the edges: 2147483647 is the largest 32-bit int, the 24-digit row overflows
  // 64 bits too, and 1048577 is one past the last row. XFD is column 24*676 + 6*26 + 4 = 16384, so
  // XFE is one too far, as is a cell without a reference that follows XFD. "1A" is no cell
  // reference at all and counts as damage, not as size.
  const struct {
    QByteArray sheetData;
    QString error;  // empty: read
  } cases[] = {
      {R"(<row r="1"><c r="A2147483647" t="inlineStr"><is><t>x</t></is></c></row>)", kWorkbookTooLarge},
      {R"(<row r="2147483647"><c t="inlineStr"><is><t>x</t></is></c></row>)", kWorkbookTooLarge},
      {R"(<row r="1"><c r="A99999999999999999999999" t="inlineStr"><is><t>x</t></is></c></row>)", kWorkbookTooLarge},
      {R"(<row r="1"><c r="A1048577"><v>1</v></c></row>)", kWorkbookTooLarge},
      {R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)", kWorkbookTooLarge},
      {R"(<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)", kWorkbookTooLarge},  // one right of XFD
      {R"(<row r="1"><c r="1A"><v>1</v></c></row>)", kWorkbookUnreadable},
      // The last cell a spreadsheet has is still read.
      {R"(<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>末</t></is></c></row>)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheetData.toStdString());
    const QString file = path("cells.xlsx");
    QFile::remove(file);
    ASSERT_TRUE(writeZip(file, workbookParts(once(sheetXml(c.sheetData)))));
    QElapsedTimer clock;
    clock.start();
    QString error;
    const std::optional<WorkbookSheet> sheet = readFirstWorksheet(file, &error);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(error, c.error);
    if (c.error.isEmpty()) {
      ASSERT_TRUE(sheet);
      // A full table of this size would have 1048576 * 16384, about 17 billion cells, so the one
      // text can be returned within the second only if empty cells take no storage.
      EXPECT_EQ(sheet->rowCount(), kMaxSheetRows);
      EXPECT_EQ(sheet->columnCount(), kMaxSheetColumns);
      EXPECT_EQ(sheet->cell(kMaxSheetRows, kMaxSheetColumns), "末");
    } else {
      EXPECT_FALSE(sheet);
    }
  }
}

TEST_F(WorkbookReaderTest, PartsInflatingBeyondTheCapAreRefused) {
  // A sheet part of 300 MB of blanks deflates to well under a megabyte.
  constexpr int kPieces = 300;
  const QByteArray piece(1 << 20, ' ');
  // The piece is captured by reference and must outlive the writing, while the counter belongs to
  // the callable. Calls 1 to 300 give 1 MB each, call 301 ends the part.
  const auto bomb = [&, n = 0]() mutable { return ++n <= kPieces ? piece : QByteArray(); };
  const QString honest = path("bomb.xlsx");
  ASSERT_TRUE(writeZip(honest, workbookParts(bomb)));
  EXPECT_LT(QFileInfo(honest).size(), 2 << 20);

  // The same archive with the part's declared size turned into 1000 bytes,
  // in its local header and in the central directory.
  QFile in(honest);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  in.close();
  const QByteArray name("xl/worksheets/sheet1.xml");
  int patched = 0;
  // Both zip headers hold the uncompressed size and the part's name at fixed places: bytes 22 and
  // 30 in the local header, 24 and 46 in the central directory entry.
  for (const auto& [signature, sizeAt, nameAt] :
       {std::tuple{QByteArray("PK\x03\x04"), 22, 30}, std::tuple{QByteArray("PK\x01\x02"), 24, 46}}) {
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
      // Every part has such headers, and the signature may also turn up by chance in compressed
      // data, so the name decides whether this is the sheet's header.
      if (bytes.mid(at + nameAt, name.size()) != name) continue;
      qToLittleEndian(quint32(1000), bytes.data() + at + sizeAt);
      ++patched;
    }
  }
  // One local header and one central entry must have been changed; any other count means the
  // archive isn't laid out as the offsets assume.
  ASSERT_EQ(patched, 2);
  QFile out(path("lying.xlsx"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  out.close();

  // The two files differ only in the declared size, yet the errors differ: the true size is over
  // the cap, while data running past a declared 1000 bytes is treated as damage.
  for (const auto& [file, expected] :
       {std::pair{honest, kWorkbookTooLarge}, std::pair{out.fileName(), kWorkbookUnreadable}}) {
    SCOPED_TRACE(file.toStdString());
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(readFirstWorksheet(file, &error));
    EXPECT_EQ(error, expected);
    EXPECT_LT(clock.elapsed(), 2000);
  }
}

// A cell can hold no more than kMaxCellCharacters; a workbook with a longer
// one (here 250 MB of blanks, deflated to a quarter of a megabyte) is refused
// as soon as the reader has seen that much of it, not once it has gathered it
// all, whatever way the text is written. Markup as long, or a document type
// that may declare entities, refuses the workbook too.
TEST_F(WorkbookReaderTest, ACellLongerThanACellMayBeIsRefusedWithoutReadingIt) {
  const QByteArray root = "<worksheet><sheetData><row r=\"1\">";
  const QByteArray end = "</row></sheetData></worksheet>";
  const QByteArray inlineCell = R"(<c r="A1" t="inlineStr"><is><t>)";
  const QByteArray inlineEnd = "</t></is></c>";
  // The cell holds no text itself, only index 0 into the shared texts, so the case's shared part
  // must supply that first entry.
  const QByteArray sharedCell = sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
  const QByteArray blanks(1 << 20, ' ');
  const QByteArray letters(kMaxCellCharacters, 'x');
  // The cases vary where the length sits. The rich text has 100 runs of 1000 characters, so the
  // limit has to apply to their sum and not to each run. The '<' and '>' fillings are legal inside
  // CDATA, an attribute or a comment, and must not be taken for the start or end of a tag.
  // Overlong markup gives kWorkbookTooLarge, overlong cell text kWorkbookCellTooLong. The last two
  // cases hold exactly the permitted length, whole and split at 100, and must be read.
  const struct {
    const char* what;
    std::function<QByteArray()> sheet;
    std::function<QByteArray()> shared;  // the shared texts' part, when there is one
    QString error;                       // empty: read, the cell whole
  } cases[] = {
      {"250 MB of blanks in an inline text", repeated(root + inlineCell, blanks, 250, inlineEnd + end), {},
       kWorkbookCellTooLong},
      {"a shared text of 8 MB", once(sharedCell), repeated("<sst><si><t>", blanks, 8, "</t></si></sst>"),
       kWorkbookCellTooLong},
      {"a number of 8 MB digits", repeated(root + R"(<c r="A1"><v>)", QByteArray(1 << 20, '7'), 8, "</v></c>" + end),
       {}, kWorkbookCellTooLong},
      {"a rich text of many short runs", once(sharedCell),
       repeated("<sst><si>", "<r><t>" + QByteArray(1000, 'y') + "</t></r>", 100, "</si></sst>"),
       kWorkbookCellTooLong},
      {"a CDATA section full of brackets", repeated(root + inlineCell + "<![CDATA[", QByteArray(1 << 20, '<'), 4,
                                                    "]]>" + inlineEnd + end),
       {}, kWorkbookCellTooLong},
      {"the longest cell and one more character", once(sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" +
                                                                letters + "z" + inlineEnd + "</row>")),
       {}, kWorkbookCellTooLong},
      {"an attribute of 8 MB", repeated(root + R"(<c r="A1" t="inlineStr" x=")", QByteArray(1 << 20, '>'), 8,
                                        R"("><is><t>a</t></is></c>)" + end),
       {}, kWorkbookTooLarge},
      {"a comment of 8 MB", repeated(root + "<!--", QByteArray(1 << 20, '>'), 8, "-->" + end), {}, kWorkbookTooLarge},
      {"a document type", once("<!DOCTYPE worksheet [<!ENTITY a \"aaaa\">]>" + sheetXml("")), {},
       kWorkbookUnreadable},
      {"the longest cell", once(sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + letters + inlineEnd +
                                         "</row>")),
       {}, {}},
      {"the longest cell, shared in two runs", once(sharedCell),
       once("<sst><si><r><t>" + letters.left(100) + "</t></r><r><t>" + letters.mid(100) + "</t></r></si></sst>"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = path("long.xlsx");
    QFile::remove(file);
    auto parts = workbookParts(c.sheet);
    // An empty function means the workbook has no shared texts. The part is added under its usual
    // name without a relationship pointing to it.
    if (c.shared) parts.append({"xl/sharedStrings.xml", c.shared});
    ASSERT_TRUE(writeZip(file, parts));
    EXPECT_LT(QFileInfo(file).size(), 2 << 20);

    QString error;
    std::optional<WorkbookSheet> sheet;
    QElapsedTimer clock;
    clock.start();
    const qint64 growth = peakGrowthMb([&] { sheet = readFirstWorksheet(file, &error); });
    EXPECT_LT(clock.elapsed(), 1000);
    // The 8 MB texts, gathered whole in a QString, would alone take 16 MB at two bytes a
    // character, so the limit can be met only by stopping early.
    EXPECT_LT(growth, 16) << "MB taken while reading";
    EXPECT_EQ(error, c.error);
    if (c.error.isEmpty()) {
      ASSERT_TRUE(sheet);
      EXPECT_EQ(sheet->cell(1, 1), QString::fromLatin1(letters));
    } else {
      EXPECT_FALSE(sheet);
    }
  }
}

TEST_F(WorkbookReaderTest, BinaryRecordsDeclaringImpossibleSizesAreRefused) {
  const QString good = path("good.xls");
  ASSERT_TRUE(test::writeXlsFixture(
      good, {{test::xlsText("人员编号"), test::xlsText("人员姓名")}, {test::xlsNumber(7), test::xlsText("王五")}}));
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray original = in.readAll();
  in.close();

  // Each case changes one value of the fixture's records, found by the
  // record's type and size.
  const struct {
    // Offsets count from the record's start, where two bytes of type and two of size come first;
    // "4 + 4" therefore means byte 4 of the content, and offset 2 changes the declared size
    // itself. The patterns pass their length explicitly because they contain zero bytes, at which
    // a plain C string would end.
    const char* what;
    QByteArray record;  // type and size, as the file holds them
    int offset;         // of the value from the record's start
    quint32 value;
    int bytes;
  } cases[] = {
      {"a sheet of four million rows", QByteArray("\x00\x02\x0e\x00", 4), 4 + 4, 4u << 20, 4},
      {"a sheet of 512 columns", QByteArray("\x00\x02\x0e\x00", 4), 4 + 10, 512, 2},
      {"four billion shared texts", QByteArray("\xfc\x00", 2), 4 + 4, 0xFFFFFFF0u, 4},
      {"a record longer than the format allows", QByteArray("\x34\x12\x68\x10", 4), 2, 0xFFFF, 2},
      {"a cell in column 300", QByteArray("\xfd\x00\x0a\x00", 4), 4 + 2, 300, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = original;
    const qsizetype at = bytes.indexOf(c.record, 1536);  // after the header, the table and the directory
    // A pattern that isn't found gives -1, and patching from there would write to the wrong place,
    // so the test has to stop first.
    ASSERT_GT(at, 0);
    if (c.bytes == 4) {
      qToLittleEndian(c.value, bytes.data() + at + c.offset);
    } else {
      // qToLittleEndian writes as many bytes as its argument's type has; without the cast to
      // quint16 it would also overwrite the two bytes after the value.
      qToLittleEndian(quint16(c.value), bytes.data() + at + c.offset);
    }
    QFile out(path("patched.xls"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(readFirstWorksheet(out.fileName(), &error));
    EXPECT_EQ(error, kWorkbookTooLarge);
    EXPECT_LT(clock.elapsed(), 1000);
  }

  // A directory whose stream runs past its sector chain is damaged.
  QByteArray cut = original;
  // The directory starts at byte 1024 and its entries take 128 bytes each, so this is the size
  // field, at 0x78, of the second entry: byte 1272 of the file. It now claims 1 MB, far more than
  // the small fixture's sectors hold.
  qToLittleEndian(quint32(1u << 20), cut.data() + 1024 + 128 + 0x78);  // the "Workbook" entry's size
  QFile out(path("cut.xls"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(cut);
  out.close();
  QString error;
  EXPECT_FALSE(readFirstWorksheet(out.fileName(), &error));
  EXPECT_EQ(error, kWorkbookUnreadable);
}

}  // namespace
}  // namespace sd::dictionary
