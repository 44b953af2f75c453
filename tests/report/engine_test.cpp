/*
 * Drives the report engine from end to end: a band layout, built by hand or by the defaults, and a
 * sample sales model go into prepareReport, and the pages that come back are checked for their
 * bands, rectangles and filled texts. Several tests start from one grouped layout and alter it by
 * band index before preparing it, so they depend on its band order. Two tests go around the
 * paginator: one gives the expression evaluator a hand-made context, the other runs the barcode
 * encoder over a table of inputs.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "core/data/FieldRoles.h"
#include "core/report/Barcode.h"
#include "core/report/DefaultLayout.h"
#include "core/report/NumberFormat.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportExpression.h"
#include "tests/report/SampleData.h"

namespace sd {
namespace {

using namespace report;
using test::textObject;

// The objects keep the order given here, and the stretching test reads the placed objects back by
// that index. The group field is left empty for bands that neither open nor close a group.
Band band(BandType type, double height, QList<ReportObject> objects, const QString& group = {}) {
  Band b;
  b.type = type;
  b.height = height;
  b.objects = objects;
  b.groupField = group;
  return b;
}

// A grouped list: title, page and column headers, warehouse groups with
// subtotals, a summary and page numbers.
ReportLayout groupedLayout() {
  ReportLayout layout;
  // A total taken from a data field rather than from an expression inside a text. It starts at 120
  // mm, clear of the subtotal text that ends at 100 mm.
  ReportObject subtotalQty;
  subtotalQty.kind = ObjectKind::Field;
  subtotalQty.field = QStringLiteral("sl");
  subtotalQty.aggregate = Aggregate::Sum;
  subtotalQty.rect = QRectF(120, 0, 30, 6);
  // Tests reach these bands by position: 1 is the page header, 4 the data band, 5 the group footer
  // and 7 the page footer, so a band inserted or moved here breaks them. The group header names
  // its field ckmc and the footer CKMC; the group totals expected below need the two to match
  // whatever their case.
  layout.bands = {
      band(BandType::ReportTitle, 20, {textObject(QStringLiteral("销售出货明细表"), QRectF(0, 0, 180, 10))}),
      band(BandType::PageHeader, 8, {textObject(QStringLiteral("页眉 [PAGE]"), QRectF(0, 0, 180, 6))}),
      band(BandType::ColumnHeader, 7, {textObject(QStringLiteral("商品名称 数量 金额"), QRectF(0, 0, 180, 7))}),
      band(BandType::GroupHeader, 7, {textObject(QStringLiteral("仓库：[ckmc]"), QRectF(0, 0, 180, 7))},
           QStringLiteral("ckmc")),
      band(BandType::MasterData, 6, {textObject(QStringLiteral("[LINE] [spmc] [sl] [je]"), QRectF(0, 0, 180, 6))}),
      band(BandType::GroupFooter, 7,
           {textObject(QStringLiteral("小计 [SUM(je)]"), QRectF(0, 0, 100, 7)), subtotalQty}, QStringLiteral("CKMC")),
      band(BandType::Summary, 12, {textObject(QStringLiteral("总计 [SUM(je):#,##0.00] 共[COUNT]行"), QRectF(0, 0, 180, 7))}),
      band(BandType::PageFooter, 8, {textObject(QStringLiteral("第[PAGE]页/共[PAGES]页"), QRectF(0, 0, 180, 6))}),
  };
  return layout;
}

// Keeps the order of placement and any repeats, so callers can count a type, compare neighbours by
// index or match the whole sequence.
QList<BandType> typesOf(const PreparedPage& page) {
  QList<BandType> types;
  for (const PlacedBand& b : page.bands) types << b.type;
  return types;
}

TEST(ReportEngineTest, LongListPaginatesWithHeadersOnEveryPageGroupTotalsAndOneSummary) {
  const auto model = test::salesLines(250, 5);
  const ReportLayout layout = groupedLayout();
  const PreparedReport report = prepareReport(layout, model.get());
  const int pages = static_cast<int>(report.pages.size());
  // Stops the test here when pages are missing, since the checks below index into them.
  ASSERT_GE(pages, 7);  // 250 rows of 6 mm need more than 1.5 m of paper

  // The 8 is the height of the page footer band in groupedLayout and has to change with it.
  const double footTop = layout.page.contentRect().bottom() - 8;
  QList<int> printedRows;
  int summaries = 0;
  QStringList groupTotals;
  for (int p = 0; p < pages; ++p) {
    const PreparedPage& page = report.pages[p];
    const QList<BandType> types = typesOf(page);
    SCOPED_TRACE(p);
    EXPECT_EQ(types.count(BandType::ReportTitle), p == 0 ? 1 : 0);
    EXPECT_EQ(types.count(BandType::PageHeader), 1);
    EXPECT_EQ(types.count(BandType::ColumnHeader), 1);
    EXPECT_EQ(types.count(BandType::PageFooter), 1);
    // Holds on the first page too, where the title comes before both headers and shifts their
    // indexes by one.
    EXPECT_EQ(types.indexOf(BandType::ColumnHeader), types.indexOf(BandType::PageHeader) + 1);
    // On the first page the title is the first text; from the second on it is the page header with
    // its 1-based number, so p = 1 expects 页眉 2.
    EXPECT_EQ(page.texts().constFirst(), p == 0 ? QStringLiteral("销售出货明细表") : QStringLiteral("页眉 %1").arg(p + 1));
    // The page total is known only once all rows are placed, so this also proves that the engine
    // fills it in afterwards.
    EXPECT_EQ(page.texts().constLast(), QStringLiteral("第%1页/共%2页").arg(p + 1).arg(pages));
    // A group header is never the last band above the page footer.
    EXPECT_NE(types.at(types.size() - 2), BandType::GroupHeader);
    for (const PlacedBand& b : page.bands) {
      if (b.type == BandType::PageFooter) {
        EXPECT_DOUBLE_EQ(b.rect.top(), footTop);
      } else {
        EXPECT_LE(b.rect.bottom(), footTop + 0.001);
      }
      // Gathers the model rows in print order over all pages; the comparison with 0 to 249 below
      // then catches a row lost, repeated or swapped at a page break.
      if (b.type == BandType::MasterData) printedRows << b.row;
      if (b.type == BandType::Summary) {
        ++summaries;
        EXPECT_EQ(p, pages - 1);
      }
    }
    for (const PlacedObject& o : page.objects) {
      // The prefix picks the subtotal text and passes over the quantity total in the same band,
      // which prints a bare number.
      if (o.text.startsWith(QStringLiteral("小计"))) groupTotals << o.text;
    }
  }
  QList<int> all;
  for (int r = 0; r < 250; ++r) all << r;
  EXPECT_EQ(printedRows, all);
  EXPECT_EQ(summaries, 1);

  QStringList expectedTotals;
  for (int g = 0; g < 5; ++g) {
    // Five groups over 250 rows hold 50 rows each and both bounds are inclusive: g = 1 covers rows
    // 50 to 99. A SUM without a format of its own prints with two decimals.
    expectedTotals << QStringLiteral("小计 ") + formatNumber(test::salesAmount(*model, g * 50, g * 50 + 49), QStringLiteral("0.00"));
  }
  EXPECT_EQ(groupTotals, expectedTotals);

  const QStringList last = report.pages.last().texts();
  EXPECT_TRUE(last.contains(QStringLiteral("总计 %1 共250行")
                                .arg(formatNumber(test::salesAmount(*model, 0, 249), QStringLiteral("#,##0.00")))));
  // Line numbers restart in each group; the data-field total of a group sums its quantities.
  EXPECT_TRUE(report.pages.first().texts().contains(QStringLiteral("1 东北五常大米 1 3.50")));
}

TEST(ReportEngineTest, GroupsSkipTheirFooterWithoutOneAndHeadersCanSkipFirstAndLastPages) {
  const auto model = test::salesLines(120, 2);
  ReportLayout layout = groupedLayout();
  layout.bands[1].printOnFirstPage = false;
  layout.bands[7].printOnLastPage = false;
  // Must come after the change to band 7, because removing band 5 moves the page footer down to
  // index 6.
  layout.bands.removeAt(5);  // no group footer
  const PreparedReport report = prepareReport(layout, model.get());
  // With a single page the first would also be the last, and the checks below would contradict
  // each other.
  ASSERT_GE(report.pages.size(), 2);
  EXPECT_FALSE(typesOf(report.pages.first()).contains(BandType::PageHeader));
  EXPECT_TRUE(typesOf(report.pages.first()).contains(BandType::PageFooter));
  EXPECT_TRUE(typesOf(report.pages.last()).contains(BandType::PageHeader));
  EXPECT_FALSE(typesOf(report.pages.last()).contains(BandType::PageFooter));
  int headers = 0;
  for (const PreparedPage& page : report.pages) headers += typesOf(page).count(BandType::GroupHeader);
  // One header for each of the two groups: a group that runs on to another page does not print its
  // header again.
  EXPECT_EQ(headers, 2);
}

TEST(ReportEngineTest, EmptyDataStillPrintsTitleHeadersAndZeroTotals) {
  const auto model = test::salesLines(0);
  const PreparedReport report = prepareReport(groupedLayout(), model.get());
  ASSERT_EQ(report.pages.size(), 1);
  // With no rows there is no group to open, so the group header and footer drop out along with the
  // data band, while the summary still prints its sum and count as zero.
  EXPECT_EQ(typesOf(report.pages[0]),
            (QList<BandType>{BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::Summary,
                             BandType::PageFooter}));
  EXPECT_TRUE(report.pages[0].texts().contains(QStringLiteral("总计 0.00 共0行")));
}

TEST(ReportEngineTest, NamedObjectsAndValuesAreFilledIntoTheDefaultLayout) {
  const auto model = test::salesLines(3);
  ReportDescriptor descriptor;
  descriptor.title = QStringLiteral("采购进货单");
  descriptor.headerFields = {{QStringLiteral("单据编号"), QStringLiteral("djbh")},
                             {QStringLiteral("仓库"), QStringLiteral("ckmc")}};
  descriptor.columns = columnsFromModel(*model);
  // Uses the model's column index on the descriptor's list, which works because columnsFromModel
  // keeps the model's column order.
  descriptor.columns[test::salesColumn(QStringLiteral("je"))].sum = true;
  descriptor.amountInWords = true;
  const ReportLayout layout = defaultLayout(descriptor);
  ASSERT_TRUE(layout.hasObject(kCompanyNameObject));
  ASSERT_TRUE(layout.hasObject(kAmountInWordsObject));
  ASSERT_TRUE(layout.hasObject(kOperatorNameObject));

  const ReportValues values{{kCompanyNameObject, QStringLiteral("华兴商贸有限公司")},
                            {kAmountInWordsObject, QStringLiteral("壹仟零伍元整")},
                            {kOperatorNameObject, QStringLiteral("张三")},
                            {QStringLiteral("djbh"), QStringLiteral("CJ20240305-0001")}};
  // A fixed time makes the printed date predictable; it is expected below as 2024-03-05.
  const QDateTime now(QDate(2024, 3, 5), QTime(9, 30));
  const PreparedReport report = prepareReport(layout, model.get(), values, now);
  ASSERT_EQ(report.pages.size(), 1);
  // The document number comes from the values given above, but the warehouse has no entry there
  // and is filled from the data rows.
  const QStringList texts = report.pages[0].texts();
  for (const QString& expected :
       {QStringLiteral("华兴商贸有限公司"), QStringLiteral("采购进货单"), QStringLiteral("单据编号：CJ20240305-0001"),
        QStringLiteral("仓库：总仓"), QStringLiteral("壹仟零伍元整"), QStringLiteral("张三"),
        QStringLiteral("打印日期：2024-03-05"), QStringLiteral("合计"),
        formatNumber(test::salesAmount(*model, 0, 2), QStringLiteral("0.00")), QStringLiteral("第 1 页 / 共 1 页")}) {
    // Compares whole list entries, so an expected string must be the complete text of one object,
    // caption included.
    EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
  }
  // Without values the named objects stay empty instead of showing their names.
  const QStringList bare = prepareReport(layout, model.get(), {}, now).pages[0].texts();
  // Joined into one string because contains on the list would find only an entry equal to the
  // name, not one that has it as a part.
  EXPECT_FALSE(bare.join(QLatin1Char(' ')).contains(QStringLiteral("YMemo")));
}

TEST(ReportEngineTest, ExpressionsOverFieldsValuesAndTotals) {
  const auto model = test::salesLines(4);
  const ReportData data(model.get());
  const ReportValues values{{QStringLiteral("czy"), QStringLiteral("李四")}, {QStringLiteral("spmc"), QStringLiteral("覆盖")}};
  EvalContext c;
  // The context keeps pointers, so the data and the values must outlive it.
  c.data = &data;
  c.values = &values;
  // Rows count from 0, so this is the second row, with quantity 8. The totals run over first to
  // last, both inclusive: quantities 1, 8, 15 and 22 give a sum of 46 and an average of 11.5.
  c.row = 1;
  c.first = 0;
  c.last = 3;
  c.page = 2;
  c.line = 2;
  c.now = QDateTime(QDate(2024, 12, 31), QTime(23, 5, 6));
  const double total = test::salesAmount(*model, 0, 3);
  // The table also fixes the parsing rules: field and function names match in either case, only
  // the first colon separates a name from its format (TIME:HH:mm), and an unknown name, empty
  // brackets or an unclosed bracket stay in the text as written.
  const struct {
    const char* text;
    QString expected;
  } cases[] = {
      {"操作员：[czy]", QStringLiteral("操作员：李四")},
      {"[spmc]", QStringLiteral("覆盖")},  // a named value wins over a field
      {"[SPBH]/[spgg]", QStringLiteral("SP1002/5L/桶")},
      {"[sl:0.000]", QStringLiteral("8.000")},
      {"[SUM(je)]", formatNumber(total, QStringLiteral("0.00"))},
      {"[sum(je):#,##0.0]", formatNumber(total, QStringLiteral("#,##0.0"))},
      {"[COUNT]行 [MAX(sl)] [MIN(sl)]", QStringLiteral("4行 22 1")},
      {"[AVG(sl):0.##]", QStringLiteral("11.5")},
      {"[PAGE]/[LINE] [DATE] [TIME:HH:mm]", QStringLiteral("2/2 2024-12-31 23:05")},
      {"[DATE:yyyy年M月d日]", QStringLiteral("2024年12月31日")},
      {"[nosuch] [SUM(nosuch)] [] a[b", QStringLiteral("[nosuch] [SUM(nosuch)] [] a[b")},
  };
  for (const auto& t : cases) EXPECT_EQ(evaluateText(QString::fromUtf8(t.text), c), t.expected) << t.text;
  // The evaluator cannot know the page count yet, so it leaves a marker in the text for the engine
  // to replace once pagination is done.
  EXPECT_EQ(evaluateText(QStringLiteral("第[PAGE]页/共[PAGES]页"), c), QStringLiteral("第2页/共") + kPageCountMarker + QStringLiteral("页"));
}

TEST(ReportEngineTest, StretchingTextGrowsItsBandAndTheCellsBesideIt) {
  auto model = test::salesLines(2);
  model->item(0, test::salesColumn(QStringLiteral("spmc")))
      ->setData(QStringLiteral("一个非常长的商品名称需要在打印时自动换行显示完整的内容而不是被截断"), Qt::DisplayRole);
  ReportObject name = textObject(QStringLiteral("[spmc]"), QRectF(0, 0, 30, 6));
  name.wordWrap = name.stretch = true;
  name.frame = FrameAll;
  ReportObject amount = textObject(QStringLiteral("[je]"), QRectF(30, 0, 20, 6));
  amount.frame = FrameAll;
  // Ends at 3 mm in a band of 6 mm, so it does not touch the band's bottom edge, unlike the amount
  // beside it.
  ReportObject mark = textObject(QStringLiteral("*"), QRectF(50, 0, 5, 3));
  ReportLayout layout;
  layout.bands = {band(BandType::MasterData, 6, {name, amount, mark})};
  const PreparedPage page = prepareReport(layout, model.get()).pages.at(0);
  ASSERT_EQ(page.bands.size(), 2);
  const double grown = page.bands[0].rect.height();
  // More than twice the design height of 6 mm, so the name must have wrapped on to several lines.
  EXPECT_GT(grown, 12);
  EXPECT_DOUBLE_EQ(page.objects[0].object.rect.height(), grown);
  EXPECT_DOUBLE_EQ(page.objects[1].object.rect.height(), grown);  // reaches the band's bottom: grows
  EXPECT_DOUBLE_EQ(page.objects[2].object.rect.height(), 3);  // does not
  EXPECT_DOUBLE_EQ(page.bands[1].rect.height(), 6);  // a short name keeps the design height
  EXPECT_DOUBLE_EQ(page.bands[1].rect.top(), page.bands[0].rect.bottom());
}

TEST(ReportEngineTest, ARowTallerThanAPageGoesOnOverTheNextPagesAndNeverOverTheFooter) {
  auto model = test::salesLines(3);
  QStringList lines;
  for (int i = 1; i <= 150; ++i) lines << QStringLiteral("第%1行 备注说明").arg(i);
  // The explicit line breaks matter: each line is short enough for the 120 mm cell, so the text
  // can only be divided at these breaks.
  const QString memo = lines.join(QLatin1Char('\n'));
  model->item(1, test::salesColumn(QStringLiteral("spmc")))->setData(memo, Qt::DisplayRole);
  ReportObject name = textObject(QStringLiteral("[spmc]"), QRectF(0, 0, 120, 6));
  name.wordWrap = name.stretch = true;
  name.frame = FrameAll;
  ReportObject amount = textObject(QStringLiteral("[je]"), QRectF(120, 0, 30, 6));
  amount.frame = FrameAll;
  ReportObject rule;
  rule.kind = ObjectKind::Line;
  rule.rect = QRectF(155, 0, 0, 6);  // a vertical line the height of the row
  ReportLayout layout = groupedLayout();
  layout.bands[4] = band(BandType::MasterData, 6, {name, amount, rule});
  const PreparedReport report = prepareReport(layout, model.get());
  const int pages = static_cast<int>(report.pages.size());
  ASSERT_GE(pages, 3);  // 150 lines of about 4 mm

  const double footTop = layout.page.contentRect().bottom() - 8;
  QStringList names;
  QStringList amounts;
  QList<int> pagesOfTheRow;
  for (int p = 0; p < pages; ++p) {
    const PreparedPage& page = report.pages[p];
    SCOPED_TRACE(p);
    EXPECT_EQ(typesOf(page).count(BandType::PageHeader), 1);
    EXPECT_EQ(typesOf(page).count(BandType::PageFooter), 1);
    for (const PlacedBand& b : page.bands) {
      if (b.type != BandType::PageFooter) {
        EXPECT_LE(b.rect.bottom(), footTop + 0.001);
      }
      if (b.type == BandType::MasterData && b.row == 1) pagesOfTheRow << p;
    }
    for (const PlacedObject& o : page.objects) {
      // Compares the object's template, not its filled text, to pick out the cells of the data
      // row. The page footer's own objects lie below the limit and must stay out of this check.
      if (o.object.text == QLatin1String("[spmc]") || o.object.text == QLatin1String("[je]") ||
          o.object.kind == ObjectKind::Line) {
        EXPECT_LE(o.object.rect.bottom(), footTop + 0.001) << o.text.toStdString();
      }
      if (o.object.text == QLatin1String("[spmc]")) names << o.text;
      // Pieces with no text are skipped, so the list counts how often a figure is really printed.
      if (o.object.text == QLatin1String("[je]") && !o.text.isEmpty()) amounts << o.text;
    }
  }
  // The row starts below the first row and goes on over the next pages, each
  // line printed once and in order.
  ASSERT_GE(pagesOfTheRow.size(), 3);
  EXPECT_EQ(pagesOfTheRow.constFirst(), 0);
  // Index and page agree only if the row takes up consecutive pages from the first on, with one
  // band on each.
  for (int i = 1; i < pagesOfTheRow.size(); ++i) EXPECT_EQ(pagesOfTheRow[i], i);
  // One piece for each page of the long row, plus the names of the rows before and after it.
  ASSERT_EQ(names.size(), pagesOfTheRow.size() + 2);
  EXPECT_EQ(names.constFirst(), QStringLiteral("东北五常大米"));
  EXPECT_EQ(names.constLast(), QStringLiteral("康师傅红烧牛肉面"));
  // Leaves out the first and last names. A page break takes the place of the line break where the
  // text was divided, so joining the pieces with line breaks must give back the memo exactly.
  EXPECT_EQ(names.mid(1, names.size() - 2).join(QLatin1Char('\n')), memo);
  EXPECT_EQ(amounts.size(), 3);  // the row's amount is printed once, beside its first lines
  // On each later page the row goes on right below the column header.
  for (int p = 1; p < pagesOfTheRow.size(); ++p) {
    const QList<BandType> types = typesOf(report.pages[p]);
    EXPECT_EQ(types.indexOf(BandType::MasterData), types.indexOf(BandType::ColumnHeader) + 1) << p;
  }
}

TEST(ReportEngineTest, LabelsRunAcrossTheColumnsOfTheDataBand) {
  auto model = test::salesLines(10);
  // Renames the item code's field to sptxm, so that its values turn up as the barcode data checked
  // below.
  model->setHeaderData(test::salesColumn(QStringLiteral("spbh")), Qt::Horizontal, QStringLiteral("sptxm"),
                       data::kFieldNameRole);
  const ReportLayout layout = defaultLabelLayout();
  const PreparedReport report = prepareReport(layout, model.get());
  ASSERT_EQ(report.pages.size(), 1);
  QList<double> xs;
  QList<double> ys;
  for (const PlacedBand& b : report.pages[0].bands) {
    // Compares doubles exactly, so labels in one column must share the very same left edge, and
    // those in one row the same top; a rounding difference would count as a further column or row.
    if (!xs.contains(b.rect.left())) xs << b.rect.left();
    if (!ys.contains(b.rect.top())) ys << b.rect.top();
  }
  EXPECT_EQ(xs.size(), 3);
  EXPECT_EQ(ys.size(), 4);  // 10 labels: three full rows and one
  EXPECT_TRUE(report.pages[0].texts().contains(QStringLiteral("SP1001")));  // the barcode's data

  // A sheet holds eight rows of three; the 25th label starts the next page.
  EXPECT_EQ(prepareReport(layout, test::salesLines(25).get()).pages.size(), 2);
}

TEST(BarcodeTest, EncodesTheKindsLabelsNeed) {
  // Auto completes 12 digits with a check digit: for 690123456789 the weighted sum is 26 + 3 × 34
  // = 128, so 2 is added to reach 130. Thirteen digits with a wrong check digit fall back to Code
  // 128, whereas an explicitly chosen EAN-13 fails on bad input and does not switch kind.
  const struct {
    BarcodeType type;
    const char* data;
    bool ok;
    // The kind expected in the result, also when encoding fails.
    BarcodeType used;
    const char* text;
  } cases[] = {
      {BarcodeType::Auto, "690123456789", true, BarcodeType::Ean13, "6901234567892"},
      {BarcodeType::Auto, "6901234567892", true, BarcodeType::Ean13, "6901234567892"},
      {BarcodeType::Auto, "6901234567890", true, BarcodeType::Code128, "6901234567890"},  // wrong check digit
      {BarcodeType::Auto, "SP-1001", true, BarcodeType::Code128, "SP-1001"},
      {BarcodeType::Auto, "96385074", true, BarcodeType::Ean8, "96385074"},
      {BarcodeType::Code128, "ABC-123 x", true, BarcodeType::Code128, "ABC-123 x"},
      {BarcodeType::Ean13, "69012345678", false, BarcodeType::Ean13, ""},
      {BarcodeType::Ean13, "69012345678AB", false, BarcodeType::Ean13, ""},
      {BarcodeType::Code39, "SP1001", true, BarcodeType::Code39, "*SP1001*"},
      {BarcodeType::QrCode, "商品SP1001", true, BarcodeType::QrCode, ""},
      {BarcodeType::Code128, "", false, BarcodeType::Code128, ""},
  };
  for (const auto& c : cases) {
    const BarcodeSymbol s = encodeBarcode(c.type, QString::fromUtf8(c.data));
    SCOPED_TRACE(c.data);
    EXPECT_EQ(s.ok, c.ok) << s.error.toStdString();
    EXPECT_EQ(s.type, c.used);
    if (s.ok) {
      EXPECT_FALSE(s.bars.isEmpty());
      // The QR row's text in the table is only a filler and is not compared.
      if (c.type != BarcodeType::QrCode) {
        EXPECT_EQ(s.text, QString::fromUtf8(c.text));
      }
    } else {
      EXPECT_FALSE(s.error.isEmpty());
    }
  }
}

}  // namespace
}  // namespace sd
