// The sales shipment reports over one small fixture: shipments in two units,
// two warehouses and two currencies, one void, one not audited, a return and
// an exchange that share the tables and count only in the statistics, and
// shipments at the edges of days and months.

#include <QDate>
#include <QDateEdit>

#include "core/reportwindow/ReportWindow.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "sales/ReturnReports.h"
#include "sales/SalesOrderReports.h"
#include "sales/SalesStatistics.h"
#include "sales/SalesWindows.h"
#include "sales/ShipmentReports.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/FilterRows.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::sales::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using dictionary::FilterValues;
using document::DocumentReportDescriptor;

class ShipmentReportsTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    for (const char* table : {"sp_xschjlb", "sp_xschb", "sp_ckb", "sp_bbyhlb", "sp_spb", "sp_sp_dwb", "sp_kdszb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    exec("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓')");
    exec("insert into sp_bbyhlb (bbmc, hl) values ('人民币', 1), ('美元', 7)");
    exec("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个'), ('G2', '梨', '个')");
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)");
    // number, date, warehouse, currency, tax, audited, void; then its lines
    // (goods, unit, quantity, amount).
    shipment("XC2603050001", "2026-03-05 10:30", "总仓", "人民币", 0, "Y", "N", {{"G1", "箱", 2, 240}});
    shipment("XC2603200001", "2026-03-20 09:00", "分仓", "美元", 17, "Y", "N", {{"G2", "个", 10, 117}});
    shipment("XC2603310001", "2026-03-31 23:59", "总仓", "人民币", 0, "Y", "N", {{"G1", "个", 6, 60}});
    shipment("XC2603100001", "2026-03-10 09:00", "总仓", "人民币", 0, "N", "N", {{"G1", "个", 1, 10}});
    shipment("XC2603110001", "2026-03-11 09:00", "总仓", "人民币", 0, "Y", "Y", {{"G1", "个", 1, 10}});
    shipment("XT2603120001", "2026-03-12 09:00", "总仓", "人民币", 0, "Y", "N", {{"G1", "个", 3, 30}});
    shipment("XH2603120001", "2026-03-12 10:00", "总仓", "人民币", 0, "Y", "N", {{"G1", "个", 1, 10}});
    shipment("XC2604010001", "2026-04-01 00:00", "总仓", "人民币", 0, "Y", "N", {{"G2", "个", 1, 1}});
    shipment("XC2402290001", "2024-02-29 12:00", "总仓", "人民币", 0, "Y", "N", {{"G2", "个", 1, 1}});
    shipment("XC2403010001", "2024-03-01 00:00", "总仓", "人民币", 0, "Y", "N", {{"G2", "个", 1, 1}});
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    exec("update sp_xschjlb set thsl = null, hhsl = null");
  }

  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double je;
  };
  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }
  static void shipment(const char* djbh, const char* date, const char* warehouse, const char* currency, double tax,
                       const char* audited, const char* voided, const QList<Line>& lines) {
    exec(
        "insert into sp_xschb (djbh, kdrq, ckmc, wldwbh, wldwmc, jbrxm, bbmc, hsl, sfsh, sfzf, cxyje, ze, wldwdh, "
        "zrxm, kfyxm, bmmc) values (?, ?::timestamp, ?, 'C1', '华联商行', '李四', ?, ?, ?, ?, 5, 0, 'K-1', '张三', "
        "'王五', '销售部')",
        {QString::fromUtf8(djbh), QString::fromUtf8(date), QString::fromUtf8(warehouse), QString::fromUtf8(currency),
         tax, QString::fromUtf8(audited), QString::fromUtf8(voided)});
    for (const Line& l : lines) {
      exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values (?, ?, ?, ?, ?, ?, 1, ?)",
           {QString::fromUtf8(djbh), QString::fromUtf8(l.goods), QString::fromUtf8(l.goods), QString::fromUtf8(l.unit),
            l.sl, l.je / l.sl, l.je});
    }
  }

  // The filter of a detail report as it first shows: audited, not void,
  // shipments of March 2026.
  static FilterValues march() { return sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31)); }
  static db::Rows list(const DocumentReportDescriptor& r, const FilterValues& values) {
    return sd::test::listReport(conn(), r, values);
  }
  static const db::Row* rowOf(const db::Rows& rows, const QString& field, const QVariant& value) {
    for (const db::Row& row : rows) {
      if (row.value(field) == value) return &row;
    }
    return nullptr;
  }

  sd::test::ScriptedMessagesScope messages;
};

TEST_F(ShipmentReportsTest, DetailListsShipmentLinesInStockUnitsAndTheBaseCurrency) {
  const db::Rows rows = list(shipmentDetailReport(), march());
  // Void, unaudited, other months and the return are left out; the last
  // minute of the month counts.
  EXPECT_EQ(sd::test::documentNumbers(rows), (QStringList{u"XC2603050001"_s, u"XC2603200001"_s, u"XC2603310001"_s}));
  const db::Row* boxes = rowOf(rows, u"spdwmc"_s, u"箱"_s);
  ASSERT_TRUE(boxes);
  EXPECT_DOUBLE_EQ(boxes->value(u"sumsl"_s).toDouble(), 24);
  EXPECT_EQ(boxes->value(u"kcdwmc"_s).toString(), u"个"_s);
  EXPECT_DOUBLE_EQ(boxes->value(u"avgwqsdj"_s).toDouble(), 120);  // per unit of the line
  const db::Row* dollars = rowOf(rows, u"djbh"_s, u"XC2603200001"_s);
  ASSERT_TRUE(dollars);
  EXPECT_DOUBLE_EQ(dollars->value(u"sumwqsje"_s).toDouble(), 819);  // 117 at the rate of 7
  EXPECT_DOUBLE_EQ(dollars->value(u"sumyqsje"_s).toDouble(), 700);  // without 17% tax
  EXPECT_DOUBLE_EQ(dollars->value(u"avgwqsdj"_s).toDouble(), 81.9);
  EXPECT_DOUBLE_EQ(dollars->value(u"avgyqsdj"_s).toDouble(), 70);
  EXPECT_EQ(dollars->value(u"ckmc"_s).toString(), u"分仓"_s);
  EXPECT_EQ(dollars->value(u"wldwdh"_s).toString(), u"K-1"_s);
  EXPECT_EQ(dollars->value(u"zrxm"_s).toString(), u"张三"_s);
  EXPECT_EQ(dollars->value(u"bmmc"_s).toString(), u"销售部"_s);
}

TEST_F(ShipmentReportsTest, SummaryAddsTheLinesUpPerGoodsWithPricesPerStockUnit) {
  const db::Rows rows = list(shipmentSummaryReport(), march());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].value(u"spbh"_s).toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(rows[0].value(u"sumsl"_s).toDouble(), 30);  // 2 boxes of 12 and 6 pieces
  EXPECT_DOUBLE_EQ(rows[0].value(u"sumwqsje"_s).toDouble(), 300);
  EXPECT_DOUBLE_EQ(rows[0].value(u"avgwqsdj"_s).toDouble(), 10);
  EXPECT_EQ(rows[1].value(u"spbh"_s).toString(), u"G2"_s);
  EXPECT_DOUBLE_EQ(rows[1].value(u"sumyqsje"_s).toDouble(), 700);
}

TEST_F(ShipmentReportsTest, FilterBoxesNarrowTheDetail) {
  const QString march05 = u"XC2603050001"_s, march20 = u"XC2603200001"_s, march31 = u"XC2603310001"_s;
  const struct {
    const char* name;
    QMap<QString, QString> texts;  // over the first showing's values
    QStringList expected;
  } cases[] = {
      {"audit and void emptied: never the return",
       {{u"a.sfsh"_s, {}}, {u"a.sfzf"_s, {}}},
       {march05, u"XC2603100001"_s, u"XC2603110001"_s, march20, march31}},
      {"void only", {{u"a.sfsh"_s, {}}, {u"a.sfzf"_s, u"Y"_s}}, {u"XC2603110001"_s}},
      {"unit of the line", {{u"b.spdwmc"_s, u"箱"_s}}, {march05}},
      {"part of the customer's name", {{u"a.wldwmc"_s, u"华联"_s}}, {march05, march20, march31}},
      {"customer's number", {{u"a.wldwdh"_s, u"K-"_s}}, {march05, march20, march31}},
      // The warehouse: one name, a list of names to take or to leave out.
      {"one warehouse by name", {{u"a.ckmc"_s, u"总仓"_s}}, {march05, march31}},
      {"either of two warehouses", {{u"a.ckmc"_s, u"/分仓/总仓/"_s}}, {march05, march20, march31}},
      {"one warehouse as a list", {{u"a.ckmc"_s, u"/分仓/"_s}}, {march20}},
      {"every warehouse but one", {{u"a.ckmc"_s, u"\\总仓\\"_s}}, {march20}},
      {"every warehouse but two", {{u"a.ckmc"_s, u"\\总仓\\分仓\\"_s}}, {}},
      {"separators only: the empty name", {{u"a.ckmc"_s, u"//"_s}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilterValues values = march();
    for (auto it = c.texts.cbegin(); it != c.texts.cend(); ++it) values.texts.insert(it.key(), it.value());
    EXPECT_EQ(sd::test::documentNumbers(list(shipmentDetailReport(), values)), c.expected);
  }
  // A warehouse value that does not begin and end with its separator is
  // refused before anything runs, in the full filter and the period one.
  for (const char* malformed : {"/总仓", "总仓/", "分仓/总仓", "\\总仓", "总仓\\分仓"}) {
    for (const DocumentReportDescriptor* r : {&shipmentDetailReport(), &shipmentMonthlyReport()}) {
      SCOPED_TRACE(malformed);
      FilterValues values = march();
      values.texts.insert(u"a.ckmc"_s, QString::fromUtf8(malformed));
      QStringList where;
      db::Params params;
      const auto refusal = dictionary::filterConditions(r->filter, values, where, params);
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->message, u"出库仓库不规范!"_s);
    }
  }
}

// The report filters of shipments, orders and quotations stand in rows of
// four boxes: the customer's number, settlement and the stamps on the fourth
// row, the source number and the warehouse on the fifth, then the date
// ranges, each over two cells, on a row of their own; an order's completion
// choice under them. A kind without a box leaves it out.
TEST_F(ShipmentReportsTest, ReportFiltersStandInTheirRows) {
  session::sysSettings().multiCurrencyEnabled = 1;
  const QStringList lead{u"商品编号 商品名称% 分类名称 单位"_s, u"商品规格% 条码% 单据编号 交易币别"_s,
                         u"客户编号 客户名称% 经办人编号 经办人姓名"_s};
  const QStringList shipments = lead + QStringList{u"客户单号% 结帐方式 审核 作废"_s, u"源单单号% 出库仓库"_s,
                                                   u"出货日期 出货日期 收款期限 收款期限"_s};
  const QStringList orders = lead + QStringList{u"客户单号% 结帐方式 审核 作废"_s, u"源单单号%"_s,
                                                u"订单日期 订单日期 出货期限 出货期限"_s};
  const QStringList quotations = lead + QStringList{u"结帐方式 审核 作废"_s, u"报价日期 报价日期"_s};
  const std::pair<const DocumentReportDescriptor*, QStringList> cases[] = {
      {&shipmentDetailReport(), shipments},
      {&shipmentSummaryReport(), shipments},
      {&shipmentFulfilmentReport(), shipments},
      {&salesOrderDetailReport(), orders},
      {&salesOrderSummaryReport(), orders},
      {&salesOrderFulfilmentReport(), orders + QStringList{u"执行情况"_s}},
      {&quotationDetailReport(), quotations},
      {&quotationSummaryReport(), quotations},
  };
  for (const auto& [report, rows] : cases) {
    SCOPED_TRACE(report->caption.toStdString());
    EXPECT_EQ(sd::test::filterRows(report->filter), rows);
  }
  // The day and month dialogs: one column, each caption above its box.
  const std::pair<const DocumentReportDescriptor*, QStringList> periods[] = {
      {&shipmentDailyReport(), {u"审核"_s, u"出库仓库"_s, u"出货日期"_s}},
      {&shipmentMonthlyReport(), {u"审核"_s, u"出库仓库"_s, u"出货月份"_s}},
      {&salesOrderDailyReport(), {u"审核"_s, u"订单日期"_s}},
      {&salesOrderMonthlyReport(), {u"审核"_s, u"订单月份"_s}},
  };
  for (const auto& [report, rows] : periods) {
    SCOPED_TRACE(report->caption.toStdString());
    EXPECT_TRUE(report->filter.captionsAbove);
    EXPECT_EQ(sd::test::filterRows(report->filter), rows);
  }
  // The tallest of them fits a screen of 1366 × 768 below the main window's
  // caption and menu.
  dictionary::FilterDialog dialog(salesOrderFulfilmentReport().filter, {u"find"_s, u"查询"_s, {}, {}});
  dialog.show();
  EXPECT_LE(dialog.minimumSizeHint().width(), 1366);
  EXPECT_LE(dialog.minimumSizeHint().height(), 768 - 60);
}

TEST_F(ShipmentReportsTest, FulfilmentShowsReturnedAndExchangedQuantitiesInTheLinesUnit) {
  exec("update sp_xschjlb set thsl = 1, hhsl = 0.5 where djbh = 'XC2603050001'");
  const db::Rows rows = list(shipmentFulfilmentReport(), march());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_DOUBLE_EQ(rows[0].value(u"sl"_s).toDouble(), 2);
  EXPECT_DOUBLE_EQ(rows[0].value(u"thsl"_s).toDouble(), 1);  // boxes, not converted
  EXPECT_DOUBLE_EQ(rows[0].value(u"hhsl"_s).toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(rows[0].value(u"sumsl"_s).toDouble(), 24);
  EXPECT_DOUBLE_EQ(rows[1].value(u"thsl"_s).toDouble(), 0);  // never returned
  EXPECT_FALSE(rows[1].value(u"hhsl"_s).isNull());
}

TEST_F(ShipmentReportsTest, DailyAndMonthlyReportsTakeWholeDaysAndMonths) {
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QDate picked;
    const char* audited;
    const char* warehouse;
    QStringList goodsSums;  // spbh:sumsl
  } cases[] = {
      {"the last day's last minute", shipmentDailyReport(), QDate(2026, 3, 31), "Y", "", {u"G1:6"_s}},
      {"the next day's first moment", shipmentDailyReport(), QDate(2026, 4, 1), "Y", "", {u"G2:1"_s}},
      {"saved counts when the audit is emptied", shipmentDailyReport(), QDate(2026, 3, 10), "", "", {u"G1:1"_s}},
      {"saved only", shipmentDailyReport(), QDate(2026, 3, 5), "N", "", {}},
      {"void never counts", shipmentDailyReport(), QDate(2026, 3, 11), "", "", {}},
      {"the return never counts", shipmentDailyReport(), QDate(2026, 3, 12), "", "", {}},
      {"a leap February", shipmentMonthlyReport(), QDate(2024, 2, 10), "Y", "", {u"G2:1"_s}},
      {"March", shipmentMonthlyReport(), QDate(2026, 3, 20), "Y", "", {u"G1:30"_s, u"G2:10"_s}},
      {"March out of one warehouse", shipmentMonthlyReport(), QDate(2026, 3, 1), "Y", "/分仓/", {u"G2:10"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilterValues values;
    values.texts = {{u"a.sfsh"_s, QString::fromUtf8(c.audited)}, {u"a.ckmc"_s, QString::fromUtf8(c.warehouse)}};
    values.dates = {{u"a.kdrq"_s, c.picked}};
    EXPECT_EQ(sd::test::perGoods(list(c.report, values), u"sumsl"_s), c.goodsSums);
  }
}

// The day box of a daily report shows its date in the long form, the month
// box of a monthly report its year and month.
TEST_F(ShipmentReportsTest, TheDayBoxShowsTheLongDateAndTheMonthBoxTheMonth) {
  const struct {
    const DocumentReportDescriptor& report;
    const char* shown;
  } cases[] = {
      {shipmentDailyReport(), "2026年12月7日"},
      {salesOrderDailyReport(), "2026年12月7日"},
      {shipmentMonthlyReport(), "2026年  12月"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report.caption.toStdString());
    dictionary::FilterDialog dialog(c.report.filter, {u"find"_s, u"查询"_s, {}, {}});
    dialog.show();
    auto* day = dialog.findChild<QDateEdit*>(u"a.kdrq"_s);
    ASSERT_TRUE(day);
    day->setDate(QDate(2026, 12, 7));
    EXPECT_EQ(day->text(), QString::fromUtf8(c.shown));
    // The whole text is on view.
    EXPECT_GE(day->width(), day->fontMetrics().horizontalAdvance(day->text()));
  }
}

// The salespersons' and department columns follow the sales performance
// switch; the detail shows them between the fax and the contact.
TEST_F(ShipmentReportsTest, SalespersonColumnsFollowSalesPerformance) {
  const QStringList staff{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s, u"bmmc"_s};
  for (const DocumentReportDescriptor* r : {&shipmentDetailReport(), &shipmentFulfilmentReport()}) {
    QStringList fields;
    for (const grid::GridColumn& c : r->columns) fields << c.field;
    const qsizetype at = fields.indexOf(u"cz"_s);
    EXPECT_EQ(fields.mid(at, 7), QStringList{u"cz"_s} + staff + QStringList{u"lxr_xm"_s});
    EXPECT_EQ(fields.indexOf(u"wldwdh"_s), fields.indexOf(u"ze"_s) + 1);
  }
  for (const int performance : {1, 0}) {
    SCOPED_TRACE(performance);
    session::sysSettings().salesPerformanceEnabled = performance;
    const document::ReportWindowDescriptor descriptor = document::documentReportWindow(shipmentDetailReport());
    document::ReportWindow window(descriptor);
    ASSERT_TRUE(window.isReady());
    const grid::DataGrid& grid = window.page(0).grid();
    for (const QString& field : staff) EXPECT_EQ(grid.isColumnShown(field), performance == 1) << field.toStdString();
    EXPECT_TRUE(grid.isColumnShown(u"lxr_xm"_s));
  }
}

TEST_F(ShipmentReportsTest, FulfilmentWindowOpensEmptyAndSumsItsQuantities) {
  exec("update sp_xschjlb set thsl = 3, hhsl = 2 where djbh = 'XC2603200001'");
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(shipmentFulfilmentReport());
  document::ReportWindow window(descriptor);
  ASSERT_TRUE(window.isReady());
  window.show();
  document::ReportPage& page = window.page(0);
  EXPECT_EQ(page.rows().rowCount(), 0);
  EXPECT_EQ(page.grid().footerText(u"djbh"_s, 1), u"0"_s);
  EXPECT_EQ(page.grid().columns().mid(8, 4), (QStringList{u"sl"_s, u"thsl"_s, u"hhsl"_s, u"dj"_s}));
  EXPECT_EQ(page.grid().columnTitle(u"ckmc"_s), u"出库仓库"_s);
  EXPECT_EQ(page.grid().columnTitle(u"cxyje"_s), u"收款金额"_s);

  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(shipmentFulfilmentReport().filter, march(), query.where, query.params));
  page.list(query.where, query.params);
  ASSERT_EQ(page.rows().rowCount(), 3);
  EXPECT_EQ(page.grid().footerText(u"sl"_s, 1), u"18"_s);
  EXPECT_EQ(page.grid().footerText(u"thsl"_s, 1), u"3"_s);
  EXPECT_EQ(page.grid().footerText(u"hhsl"_s, 1), u"2"_s);
  // The received amounts are in yuan and dollars: no sum adds them.
  EXPECT_EQ(page.grid().footerText(u"cxyje"_s, 1), QString());
  // In one currency they sum, 5 per shipment.
  exec("update sp_xschb set bbmc = '人民币' where djbh = 'XC2603200001'");
  page.list(query.where, query.params);
  ASSERT_EQ(page.rows().rowCount(), 3);
  EXPECT_EQ(page.grid().footerText(u"cxyje"_s, 1), u"15"_s);
}

// The statistics count returns negative and exchanges with the shipments;
// prices and the amount received stay unsigned.
TEST_F(ShipmentReportsTest, StatisticsCountReturnsNegativeAndExchangesPositive) {
  const auto day = [](const DocumentReportDescriptor& report, QDate picked, const QString& field) {
    FilterValues values;
    values.texts = {{u"a.sfsh"_s, u"Y"_s}};
    values.dates = {{u"a.kdrq"_s, picked}};
    return sd::test::perGoods(list(report, values), field);
  };
  EXPECT_EQ(day(salesDailyStatistics(), QDate(2026, 3, 12), u"sumsl"_s), QStringList{u"G1:-2"_s});
  EXPECT_EQ(day(salesDailyStatistics(), QDate(2026, 3, 12), u"sumwqsje"_s), QStringList{u"G1:-20"_s});
  EXPECT_EQ(day(salesDailyStatistics(), QDate(2026, 3, 12), u"avgwqsdj"_s), QStringList{u"G1:10"_s});
  EXPECT_EQ(day(salesMonthlyStatistics(), QDate(2026, 3, 1), u"sumsl"_s), (QStringList{u"G1:28"_s, u"G2:10"_s}));
  EXPECT_EQ(sd::test::perGoods(list(salesSummaryStatistics(), march()), u"sumsl"_s),
            (QStringList{u"G1:28"_s, u"G2:10"_s}));

  const db::Rows rows = list(salesDetailStatistics(), march());
  EXPECT_EQ(sd::test::documentNumbers(rows).last(), u"XT2603120001"_s);
  const db::Row& back = rows.last();
  EXPECT_DOUBLE_EQ(back.value(u"sl"_s).toDouble(), -3);
  EXPECT_DOUBLE_EQ(back.value(u"sumwqsje"_s).toDouble(), -30);
  EXPECT_DOUBLE_EQ(back.value(u"dj"_s).toDouble(), 10);
  EXPECT_DOUBLE_EQ(back.value(u"avgwqsdj"_s).toDouble(), 10);
  EXPECT_DOUBLE_EQ(back.value(u"cxyje"_s).toDouble(), 5);
  EXPECT_EQ(back.value(u"zrxm"_s).toString(), u"张三"_s);
}

// Where the customer's number stands: after the total in the detail of one
// kind, after the voucher number in the statistics over all three; the
// department follows the four salespersons in both.
TEST_F(ShipmentReportsTest, TheCustomersNumberStandsWhereEachDetailHasIt) {
  const auto fields = [](const DocumentReportDescriptor& report) {
    QStringList list;
    for (const grid::GridColumn& c : report.columns) list << c.field;
    return list;
  };
  const auto after = [&fields](const DocumentReportDescriptor& report, const QString& field) {
    const QStringList list = fields(report);
    return list.value(list.indexOf(field) + 1);
  };
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    const char* afterTotal;
    const char* afterVoucher;
  } cases[] = {
      {"shipment detail", shipmentDetailReport(), "wldwdh", "dz"},
      {"return detail", returnDetailReport(), "wldwdh", "dz"},
      {"statistics detail", salesDetailStatistics(), "fkqx", "wldwdh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(after(c.report, u"ze"_s), QString::fromLatin1(c.afterTotal));
    EXPECT_EQ(after(c.report, u"cwdh"_s), QString::fromLatin1(c.afterVoucher));
    EXPECT_EQ(after(c.report, u"ywyxm"_s), u"bmmc"_s);
  }
}

// Each report opens from its action and answers to the rights the account
// set lists under its window.
TEST_F(ShipmentReportsTest, EachReportOpensFromItsActionUnderItsRights) {
  registerSalesWindows();
  const struct {
    const char* action;
    const DocumentReportDescriptor& report;
  } cases[] = {
      {"xsgl_xschrbb", shipmentDailyReport()},       {"xsgl_xschybb", shipmentMonthlyReport()},
      {"xsgl_xschmx", shipmentDetailReport()},       {"xsgl_xschhz", shipmentSummaryReport()},
      {"xsgl_xschzxmx", shipmentFulfilmentReport()},
      {"xsgl_xscthhrbb", salesDailyStatistics()},    {"xsgl_xscthhybb", salesMonthlyStatistics()},
      {"xsgl_xscthhmx", salesDetailStatistics()},    {"xsgl_xscthhhz", salesSummaryStatistics()},
  };
  for (const auto& c : cases) sd::test::expectReportUnderItsAction(conn(), c.action, c.report);
}

}  // namespace
}  // namespace sd::sales::test
