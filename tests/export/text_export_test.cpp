/*
 * Exports one small goods table as tab-separated text, CSV, HTML and RTF, reads the results back
 * and compares them with a single set of expected rows. The fixture owns the model and a grid that
 * points to it; written() sends that grid through writeTextExport into a temporary folder and
 * returns the bytes. Text is split in place, CSV and RTF go through the small readers defined
 * here, and HTML through QTextDocument. Tests of single escaping rules call textExport on models
 * of their own instead.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "core/data/FieldRoles.h"
#include "core/data/RecordSet.h"
#include "core/export/TextExport.h"
#include "tests/export/ExportFixtures.h"

namespace sd {
namespace {

using exporting::GridSource;
using exporting::TextFormat;

class TextExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = test::goodsModel();
    grid.model = model.get();
    // Display order differs from the model: 数量 first, 单价 hidden.
    grid.columns = {2, 0, 1, 5, 4};
    // Footers are keyed by model column, not by display position. Column 2 is shown first, so its
    // "2" leads the fourth expected row and the caption of column 0 comes second.
    grid.footers = {{0, {QStringLiteral("记录数"), QStringLiteral("合计")}},
                    {2, {QStringLiteral("2"), QStringLiteral("1012.5")}}};
  }

  // Returns the raw bytes, so that callers can check the byte order mark and the encoding
  // themselves. The open is checked with EXPECT because gtest's ASSERT macros need a function
  // returning void.
  QByteArray written(TextFormat format, const QString& name) {
    const QString path = dir.filePath(name);
    exporting::writeTextExport(grid, format, path);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // The expected rows as texts: titles, two rows, two footer rows.
  static QList<QStringList> expectedRows() {
    // Texts are in display order, as grid.columns asks. Column 3 must not appear, and a column
    // without a footer gives an empty text, so that the rows keep five fields.
    return {{"数量入库", "商品编号", "商品名称", "备注", "日期"},
            {"12.5", "00123", "螺丝钉", "He said \"hi\", ok", "2024-03-05"},
            {"1000", "B200", "六角螺母,大", "<b>&amp;</b> {x}\\ 1", "2024-12-31"},
            {"2", "记录数", "", "", ""},
            {"1012.5", "合计", "", "", ""}};
  }

  QTemporaryDir dir;
  std::unique_ptr<QStandardItemModel> model;
  GridSource grid;
};

const QByteArray kBom("\xEF\xBB\xBF");

TEST_F(TextExportTest, TextIsTabSeparatedUtf8WithByteOrderMark) {
  const QByteArray bytes = written(TextFormat::Text, "list.txt");
  ASSERT_TRUE(bytes.startsWith(kBom));
  // The last line also ends in a line break, so five rows split into six pieces. The sixth must be
  // empty and is taken off before the rows are compared.
  QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
  ASSERT_EQ(lines.takeLast(), "");
  QList<QStringList> rows;
  for (const QString& line : lines) rows << line.split('\t');
  EXPECT_EQ(rows, expectedRows());
}

// A small reader of RFC 4180 CSV, enough to read the export back.
QList<QStringList> readCsv(const QString& text) {
  // A row is stored only when its closing \r\n is met, so an export that lacked the final line
  // break would come back one row short and fail the comparison.
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      // A doubled quote has to be tested before a single one: in "a""b" the pair stands for one
      // quote character, and taking its first half as the closing quote would end the field early.
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        // Commas and line breaks inside quotes land here and stay part of the field.
        field += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      row << field;
      field.clear();
    } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row << field;
      rows << row;
      row.clear();
      field.clear();
      ++i;
    } else {
      field += ch;
    }
  }
  return rows;
}

TEST_F(TextExportTest, CsvQuotesFieldsWithCommasAndQuotes) {
  const QByteArray bytes = written(TextFormat::Csv, "list.csv");
  ASSERT_TRUE(bytes.startsWith(kBom));
  const QString text = QString::fromUtf8(bytes.mid(3));
  EXPECT_TRUE(text.contains("\"He said \"\"hi\"\", ok\"")) << text.toStdString();
  EXPECT_TRUE(text.contains(",\"六角螺母,大\",")) << text.toStdString();
  EXPECT_TRUE(text.contains("\r\n12.5,00123,螺丝钉,")) << "plain fields stay unquoted";
  EXPECT_EQ(readCsv(text), expectedRows());
}

TEST_F(TextExportTest, CsvQuotesLineBreaksAndEdgeSpaces) {
  auto one = test::codesModel({"a\nb", " lead", "x"});
  // With an empty column list the model's own columns are exported in their order, here the one
  // code column.
  GridSource single{one.get(), {}, {}};
  const QString text = QString::fromUtf8(exporting::textExport(single, TextFormat::Csv).mid(3));
  // Only a field that needs quotes gets them: the line feed and the leading space do, while x
  // stays bare. The line feed inside the field is kept as it is and not turned into \r\n.
  EXPECT_EQ(text, "商品编号\r\n\"a\nb\"\r\n\" lead\"\r\nx\r\n");
}

// Texts a spreadsheet would run as formulas open as text; numbers stay numbers.
TEST_F(TextExportTest, FormulaLikeTextsAreWrittenAsText) {
  auto hostile = test::codesModel({"=1+1", "+86 10", "-x", "@SUM(A1)", "\t=2", "a=b"});
  // A second column holds a real negative number. Its text begins with a minus just as "-x" does,
  // but its raw value is a double, so it must come out without the apostrophe.
  hostile->setItem(0, 1, new QStandardItem);
  hostile->item(0, 1)->setData(QStringLiteral("-5.5"), Qt::DisplayRole);
  hostile->item(0, 1)->setData(-5.5, data::kRawValueRole);
  GridSource source{hostile.get(), {}, {}};
  const QString csv = QString::fromUtf8(exporting::textExport(source, TextFormat::Csv).mid(3));
  // The patterns begin with \r\n to pin the apostrophe to the start of the cell. In "a=b" the
  // equals sign is not the first character, so nothing is put before it.
  for (const char* cell : {"\r\n'=1+1,-5.5\r\n", "\r\n'+86 10", "\r\n'-x", "\r\n'@SUM(A1)", "\r\n'\t=2", "\r\na=b"}) {
    EXPECT_TRUE(csv.contains(QString::fromUtf8(cell))) << cell << " in " << csv.toStdString();
  }
  const QString txt = QString::fromUtf8(exporting::textExport(source, TextFormat::Text).mid(3));
  EXPECT_TRUE(txt.contains("\r\n'=1+1\t-5.5\r\n")) << txt.toStdString();
  const QString htm = QString::fromUtf8(exporting::textExport(source, TextFormat::Html));
  // The apostrophe is added to the text and then escaped as markup, hence &#39; before the equals
  // sign.
  EXPECT_TRUE(htm.contains("<td>&#39;=1+1</td>")) << htm.toStdString();
  EXPECT_TRUE(htm.contains(">-5.5</td>"));
}

// A tick column (the grid-columns dialog's "显示") is written as the grid
// shows it: 是 when ticked, 否 when not, also when the value is unknown.
TEST_F(TextExportTest, TickColumnsAreWrittenAsYesOrNo) {
  data::RecordSet list;
  list.setFields({{"zdmc", data::FieldKind::Text}, {"checkbox", data::FieldKind::Boolean}});
  list.setCaption(QStringLiteral("zdmc"), QStringLiteral("列名称"));
  list.setCaption(QStringLiteral("checkbox"), QStringLiteral("显示(选中则显示)"));
  list.appendRow({{"zdmc", "商品编号"}, {"checkbox", true}});
  list.appendRow({{"zdmc", "商品名称"}, {"checkbox", false}});
  // No value is given for the tick field, which makes this the unknown case and must read as 否.
  list.appendRow({{"zdmc", "备注"}});
  GridSource source{&list, {}, {}};
  const QString csv = QString::fromUtf8(exporting::textExport(source, TextFormat::Csv).mid(3));
  EXPECT_EQ(csv, "列名称,显示(选中则显示)\r\n商品编号,是\r\n商品名称,否\r\n备注,否\r\n");
}

TEST_F(TextExportTest, HtmlTableEscapesMarkup) {
  const QByteArray bytes = written(TextFormat::Html, "list.htm");
  const QString html = QString::fromUtf8(bytes);
  EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
  // The source text already contains &amp;, whose ampersand is escaped once more to &amp;amp;.
  // Without that a browser would show a bare & and the text would be changed.
  EXPECT_TRUE(html.contains("&lt;b&gt;&amp;amp;&lt;/b&gt;")) << html.toStdString();
  EXPECT_TRUE(html.contains("He said &quot;hi&quot;, ok"));
  EXPECT_TRUE(html.contains("<td align=\"right\">12.5</td>")) << "numbers are right-aligned";

  // Read the table back as a browser would.
  QTextDocument doc;
  doc.setHtml(html);
  QTextTable* table = nullptr;
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    // The cast gives null for a frame that is not a table, so after the loop the pointer is either
    // the first table or null, which the assertion below catches.
    if ((table = qobject_cast<QTextTable*>(frame))) break;
  }
  ASSERT_NE(table, nullptr);
  QList<QStringList> rows;
  for (int r = 0; r < table->rows(); ++r) {
    QStringList row;
    for (int c = 0; c < table->columns(); ++c) {
      QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
      cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                         QTextCursor::KeepAnchor);
      row << cursor.selectedText();
    }
    rows << row;
  }
  EXPECT_EQ(rows, expectedRows());
}

// A small RTF reader: the texts of the table cells, row by row.
QList<QStringList> readRtfTable(const QByteArray& rtf) {
  QList<QStringList> rows;
  QStringList row;
  QString text;
  // -1 means that text is being collected. Otherwise it holds the brace depth of the group being
  // skipped, so closing a deeper group within it does not end the skipping.
  int skipDepth = -1;  // inside the font table
  int depth = 0;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char ch = rtf[i];
    if (ch == '{') {
      ++depth;
    } else if (ch == '}') {
      // Compared before the depth goes down, because the closing brace still belongs to the group
      // it ends.
      if (depth == skipDepth) skipDepth = -1;
      --depth;
    } else if (ch == '\\') {
      const char next = rtf[i + 1];
      // Escaped braces and backslashes are text. They are consumed here so that they never reach
      // the depth count above.
      if (next == '\\' || next == '{' || next == '}') {
        if (skipDepth < 0) text += QChar(next);
        ++i;
        continue;
      }
      qsizetype j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const QByteArray word = rtf.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < rtf.size() && rtf[k] == '-') ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      const int number = rtf.mid(j, k - j).toInt();
      // One space after a control word only ends it and is not text; a second space would be.
      if (k < rtf.size() && rtf[k] == ' ') ++k;
      i = k - 1;
      if (word == "fonttbl") skipDepth = depth;
      if (skipDepth >= 0) continue;
      if (word == "u") {
        // RTF writes UTF-16 units as signed 16-bit numbers: -30790 wraps to 34746, which is
        // 0x87BA.
        text += QChar(char16_t(int16_t(number)));
        ++i;  // the fallback character
      } else if (word == "cell") {
        row << text;
        text.clear();
      } else if (word == "row") {
        rows << row;
        row.clear();
      } else if (word == "tab") {
        text += '\t';
      } else if (word == "line") {
        text += '\n';
      }
    } else if (ch == '\r' || ch == '\n') {
      continue;
    } else if (skipDepth < 0) {
      text += QChar::fromLatin1(ch);
    }
  }
  return rows;
}

TEST_F(TextExportTest, RtfEscapesUnicodeAndSpecialCharacters) {
  const QByteArray rtf = written(TextFormat::Rtf, "list.rtf");
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  for (char ch : rtf) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << "RTF text is ASCII";
  // 螺 is U+87BA, above 0x7FFF: a negative \u value.
  EXPECT_TRUE(rtf.contains("\\u-30790?")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\{x\\}\\\\ 1"));
  EXPECT_EQ(readRtfTable(rtf), expectedRows());
}

TEST_F(TextExportTest, UnwritableFileThrowsAndLeavesNothing) {
  const QString path = dir.filePath("missing/list.txt");
  EXPECT_THROW(exporting::writeTextExport(grid, TextFormat::Text, path), std::runtime_error);
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace sd
