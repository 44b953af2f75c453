#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/data/FieldRoles.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRenderer.h"
#include "tests/report/SampleData.h"

namespace sd {
namespace {

using namespace report;

QString withoutSpaces(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// The text of a PDF file as pdftotext reads it, without white space (the
// extraction guesses spaces from the gaps between glyphs).
// What pdftotext prints for a file with these options before it.
QString pdftotext(const QStringList& options, const QString& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) {
    ADD_FAILURE() << "pdftotext is missing (package poppler-utils, installed by scripts/setup)";
    return {};
  }
  QProcess process;
  process.start(tool,
                options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000));
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path) { return withoutSpaces(pdftotext({QStringLiteral("-layout")}, path)); }

// The words of a PDF file's first page with their boxes in millimetres.
QList<QPair<QString, QRectF>> pdfWords(const QString& path) {
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  constexpr double kMmPerPoint = 25.4 / 72;
  const QString page = pdftotext({QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1")}, path);
  QList<QPair<QString, QRectF>> words;
  for (const QRegularExpressionMatch& m : word.globalMatch(page)) {
    const QPointF from(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint);
    const QPointF to(m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint);
    words << qMakePair(m.captured(5), QRectF(from, to));
  }
  return words;
}

// Keeps a copy of a written PDF where STOCKDESK_REPORT_SAMPLES points, to look at.
void keepSample(const QString& path, const QString& name) {
  const QString folder = qEnvironmentVariable("STOCKDESK_REPORT_SAMPLES");
  if (folder.isEmpty()) return;
  QFile::remove(folder + QLatin1Char('/') + name);
  QFile::copy(path, folder + QLatin1Char('/') + name);
}

TEST(ReportPdfTest, GridRowsPrintAsABusinessReportWithTheirChineseTexts) {
  const auto model = test::salesLines(64, 2);
  ReportDescriptor descriptor;
  descriptor.title = QStringLiteral("销售出货明细表");
  descriptor.headerFields = {{QStringLiteral("客户名称"), QStringLiteral("wldwmc")},
                             {QStringLiteral("出货日期"), QStringLiteral("rq")},
                             {QStringLiteral("经办人"), QStringLiteral("jbrxm")}};
  const int widths[] = {70, 70, 160, 90, 50, 60, 70, 80};
  descriptor.columns = columnsFromModel(*model);
  for (int c = 0; c < descriptor.columns.size(); ++c) descriptor.columns[c].width = widths[c];
  descriptor.columns[test::salesColumn(QStringLiteral("dj"))].caption = QStringLiteral("本位币未去税|单价");
  descriptor.columns[test::salesColumn(QStringLiteral("je"))].caption = QStringLiteral("本位币未去税|金额");
  descriptor.columns[test::salesColumn(QStringLiteral("sl"))].sum = true;
  descriptor.columns[test::salesColumn(QStringLiteral("je"))].sum = true;
  descriptor.amountInWords = true;
  const ReportLayout layout = defaultLayout(descriptor);
  const ReportValues values{{kCompanyNameObject, QStringLiteral("华兴商贸有限公司")},
                            {kAmountInWordsObject, QStringLiteral("贰万叁仟肆佰伍拾陆元柒角捌分")},
                            {kOperatorNameObject, QStringLiteral("张三")},
                            {QStringLiteral("wldwmc"), QStringLiteral("北京永辉超市有限公司")},
                            {QStringLiteral("rq"), QStringLiteral("2024-03-05")},
                            {QStringLiteral("jbrxm"), QStringLiteral("李四")}};
  const PreparedReport report = prepareReport(layout, model.get(), values, QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
  ASSERT_EQ(report.pages.size(), 2);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("销售出货明细表.pdf"));
  QString error;
  ASSERT_TRUE(writePdf(report, path, &error)) << error.toStdString();
  keepSample(path, QStringLiteral("sales-report.pdf"));
  const QString text = pdfText(path);
  for (const char* expected :
       {"华兴商贸有限公司", "销售出货明细表", "客户名称：北京永辉超市有限公司", "商品名称", "东北五常大米", "金龙鱼调和油",
        "东区仓库", "合计", "金额大写", "贰万叁仟肆佰伍拾陆元柒角捌分", "制表人：", "张三", "打印日期：2024-03-06",
        "第 1 页 / 共 2 页", "第 2 页 / 共 2 页"}) {
    EXPECT_TRUE(text.contains(withoutSpaces(QString::fromUtf8(expected)))) << expected;
  }
  // Both pages repeat the column titles; a shared upper title is printed once.
  EXPECT_EQ(text.count(QStringLiteral("商品名称")), 2);
  EXPECT_EQ(text.count(QStringLiteral("本位币未去税")), 2);
}

TEST(ReportPdfTest, LabelsPrintTheirBarcodesAndTexts) {
  auto model = test::salesLines(6);
  const int code = test::salesColumn(QStringLiteral("spbh"));
  model->setHeaderData(code, Qt::Horizontal, QStringLiteral("sptxm"), data::kFieldNameRole);
  model->item(0, code)->setData(QStringLiteral("690123456789"), data::kRawValueRole);
  model->item(0, code)->setData(QStringLiteral("690123456789"), Qt::DisplayRole);
  const PreparedReport report = prepareReport(defaultLabelLayout(), model.get());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("labels.pdf"));
  ASSERT_TRUE(writePdf(report, path));
  keepSample(path, QStringLiteral("labels.pdf"));
  const QString text = pdfText(path);
  for (const char* expected : {"东北五常大米", "5kg/袋", "单价：¥3.50", "6901234567892", "SP1002"}) {
    EXPECT_TRUE(text.contains(withoutSpaces(QString::fromUtf8(expected)))) << expected;
  }
  // The bars are drawn: the label's barcode area is far from blank.
  const QImage page = renderPageImage(report, 0, 150);
  const double dotsPerMm = 150 / 25.4;
  const QRectF bars = report.pages[0].objects.at(5).object.rect;  // the first label's barcode
  int dark = 0;
  int all = 0;
  for (int y = qRound(bars.top() * dotsPerMm); y < qRound((bars.top() + bars.height() * 0.6) * dotsPerMm); ++y) {
    for (int x = qRound(bars.left() * dotsPerMm); x < qRound(bars.right() * dotsPerMm); ++x) {
      ++all;
      if (qGray(page.pixel(x, y)) < 128) ++dark;
    }
  }
  EXPECT_GT(dark, all / 4);
  EXPECT_LT(dark, all * 3 / 4);
}

// The ideographs whose glyph the installed default font also shows for
// another character (a radical, a compatibility ideograph, another ideograph).
QString sharedGlyphIdeographs() {
  const QRawFont font = QRawFont::fromFont(QFont(kDefaultFontFamily));
  QHash<quint32, int> shows;
  QList<QPair<QChar, quint32>> ideographs;
  for (char16_t c = 0x2E80; c <= 0xFAFF; ++c) {
    if (c >= 0xD800 && c <= 0xF8FF) continue;  // surrogates and private use
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(c)));
    if (glyphs.size() != 1 || glyphs[0] == 0) continue;
    ++shows[glyphs[0]];
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)) ideographs << qMakePair(QChar(c), glyphs[0]);
  }
  QString shared;
  for (const auto& [c, glyph] : ideographs) {
    if (shows.value(glyph) > 1) shared += c;
  }
  return shared;
}

TEST(ReportPdfTest, ChineseTextIsFoundAndCopiedAsItWasPrinted) {
  QStringList lines{QStringLiteral("人员名单：工 用 行 日 页 门 长 金"),
                    QStringLiteral("Code SP-1001 数量 100.5 折扣 0.95 合计 ¥1,234.50"),
                    QStringLiteral("〈规格〉 1～5件 – • 「说明」 张·三")};
  const QString shared = sharedGlyphIdeographs();
  ASSERT_GT(shared.size(), 200);  // 人, 金, 页 and the like: the radicals' glyphs
  for (qsizetype i = 0; i < shared.size(); i += 40) lines << shared.mid(i, 40);
  ReportLayout layout;
  Band title;
  title.type = BandType::ReportTitle;
  for (int i = 0; i < lines.size(); ++i) {
    ReportObject line = test::textObject(lines[i], QRectF(0, 7 * i, 180, 7));
    line.font.bold = i % 2 == 1;
    title.objects << line;
  }
  title.height = 7 * lines.size();
  layout.bands << title;
  const PreparedReport report = prepareReport(layout, nullptr);
  ASSERT_EQ(report.pages.size(), 1);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("text.pdf"));
  ASSERT_TRUE(writePdf(report, path));
  keepSample(path, QStringLiteral("chinese-text.pdf"));
  const QString text = pdfText(path);
  for (const QString& line : lines) EXPECT_TRUE(text.contains(withoutSpaces(line))) << line.toStdString();
  // On screen and paper the text looks as the installed font draws it.
  const auto drawn = [&](const QFont& font) {
    QImage image(2400, 60 * lines.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) painter.drawText(QPointF(10, 60 * i + 45), lines[i]);
    return image;
  };
  QFont installed(kDefaultFontFamily);
  installed.setStyleStrategy(reportFont({}).styleStrategy());
  installed.setPointSizeF(reportFont({}).pointSizeF());
  EXPECT_TRUE(drawn(reportFont({})) == drawn(installed));
}

// Forty columns as a master-data list has them: field, caption, grid width,
// number format; every fifth from the tenth on is summed.
ReportDescriptor wideList() {
  ReportDescriptor descriptor;
  descriptor.title = QStringLiteral("往来单位信息");
  descriptor.columns = {{QStringLiteral("wldwbh"), QStringLiteral("往来单位编号"), 80},
                        {QStringLiteral("zczj"), QStringLiteral("注册资金"), 40, QStringLiteral("#,##0.00")},
                        {QStringLiteral("wldwmc"), QStringLiteral("往来单位名称"), 150},
                        {QStringLiteral("zk"), QStringLiteral("折扣(0到1)"), 70, QStringLiteral("0.00")},
                        {QStringLiteral("dz"), QStringLiteral("地址"), 150},
                        {QStringLiteral("hsl"), QStringLiteral("税率(%)"), 20, QStringLiteral("0.##")}};
  const QStringList captions{QStringLiteral("企业性质"), QStringLiteral("所在地区"), QStringLiteral("业务员1编号"),
                             QStringLiteral("开发日期"), QStringLiteral("出货单打印单价与金额"), QStringLiteral("备注")};
  for (int i = 6; i < 40; ++i) {
    descriptor.columns << ReportColumn{QStringLiteral("f%1").arg(i), captions[i % 6], 40 + (i * 37) % 110,
                                       i % 5 == 0 ? QStringLiteral("0.00") : QString()};
  }
  return descriptor;
}

TEST(ReportPdfTest, AWideListKeepsTheColumnsThatFitReadablyAndPrintsNumbersWhole) {
  const ReportDescriptor descriptor = wideList();
  const QList<ReportColumn>& columns = descriptor.columns;
  const ReportLayout layout = defaultLayout(descriptor);
  EXPECT_TRUE(layout.page.landscape);
  const Band* header = layout.findBand(BandType::ColumnHeader);
  const Band* master = layout.findBand(BandType::MasterData);
  ASSERT_TRUE(header && master);
  // The columns of the first sheet: those that begin within the paper's width.
  const double sheet = layout.page.contentRect().width();
  const auto onFirstSheet = [sheet](const ReportObject& o) { return o.rect.left() < sheet - 0.001; };
  const qsizetype kept = std::count_if(master->objects.begin(), master->objects.end(), onFirstSheet);
  EXPECT_GE(kept, 8);
  EXPECT_LT(kept, 40);
  ASSERT_EQ(std::count_if(header->objects.begin(), header->objects.end(), onFirstSheet), kept);
  // The leading columns, side by side over the width, each showing its caption
  // on one line and keeping at least 60% of its grid width.
  double x = 0;
  for (int i = 0; i < kept; ++i) {
    const ReportObject& cell = master->objects[i];
    const ReportObject& caption = header->objects[i];
    SCOPED_TRACE(columns[i].caption.toStdString());
    EXPECT_EQ(cell.field, descriptor.columns[i].field);
    EXPECT_EQ(caption.text, descriptor.columns[i].caption);
    EXPECT_NEAR(cell.rect.left(), x, 0.001);
    EXPECT_GE(caption.rect.width(), textWidthMm(caption.font, caption.text));
    EXPECT_GE(cell.rect.width(), columns[i].width * 25.4 / 96 * 0.6 - 0.001);
    EXPECT_GE(cell.font.size, 7);
    EXPECT_EQ(cell.alignment & Qt::AlignHorizontal_Mask, columns[i].format.isEmpty() ? Qt::AlignLeft : Qt::AlignRight);
    x = cell.rect.right();
  }
  EXPECT_NEAR(x, layout.page.contentRect().width(), 0.001);

  // Numbers and a date wider than their cells, numbers that fit, and a code too long for its cell.
  QStandardItemModel model(2, static_cast<int>(columns.size()));
  for (int c = 0; c < columns.size(); ++c) {
    model.setHeaderData(c, Qt::Horizontal, columns[c].field, data::kFieldNameRole);
    for (int r = 0; r < 2; ++r) model.setItem(r, c, new QStandardItem(QStringLiteral("x")));
  }
  model.item(0, 0)->setData(QStringLiteral("0000(HB)-20240305-000123"), Qt::DisplayRole);
  model.item(0, 1)->setData(12345678901.25, data::kRawValueRole);
  model.item(0, 3)->setData(0.95, data::kRawValueRole);
  model.item(0, 5)->setData(100.5, data::kRawValueRole);
  model.item(0, 6)->setData(QStringLiteral("2024-03-05"), Qt::DisplayRole);
  model.item(1, 0)->setData(QStringLiteral("0001"), Qt::DisplayRole);
  const PreparedReport report = prepareReport(layout, &model);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wide.pdf"));
  ASSERT_TRUE(writePdf(report, path));
  keepSample(path, QStringLiteral("wide-list.pdf"));
  const QList<QPair<QString, QRectF>> words = pdfWords(path);
  const struct {
    const char* text;
    bool wider;  // than its cell in the column's font
    bool right;  // aligned
  } figures[] = {{"12,345,678,901.25", true, true}, {"0.95", false, true}, {"100.5", false, true},
                 {"2024-03-05", true, false}};
  for (const auto& f : figures) {
    const QString text = QString::fromUtf8(f.text);
    const auto placed = std::find_if(report.pages[0].objects.begin(), report.pages[0].objects.end(),
                                     [&](const PlacedObject& o) { return o.text == text; });
    ASSERT_NE(placed, report.pages[0].objects.end()) << f.text;
    const QRectF cell = placed->object.rect;
    EXPECT_EQ(textWidthMm(placed->object.font, text) > cell.width(), f.wider) << f.text;
    const auto word = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.first == text; });
    ASSERT_NE(word, words.end()) << f.text << " is not printed as one word";
    EXPECT_GE(word->second.left(), cell.left()) << f.text;
    EXPECT_LE(word->second.right(), cell.right()) << f.text;
    EXPECT_EQ(word->second.center().x() > cell.center().x(), f.right) << f.text;
  }
  // The long code wraps within its cell, and its row grows to show it.
  QList<double> rowHeights;
  for (const PlacedBand& b : report.pages[0].bands) {
    if (b.type == BandType::MasterData) rowHeights << b.rect.height();
  }
  ASSERT_EQ(rowHeights.size(), 2);
  EXPECT_GT(rowHeights[0], rowHeights[1] + 2);
}

// The columns that do not fit the paper print on further sheets across,
// each beginning with the first column again so that its rows can be told
// apart; the sheets of one page follow each other and hold the same rows,
// every sheet is numbered and carries its totals.
TEST(ReportPdfTest, AWideListPrintsEveryColumnOnSheetsAcross) {
  const ReportDescriptor descriptor = wideList();
  ReportDescriptor summed = descriptor;
  for (int i = 10; i < summed.columns.size(); i += 5) summed.columns[i].sum = true;
  const ReportLayout layout = defaultLayout(summed);
  const QRectF content = layout.page.contentRect();
  constexpr int kRows = 70;  // the first row names its columns, the others count 1 in f10
  QStandardItemModel model(kRows, static_cast<int>(descriptor.columns.size()));
  for (int c = 0; c < descriptor.columns.size(); ++c) {
    model.setHeaderData(c, Qt::Horizontal, descriptor.columns[c].field, data::kFieldNameRole);
    for (int r = 0; r < kRows; ++r) {
      auto* item = new QStandardItem(QStringLiteral("%1-%2").arg(r).arg(c));
      if (descriptor.columns[c].field == QStringLiteral("f10") && r > 0) item->setData(1.0, data::kRawValueRole);
      model.setItem(r, c, item);
    }
    model.item(0, c)->setData(QStringLiteral("c%1").arg(c), Qt::DisplayRole);
  }
  const PreparedReport report = prepareReport(layout, &model);

  // Every column is printed, on the sheet where its cell of the first row is.
  QMap<QString, int> sheetOf;
  int sheets = 0;
  for (int i = 0; i < report.pages.size(); ++i) {
    for (const QString& text : report.pages[i].texts()) {
      if (text.startsWith(QLatin1Char('c')) && !sheetOf.contains(text)) sheetOf.insert(text, i);
    }
    if (report.pages[i].texts().contains(QStringLiteral("c0"))) sheets = i + 1;
  }
  ASSERT_GE(sheets, 2);
  for (int c = 1; c < descriptor.columns.size(); ++c) EXPECT_TRUE(sheetOf.contains(QStringLiteral("c%1").arg(c))) << c;
  ASSERT_EQ(report.pages.size() % sheets, 0);
  const qsizetype pages = report.pages.size() / sheets;
  EXPECT_GE(pages, 2);

  for (int i = 0; i < report.pages.size(); ++i) {
    SCOPED_TRACE(i);
    const PreparedPage& page = report.pages[i];
    const PreparedPage& first = report.pages[i - i % sheets];
    // Everything lies on the paper, the first column leading.
    double left = content.right();
    QStringList firstColumn;
    for (const PlacedObject& o : page.objects) {
      EXPECT_GE(o.object.rect.left(), content.left() - 0.001) << o.text.toStdString();
      EXPECT_LE(o.object.rect.left(), content.right()) << o.text.toStdString();
      if (o.object.field == QStringLiteral("wldwbh")) firstColumn << o.text;
      if (o.object.kind == ObjectKind::Field) left = std::min(left, o.object.rect.left());
    }
    EXPECT_NEAR(left, content.left(), 0.001);
    // The sheets of a page hold its rows.
    QStringList rowsOfFirst;
    for (const PlacedObject& o : first.objects) {
      if (o.object.field == QStringLiteral("wldwbh")) rowsOfFirst << o.text;
    }
    EXPECT_EQ(firstColumn, rowsOfFirst);
    EXPECT_FALSE(firstColumn.isEmpty());
    EXPECT_TRUE(page.texts().contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(i + 1).arg(report.pages.size())));
  }
  // The last page's sheets carry the totals of their columns.
  const PreparedPage& lastWithF10 = report.pages[(pages - 1) * sheets + sheetOf.value(QStringLiteral("c10"))];
  EXPECT_TRUE(lastWithF10.texts().contains(QStringLiteral("69"))) << lastWithF10.texts().join(' ').toStdString();

  // The PDF holds the caption of the last column.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("across.pdf"));
  ASSERT_TRUE(writePdf(report, path));
  keepSample(path, QStringLiteral("wide-list-across.pdf"));
  EXPECT_TRUE(pdfText(path).contains(withoutSpaces(descriptor.columns.last().caption)));
}

}  // namespace
}  // namespace sd
