#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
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

// The PDF writer maps each glyph back to the lowest code point the font shows
// with it. The CJK fonts show the radicals (U+2E80 to U+2FDF) with the glyphs
// of the ideographs, so extracted text has 金 as the radical ⾦. This maps such
// radicals back to the ideograph of the same glyph.
QString unifyRadicals(const QString& text) {
  static const QHash<QChar, QChar> ideographOf = [] {
    const QRawFont font = QRawFont::fromFont(reportFont({}));
    QHash<quint32, QChar> byGlyph;
    for (char16_t u = 0x4E00; u <= 0x9FFF; ++u) {
      const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(u)));
      if (!glyphs.isEmpty() && glyphs[0] && !byGlyph.contains(glyphs[0])) byGlyph.insert(glyphs[0], QChar(u));
    }
    QHash<QChar, QChar> map;
    for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
      const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(r)));
      if (!glyphs.isEmpty() && byGlyph.contains(glyphs[0])) map.insert(QChar(r), byGlyph.value(glyphs[0]));
    }
    return map;
  }();
  QString unified = text;
  for (QChar& c : unified) c = ideographOf.value(c, c);
  return unified;
}

QString withoutSpaces(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// The text of a PDF file as pdftotext reads it, without white space (the
// extraction guesses spaces from the gaps between glyphs).
QString pdfText(const QString& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) {
    ADD_FAILURE() << "pdftotext is missing (package poppler-utils, installed by scripts/setup)";
    return {};
  }
  QProcess process;
  process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                       QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000));
  return withoutSpaces(unifyRadicals(QString::fromUtf8(process.readAllStandardOutput())));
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

}  // namespace
}  // namespace sd
