// The statistics of purchase receipts, returns and exchanges and the price
// reports over one small fixture: a receipt and a return of one goods item
// on one day, a receipt and an exchange of another at other prices, a void
// return, an unaudited receipt, a receipt in dollars and boxes, and a
// receipt entered last with the earliest date.

#include "purchase/PurchaseStatistics.h"
#include "purchase/PurchaseWindows.h"
#include "purchase/ReturnReports.h"
#include "tests/purchase/report_fixture.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using dictionary::FilterValues;
using document::DocumentReportDescriptor;
using sd::test::perGoods;

class PurchaseStatisticsTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    dollarsAndBoxes();
    receipt("CJ2603050001", "2026-03-05 09:00", "人民币", 0, "Y", "N", 10, {{"G1", "个", 10, 5, 50}});
    receipt("CT2603050001", "2026-03-05 15:00", "人民币", 0, "Y", "N", 8, {{"G1", "个", 4, 5, 20}});
    receipt("CT2603050002", "2026-03-05 16:00", "人民币", 0, "Y", "Y", 0, {{"G1", "个", 100, 5, 500}});
    receipt("CJ2603050002", "2026-03-05 17:00", "人民币", 0, "N", "N", 0, {{"G1", "个", 1, 999, 999}});
    receipt("CJ2603060001", "2026-03-06 09:00", "人民币", 13, "Y", "N", 0, {{"G2", "个", 10, 3, 30}});
    receipt("CH2603060001", "2026-03-06 10:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 10, 2, 20}});
    receipt("CJ2603070001", "2026-03-07 09:00", "美元", 0, "Y", "N", 0, {{"G1", "箱", 1, 120, 120}});
    receipt("CJ2603010001", "2026-03-01 09:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 2, 4, 8}, {"G2", "个", 0, 0, 0}});
  }

  static QStringList daily(const DocumentReportDescriptor& report, QDate day, const char* audited,
                           const QString& field) {
    FilterValues values;
    values.texts = {{u"a.sfsh"_s, QString::fromUtf8(audited)}};
    values.dates = {{u"a.kdrq"_s, day}};
    return perGoods(list(report, values), field);
  }
};

// Receipts count positive, returns and exchanges negative; void documents
// never count, unaudited ones only when the audit box is emptied.
TEST_F(PurchaseStatisticsTest, ReturnsAndExchangesCountNegative) {
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QDate day;
    const char* audited;
    const char* field;
    QStringList expected;
  } cases[] = {
      {"receipt less return", purchaseDailyStatistics(), {2026, 3, 5}, "Y", "sumsl", {u"G1:6"_s}},
      {"its amount", purchaseDailyStatistics(), {2026, 3, 5}, "Y", "sumwqsje", {u"G1:30"_s}},
      {"its price", purchaseDailyStatistics(), {2026, 3, 5}, "Y", "avgwqsdj", {u"G1:5"_s}},
      {"saved ones too, never the void", purchaseDailyStatistics(), {2026, 3, 5}, "", "sumsl", {u"G1:7"_s}},
      {"an exchange takes back the receipt", purchaseDailyStatistics(), {2026, 3, 6}, "Y", "sumsl", {u"G2:0"_s}},
      {"whose amounts still differ", purchaseDailyStatistics(), {2026, 3, 6}, "Y", "sumwqsje", {u"G2:10"_s}},
      {"and whose price is 0", purchaseDailyStatistics(), {2026, 3, 6}, "Y", "avgwqsdj", {u"G2:0"_s}},
      {"the month", purchaseMonthlyStatistics(), {2026, 3, 20}, "Y", "sumsl", {u"G1:18"_s, u"G2:2"_s}},
      {"the month in the base currency", purchaseMonthlyStatistics(), {2026, 3, 20}, "Y", "sumwqsje",
       {u"G1:870"_s, u"G2:18"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(daily(c.report, c.day, c.audited, QString::fromUtf8(c.field)), c.expected);
  }
}

TEST_F(PurchaseStatisticsTest, DetailSignsQuantitiesAndAmountsButNotPrices) {
  const db::Rows rows = list(purchaseDetailStatistics(), march());
  EXPECT_EQ(numbers(rows), (QStringList{u"CH2603060001"_s, u"CJ2603010001"_s, u"CJ2603010001"_s, u"CJ2603050001"_s,
                                        u"CJ2603060001"_s, u"CJ2603070001"_s, u"CT2603050001"_s}));
  const db::Row& back = rows.last();
  for (const char* field : {"sl", "je", "sumsl", "sumwqsje", "sumyqsje", "ze"}) {
    EXPECT_LT(back.value(QString::fromUtf8(field)).toDouble(), 0) << field;
  }
  for (const char* field : {"dj", "avgwqsdj", "avgyqsdj", "cxyje"}) {
    EXPECT_GT(back.value(QString::fromUtf8(field)).toDouble(), 0) << field;
  }
  EXPECT_DOUBLE_EQ(back.value(u"ze"_s).toDouble(), -20);
  EXPECT_DOUBLE_EQ(back.value(u"avgwqsdj"_s).toDouble(), 5);
  // The tax of 13% is taken out of the receipt's amount; the zero line's prices are 0.
  EXPECT_NEAR(rows[4].value(u"sumyqsje"_s).toDouble(), 3000.0 / 113, 1e-9);
  EXPECT_DOUBLE_EQ(rows[2].value(u"avgwqsdj"_s).toDouble(), 0);
  const db::Rows summary = list(purchaseSummaryStatistics(), march());
  EXPECT_EQ(perGoods(summary, u"sumsl"_s), (QStringList{u"G1:18"_s, u"G2:2"_s}));
}

// A line stored without an amount keeps none in the statistics: its
// base-currency amounts and prices stay empty in the detail, and a goods
// item whose lines of the day have no amount shows no sums, while its
// quantity counts; the kind's own detail still counts it as 0.
TEST_F(PurchaseStatisticsTest, ALineWithoutAnAmountShowsNoneInTheStatistics) {
  receipt("CJ2603090001", "2026-03-09 09:00", "人民币", 13, "Y", "N", 0, {{"G2", "个", 6, 3, 18}});
  exec("update sp_cgjhjlb set je = null where djbh = 'CJ2603090001'");
  FilterValues day;
  day.texts = {{u"a.sfsh"_s, u"Y"_s}};
  day.dates = {{u"a.kdrq"_s, QDate(2026, 3, 9)}};
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    FilterValues values;
    QStringList expected;  // spbh:sumsl, spbh:sumwqsje, spbh:sumyqsje, spbh:avgwqsdj
  } cases[] = {
      {"the day", purchaseDailyStatistics(), day, {u"G2:6"_s, u"G2:null"_s, u"G2:null"_s, u"G2:null"_s}},
      {"the detail", purchaseDetailStatistics(), sd::test::auditedBetween(QDate(2026, 3, 9), QDate(2026, 3, 9)),
       {u"G2:6"_s, u"G2:null"_s, u"G2:null"_s, u"G2:null"_s}},
      {"the summary", purchaseSummaryStatistics(), sd::test::auditedBetween(QDate(2026, 3, 9), QDate(2026, 3, 9)),
       {u"G2:6"_s, u"G2:null"_s, u"G2:null"_s, u"G2:null"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const db::Rows rows = list(c.report, c.values);
    QStringList seen;
    for (const char* field : {"sumsl", "sumwqsje", "sumyqsje", "avgwqsdj"}) {
      seen << perGoods(rows, QString::fromUtf8(field));
    }
    EXPECT_EQ(seen, c.expected);
  }
  const db::Rows own = list(exchangeDetailReport(), march());
  ASSERT_FALSE(own.isEmpty());
  exec("update sp_cgjhjlb set je = null where djbh = 'CH2603060001'");
  EXPECT_DOUBLE_EQ(list(exchangeDetailReport(), march()).first().value(u"sumwqsje"_s).toDouble(), 0);
  EXPECT_FALSE(list(exchangeDetailReport(), march()).first().value(u"sumwqsje"_s).isNull());
}

// Only audited, not void receipts with a positive quantity: the highest,
// lowest and weighted price per stock unit in the base currency, and the
// line entered last, whatever its date.
TEST_F(PurchaseStatisticsTest, PriceAnalysisAndHistoryReadAuditedReceiptsOnly) {
  const db::Rows analysis = list(purchasePriceAnalysis(), march());
  ASSERT_EQ(analysis.size(), 2);
  const db::Row& g1 = analysis[0];
  EXPECT_DOUBLE_EQ(g1.value(u"wmaxdj"_s).toDouble(), 70);  // 120 dollars at 7 for 12 pieces
  EXPECT_DOUBLE_EQ(g1.value(u"wmindj"_s).toDouble(), 5);
  EXPECT_NEAR(g1.value(u"wavgdj"_s).toDouble(), 890.0 / 22, 1e-9);
  EXPECT_DOUBLE_EQ(g1.value(u"avgwqszjdj"_s).toDouble(), 70);
  EXPECT_EQ(g1.value(u"zjkdrq"_s).toDate(), QDate(2026, 3, 7));
  EXPECT_EQ(g1.value(u"spmc"_s).toString(), conn().scalar(u"select spmc from sp_spb where spbh = 'G1'"_s).toString());
  const db::Row& g2 = analysis[1];
  EXPECT_DOUBLE_EQ(g2.value(u"wmaxdj"_s).toDouble(), 4);
  EXPECT_DOUBLE_EQ(g2.value(u"wmindj"_s).toDouble(), 3);
  EXPECT_DOUBLE_EQ(g2.value(u"avgwqszjdj"_s).toDouble(), 4);  // entered last, dated first
  EXPECT_EQ(g2.value(u"zjkdrq"_s).toDate(), QDate(2026, 3, 1));

  const db::Rows history = list(goodsPriceHistory(), march());
  EXPECT_EQ(numbers(history),
            (QStringList{u"CJ2603070001"_s, u"CJ2603050001"_s, u"CJ2603010001"_s, u"CJ2603060001"_s}));
  EXPECT_DOUBLE_EQ(history[0].value(u"sumwqsje"_s).toDouble(), 840);
  EXPECT_DOUBLE_EQ(history[0].value(u"avgwqsdj"_s).toDouble(), 840);  // per box
  EXPECT_DOUBLE_EQ(history[0].value(u"sumsl"_s).toDouble(), 12);

  // A receipt reversed since disappears from both.
  exec("update sp_cgjhb set sfsh = 'N' where djbh = 'CJ2603070001'");
  EXPECT_DOUBLE_EQ(list(purchasePriceAnalysis(), march())[0].value(u"wmaxdj"_s).toDouble(), 5);
  EXPECT_EQ(list(goodsPriceHistory(), march()).size(), 3);
}

TEST_F(PurchaseStatisticsTest, EachReportOpensFromItsActionUnderItsRights) {
  registerPurchaseWindows();
  const struct {
    const char* action;
    const DocumentReportDescriptor& report;
  } cases[] = {
      {"cggl_cghhmx", exchangeDetailReport()},          {"cggl_cghhhz", exchangeSummaryReport()},
      {"cggl_cgjthhrbb", purchaseDailyStatistics()},    {"cggl_cgjthhybb", purchaseMonthlyStatistics()},
      {"cggl_cgjthhmx", purchaseDetailStatistics()},    {"cggl_cgjthhhz", purchaseSummaryStatistics()},
      {"cggl_cgjgfxb", purchasePriceAnalysis()},        {"cggl_splsjgb", goodsPriceHistory()},
  };
  for (const auto& c : cases) sd::test::expectReportUnderItsAction(conn(), c.action, c.report);
  // The exchange reports list exchanges only.
  EXPECT_EQ(numbers(list(exchangeDetailReport(), march())), QStringList{u"CH2603060001"_s});
}

}  // namespace
}  // namespace sd::purchase::test
