// The thirteen sales analyses over one small month: a shipment of three
// goods, a return of a box at another currency's rate and with tax, an
// exchange, a void shipment and an unaudited one. Each window's figures,
// its order, the box of kinds and the salesperson and department boxes are
// read off one table; then what the windows set up (titles, the discount
// and staff columns, rights) and the sums that must not fail or double.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <utility>

#include "analysis/AnalysisWindows.h"
#include "analysis/SalesDetails.h"
#include "analysis/SalesPerformance.h"
#include "analysis/SalesRankings.h"
#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "core/report/ReportData.h"
#include "core/report/ReportExpression.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/DocumentGoodsServices.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/FilterRows.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::analysis::sales_analyses_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentReportDescriptor;
using dictionary::FilterValues;

class SalesAnalysesTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    exec("insert into sp_spb (spbh, spmc, spdwmc, spflbh, spflmc) values ('G1', '苹果', '个', '00010001', '水果'), "
         "('G2', '梨', '个', '00010001', '水果'), ('G3', '礼盒', '个', '00010002', '礼品')");
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G2', '箱', 1, 12), ('G2', '盒', 0, 6)");
    exec("insert into sp_wldwb (wldwbh, wldwmc, dqbh, dqmc, hymc) values ('C1', '华联商行', '0001', '华东', '零售'), "
         "('C2', '百货大楼', '0002', '华北', '批发')");
    exec("insert into sp_bbyhlb (bbmc, hl) values ('人民币', 1), ('美元', 2)");
    // number, customer, currency, tax, received, the salespersons of slots 1
    // and 2 (code and name), department; then the lines (goods, unit,
    // quantity, amount, cost price).
    document("XC2603050001", "C1", "人民币", 0, 50, {"Y001", "张三"}, {}, {"00010001", "一部"},
             {{"G1", "个", 10, 100, 6}, {"G2", "个", 6, 90, 5}, {"G3", "个", 1, 200, 190}});
    document("XT2603060001", "C1", "美元", 25, 0, {"Y002", "李四"}, {}, {"00010002", "二部"},
             {{"G2", "箱", 1, 100, 5}});
    document("XH2603070001", "C2", "人民币", 0, 10, {"Y002", "李四"}, {"Y001", "张三"}, {"00010002", "二部"},
             {{"G1", "个", 3, 36, 6}});
    document("XC2603080001", "C2", "人民币", 0, 0, {"Y001", "张三"}, {}, {"00010001", "一部"},
             {{"G1", "个", 100, 1000, 6}});
    exec("update sp_xschb set sfzf = 'Y' where djbh = 'XC2603080001'");
    document("XC2603090001", "C2", "人民币", 0, 0, {"Y001", "张三"}, {}, {"00010001", "一部"},
             {{"G2", "个", 50, 500, 5}});
    exec("update sp_xschb set sfsh = 'N' where djbh = 'XC2603090001'");
    // April: a unit whose factor divides by 0 and a tax rate of -100.
    document("XC2604100001", "C1", "人民币", -100, 0, {"Y001", "张三"}, {}, {"00010001", "一部"},
             {{"G1", "个", 1, 10, 6}, {"G2", "盒", 2, 40, 5}});
    registerAnalysisWindows();
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    goods::registerDocumentGoodsServices();
  }

  struct Person {
    const char* code;
    const char* name;
  };
  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double je;
    double cbj;
  };
  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }
  static QVariant text(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }
  static void document(const char* djbh, const char* customer, const char* currency, double tax, double received,
                       Person first, Person second, Person department, const QList<Line>& lines) {
    const QString number = QString::fromUtf8(djbh);
    const QDate date(2000 + number.mid(2, 2).toInt(), number.mid(4, 2).toInt(), number.mid(6, 2).toInt());
    double total = 0;
    for (const Line& l : lines) total += l.je;
    exec("insert into sp_xschb (djbh, kdrq, ckmc, wldwbh, wldwmc, bbmc, hsl, sfsh, sfzf, ze, cxyje, zrbh, zrxm, "
         "kfybh, kfyxm, bmbh, bmmc) values (?, ?, '总仓', ?, '旧名称', ?, ?, 'Y', 'N', ?, ?, ?, ?, ?, ?, ?, ?)",
         {number, date.startOfDay(), text(customer), text(currency), tax, total, received, text(first.code),
          text(first.name), text(second.code), text(second.name), text(department.code), text(department.name)});
    for (const Line& l : lines) {
      exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, cbj) values (?, ?, ?, ?, ?, ?, 1, ?, ?)",
           {number, text(l.goods), text(l.goods), text(l.unit), l.sl, l.je / l.sl, l.je, l.cbj});
    }
  }

  static FilterValues month(int m) {
    FilterValues v;
    v.dates = {{u"a.kdrq"_s, QDate(2026, m, 1)}, {u"a.kdrq"_s + dictionary::kUpperBound, QDate(2026, m, 28)}};
    return v;
  }
  // "f1|f2|..." per row; numbers as numbers, an empty value as "-".
  static QStringList rowsOf(const db::Rows& rows, const QStringList& fields) {
    QStringList list;
    for (const db::Row& row : rows) {
      QStringList cells;
      for (const QString& f : fields) {
        const QVariant v = row.value(f);
        if (v.isNull()) {
          cells << u"-"_s;
        } else if (v.typeId() == QMetaType::Double) {
          cells << QString::number(v.toDouble(), 'g', 6);
        } else {
          cells << v.toString();
        }
      }
      list << cells.join(u'|');
    }
    return list;
  }

  test::ScriptedMessagesScope messages;
};

// Every window over the month, with what it is filtered by: the signed
// lines (a return negative, at its currency's rate, without tax by its
// rate, in stock units), cost and profit, and the order of each window.
TEST_F(SalesAnalysesTest, EachWindowAddsUpTheSignedLinesInItsOwnOrder) {
  const struct {
    const DocumentReportDescriptor& (*report)();
    QMap<QString, QString> boxes;
    QStringList fields;
    QStringList rows;
  } cases[] = {
      {&goodsQuantityRanking, {}, {u"spbh"_s, u"sumsl"_s}, {u"G1|13"_s, u"G3|1"_s, u"G2|-6"_s}},
      // Without the returns the box of kinds leaves the shipment and the exchange.
      {&goodsQuantityRanking, {{u"djlx"_s, u"\\销售退货\\"_s}}, {u"spbh"_s, u"sumsl"_s},
       {u"G1|13"_s, u"G2|6"_s, u"G3|1"_s}},
      {&goodsQuantityRanking, {{u"hh.spflbh"_s, u"00010001"_s}}, {u"spbh"_s, u"sumsl"_s}, {u"G1|13"_s, u"G2|-6"_s}},
      {&goodsAmountRanking, {}, {u"spbh"_s, u"sumwqsje"_s, u"sumyqsje"_s},
       {u"G3|200|200"_s, u"G1|136|136"_s, u"G2|-110|-70"_s}},
      {&goodsProfitRanking, {}, {u"spbh"_s, u"sumcbje"_s, u"sumwqsje"_s, u"xsmlwqs"_s, u"xsmlyqs"_s},
       {u"G1|78|136|58|58"_s, u"G3|190|200|10|10"_s, u"G2|-30|-110|-80|-40"_s}},
      {&customerAmountRanking, {}, {u"wldwbh"_s, u"wldwmc"_s, u"sumwqsje"_s, u"sumyqsje"_s},
       {u"C1|华联商行|190|230"_s, u"C2|百货大楼|36|36"_s}},
      {&customerAmountRanking, {{u"djlx"_s, u"销售出货"_s}}, {u"wldwbh"_s, u"sumwqsje"_s}, {u"C1|390"_s}},
      {&customerAmountRanking, {{u"e.dqbh"_s, u"0002"_s}}, {u"wldwbh"_s, u"sumwqsje"_s}, {u"C2|36"_s}},
      {&customerProfitRanking, {}, {u"wldwbh"_s, u"sumcbje"_s, u"xsmlwqs"_s, u"xsmlyqs"_s},
       {u"C2|18|18|18"_s, u"C1|220|-30|10"_s}},
      // Prices per stock unit; a line's cost at its cost price per stock unit.
      {&goodsSalesDetail, {}, {u"spbh"_s, u"djbh"_s, u"sumsl"_s, u"cbj"_s, u"avgwqsdj"_s, u"sumcbje"_s, u"xsmlwqs"_s},
       {u"G1|XC2603050001|10|6|10|60|40"_s, u"G1|XH2603070001|3|6|12|18|18"_s, u"G2|XC2603050001|6|5|15|30|60"_s,
        u"G2|XT2603060001|-12|5|16.6667|-60|-140"_s, u"G3|XC2603050001|1|190|200|190|10"_s}},
      {&customerSalesDetail, {{u"djlx"_s, u"/销售退货/销售换货/"_s}},
       {u"wldwbh"_s, u"djbh"_s, u"spbh"_s, u"sl"_s, u"je"_s, u"sumyqsje"_s, u"xsmlyqs"_s},
       {u"C1|XT2603060001|G2|-1|-100|-160|-100"_s, u"C2|XH2603070001|G1|3|36|36|18"_s}},
      {&goodsSalesSummary, {}, {u"spbh"_s, u"sumsl"_s, u"avgcbj"_s, u"avgwqsdj"_s, u"sumyqsje"_s, u"xsmlyqs"_s},
       {u"G1|13|6|10.4615|136|58"_s, u"G2|-6|5|18.3333|-70|-40"_s, u"G3|1|190|200|200|10"_s}},
      {&customerSalesSummary, {}, {u"wldwbh"_s, u"sumcbje"_s, u"sumwqsje"_s, u"xsmlwqs"_s, u"sumyqsje"_s},
       {u"C1|220|190|-30|230"_s, u"C2|18|36|18|36"_s}},
      // A goods category keeps the customer's lines of that category: the
      // gift box leaves C1's sums, the pear bought by both stays in each.
      {&customerSalesSummary, {{u"hh.spflbh"_s, u"00010001"_s}},
       {u"wldwbh"_s, u"sumcbje"_s, u"sumwqsje"_s, u"xsmlwqs"_s, u"sumyqsje"_s},
       {u"C1|30|-10|-40|30"_s, u"C2|18|36|18|36"_s}},
      // Prices per unit of the line: a box of 12 at 200.
      {&salespersonDetail, {}, {u"zrxm"_s, u"djbh"_s, u"spbh"_s, u"sl"_s, u"avgwqsdj"_s, u"sumwqsje"_s},
       {u"张三|XC2603050001|G1|10|10|100"_s, u"张三|XC2603050001|G2|6|15|90"_s, u"张三|XC2603050001|G3|1|200|200"_s,
        u"李四|XT2603060001|G2|-1|200|-200"_s, u"李四|XH2603070001|G1|3|12|36"_s}},
      {&salespersonSummary, {}, {u"zrxm"_s, u"kfyxm"_s, u"sumwqsje"_s, u"sumyqsje"_s},
       {u"李四|张三|36|36"_s, u"李四|-|-200|-160"_s, u"张三|-|390|390"_s}},
      // A person in any slot; code and name in the same slot.
      {&salespersonSummary, {{u"ywy_bh"_s, u"Y001"_s}}, {u"zrxm"_s, u"kfyxm"_s, u"sumwqsje"_s},
       {u"李四|张三|36"_s, u"张三|-|390"_s}},
      {&salespersonSummary, {{u"ywy_bh"_s, u"Y001"_s}, {u"ywy_xm"_s, u"李四"_s}}, {u"zrxm"_s}, {}},
      {&departmentDetail, {}, {u"bmmc"_s, u"djbh"_s, u"spbh"_s, u"sumyqsje"_s},
       {u"二部|XT2603060001|G2|-160"_s, u"二部|XH2603070001|G1|36"_s, u"一部|XC2603050001|G1|100"_s,
        u"一部|XC2603050001|G2|90"_s, u"一部|XC2603050001|G3|200"_s}},
      {&departmentSummary, {}, {u"bmmc"_s, u"sumwqsje"_s, u"sumyqsje"_s}, {u"二部|-164|-124"_s, u"一部|390|390"_s}},
      {&departmentSummary, {{u"a.bmbh"_s, u"00010001"_s}}, {u"bmmc"_s, u"sumwqsje"_s}, {u"一部|390"_s}},
  };
  for (const auto& c : cases) {
    const DocumentReportDescriptor& r = c.report();
    SCOPED_TRACE(r.caption.toStdString() + " " + QStringList(c.boxes.values()).join(u' ').toStdString());
    FilterValues values = month(3);
    for (auto it = c.boxes.cbegin(); it != c.boxes.cend(); ++it) values.texts.insert(it.key(), it.value());
    EXPECT_EQ(rowsOf(test::listReport(conn(), r, values), c.fields), c.rows);
  }
}

// A unit whose factor divides by 0 and a tax rate of -100 leave their
// cells empty; the report lists the rest.
TEST_F(SalesAnalysesTest, ADivisionByZeroLeavesItsCellEmpty) {
  EXPECT_EQ(rowsOf(test::listReport(conn(), goodsSalesDetail(), month(4)),
                   {u"spbh"_s, u"sumsl"_s, u"sumwqsje"_s, u"sumyqsje"_s, u"sumcbje"_s, u"xsmlwqs"_s}),
            (QStringList{u"G1|1|10|-|6|4"_s, u"G2|-|40|-|-|40"_s}));
  EXPECT_EQ(rowsOf(test::listReport(conn(), goodsSalesSummary(), month(4)), {u"spbh"_s, u"sumsl"_s, u"sumyqsje"_s}),
            (QStringList{u"G1|1|-"_s, u"G2|-|-"_s}));
  // Summed per customer, the empty cost of the box counts as none.
  EXPECT_EQ(rowsOf(test::listReport(conn(), customerSalesSummary(), month(4)),
                   {u"wldwbh"_s, u"sumcbje"_s, u"sumwqsje"_s, u"xsmlwqs"_s, u"sumyqsje"_s, u"xsmlyqs"_s}),
            (QStringList{u"C1|6|50|44|-|-6"_s}));
}

// The received amount stands on each line of its document and counts once
// per document, in the grid's footer and in the printed total.
TEST_F(SalesAnalysesTest, TheReceivedAmountCountsOncePerDocument) {
  static const document::ReportWindowDescriptor window = document::documentReportWindow(goodsSalesDetail());
  document::ReportWindow w(window);
  ASSERT_TRUE(w.isReady());
  document::ReportPage& page = w.page(0);
  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(goodsSalesDetail().filter, month(3), query.where, query.params));
  page.list(query.where, query.params);
  while (page.isReading()) QCoreApplication::processEvents();
  ASSERT_EQ(page.rows().rowCount(), 5);
  // Received in yuan and in dollars: the footer adds no two currencies.
  EXPECT_EQ(page.grid().footerText(u"cxyje"_s, 1), QString());
  // The return in yuan too: the amounts sum, each document's once.
  exec("update sp_xschb set bbmc = '人民币' where djbh = 'XT2603060001'");
  page.list(query.where, query.params);
  while (page.isReading()) QCoreApplication::processEvents();
  ASSERT_EQ(page.rows().rowCount(), 5);
  EXPECT_DOUBLE_EQ(page.grid().footerText(u"cxyje"_s, 1).toDouble(), 60);

  const report::ReportLayout layout = window.pages.first().defaultReportLayout();
  QString total;
  for (const report::Band& band : layout.bands) {
    for (const report::ReportObject& o : band.objects) {
      if (o.text.contains(u"(cxyje"_s)) total = o.text;
    }
  }
  EXPECT_EQ(total, u"[SUM(cxyje,djbh)]"_s);
  const report::ReportData data(page.grid().model());
  report::EvalContext context{.data = &data, .first = 0, .last = page.rows().rowCount() - 1};
  EXPECT_DOUBLE_EQ(report::evaluateText(total, context).toDouble(), 60);
}

// With one currency the titles lose their "本位币"; the discount column
// follows the shipments' setting; the salespersons' columns show while
// sales performance is on, and always in the performance windows.
TEST_F(SalesAnalysesTest, WindowsShowTheirColumnsByTheSettings) {
  session::sysSettings().multiCurrencyEnabled = 0;
  session::sysSettings().salesPerformanceEnabled = 0;
  exec("insert into sp_kdszb (gjz, bt) values ('xschgl_zk', 'N')");
  static const document::ReportWindowDescriptor goods = document::documentReportWindow(goodsSalesDetail());
  static const document::ReportWindowDescriptor staff = document::documentReportWindow(salespersonDetail());
  static const document::ReportWindowDescriptor customers = document::documentReportWindow(customerProfitRanking());
  {
    document::ReportWindow w(goods);
    ASSERT_TRUE(w.isReady());
    const grid::DataGrid& g = w.page(0).grid();
    EXPECT_EQ(g.columnTitle(u"sumcbje"_s), u"成本额"_s);
    EXPECT_EQ(g.columnTitle(u"sumwqsje"_s), u"未去税|销售额"_s);
    EXPECT_FALSE(g.isColumnShown(u"zk"_s));
    EXPECT_FALSE(g.isColumnShown(u"bbmc"_s));
    EXPECT_FALSE(g.isColumnShown(u"zrxm"_s));
    EXPECT_TRUE(w.page(0).goodsPanel());
  }
  {
    document::ReportWindow w(staff);
    ASSERT_TRUE(w.isReady());
    EXPECT_TRUE(w.page(0).grid().isColumnShown(u"zrxm"_s));
    EXPECT_TRUE(w.page(0).grid().isColumnShown(u"bmmc"_s));
    EXPECT_EQ(w.page(0).grid().columnTitle(u"sumwqsje"_s), u"未去税|金额"_s);
  }
  {
    document::ReportWindow w(customers);
    ASSERT_TRUE(w.isReady());
    EXPECT_FALSE(w.page(0).goodsPanel());
    EXPECT_FALSE(w.page(0).grid().hasColumn(u"spbh"_s));
  }
  exec("delete from sp_kdszb where gjz = 'xschgl_zk'");
}

// The first two columns stand still where four or more are shown: not in
// the department summary's three, but in the salesperson summary's six and
// the details.
TEST_F(SalesAnalysesTest, TwoColumnsAreFrozenOnlyWhereFourOrMoreAreShown) {
  static const document::ReportWindowDescriptor departments = document::documentReportWindow(departmentSummary());
  static const document::ReportWindowDescriptor salespersons = document::documentReportWindow(salespersonSummary());
  static const document::ReportWindowDescriptor goods = document::documentReportWindow(goodsSalesDetail());
  const struct {
    const document::ReportWindowDescriptor& window;
    int shown;
    int frozen;
  } cases[] = {{departments, 3, 0}, {salespersons, 6, 2}, {goods, -1, 2}};
  for (const auto& c : cases) {
    document::ReportWindow w(c.window);
    ASSERT_TRUE(w.isReady());
    const grid::DataGrid& g = w.page(0).grid();
    SCOPED_TRACE(w.windowTitle().toStdString());
    if (c.shown >= 0) { EXPECT_EQ(g.shownColumnCount(), c.shown); }
    EXPECT_EQ(g.frozenColumns(), c.frozen);
  }
}

// The cost and the profits open 80 wide in the goods summary, as its other
// figures; 70 in the customer summary and the goods profit ranking.
TEST_F(SalesAnalysesTest, CostAndProfitsOpenAtTheirWindowsWidths) {
  static const document::ReportWindowDescriptor goods = document::documentReportWindow(goodsSalesSummary());
  static const document::ReportWindowDescriptor customers = document::documentReportWindow(customerSalesSummary());
  static const document::ReportWindowDescriptor ranking = document::documentReportWindow(goodsProfitRanking());
  const struct {
    const document::ReportWindowDescriptor& window;
    int width;
  } cases[] = {{goods, 80}, {customers, 70}, {ranking, 70}};
  for (const auto& c : cases) {
    document::ReportWindow w(c.window);
    ASSERT_TRUE(w.isReady());
    SCOPED_TRACE(w.windowTitle().toStdString());
    const grid::DataGrid& g = w.page(0).grid();
    for (const QString& field : {u"sumcbje"_s, u"xsmlwqs"_s, u"xsmlyqs"_s}) {
      EXPECT_EQ(g.fieldWidth(field), c.width) << field.toStdString();
    }
    EXPECT_EQ(g.fieldWidth(u"sumwqsje"_s), 80);
  }
}

// The ranking filters show, two boxes a row, the goods category beside the
// warehouse and the box of kinds below them; the customers' region and
// industry on the row below the warehouse and the kinds.
TEST_F(SalesAnalysesTest, RankingFiltersShowTheirBoxesInTheirScreenOrder) {
  const auto labels = [](const DocumentReportDescriptor& r) {
    QStringList out;
    for (const dictionary::FilterItem& item : r.filter.items()) out << item.label;
    return out;
  };
  const QStringList goods{u"出库仓库"_s, u"分类名称"_s, u"销售单据"_s, u"出货日期"_s};
  const QStringList customers{u"出库仓库"_s, u"销售单据"_s, u"所在地区"_s, u"所属行业"_s, u"出货日期"_s};
  for (const DocumentReportDescriptor* r : {&goodsQuantityRanking(), &goodsAmountRanking(), &goodsProfitRanking()}) {
    EXPECT_EQ(labels(*r), goods) << r->caption.toStdString();
    EXPECT_EQ(r->filter.sections.first().columns, 2);
  }
  for (const DocumentReportDescriptor* r : {&customerAmountRanking(), &customerProfitRanking()}) {
    EXPECT_EQ(labels(*r), customers) << r->caption.toStdString();
  }
}

// The detail, summary and performance filters show, four boxes a row, the
// warehouse, the customer's number, the source number and the settlement
// method on the fourth row; below them the box of kinds or the staff boxes
// and the date ranges.
TEST_F(SalesAnalysesTest, LineFiltersShowTheirBoxesInTheirScreenOrder) {
  const auto labels = [](const DocumentReportDescriptor& r) {
    QStringList out;
    for (const dictionary::FilterItem& item : r.filter.items()) out << item.label;
    return out;
  };
  const QStringList lead{u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s,   u"单位"_s,
                         u"商品规格%"_s, u"条码%"_s,     u"单据编号"_s,   u"交易币别"_s,
                         u"客户编号"_s, u"客户名称%"_s, u"经办人编号"_s, u"经办人姓名"_s,
                         u"出库仓库"_s, u"客户单号%"_s, u"源单单号%"_s,  u"结帐方式"_s};
  const QStringList dates{u"出货日期"_s, u"收款期限"_s};
  for (const DocumentReportDescriptor* r :
       {&goodsSalesDetail(), &goodsSalesSummary(), &customerSalesDetail(), &customerSalesSummary()}) {
    EXPECT_EQ(labels(*r), lead + QStringList{u"销售单据"_s} + dates) << r->caption.toStdString();
  }
  for (const DocumentReportDescriptor* r : {&departmentDetail(), &departmentSummary()}) {
    EXPECT_EQ(labels(*r), lead + QStringList{u"所属部门"_s} + dates) << r->caption.toStdString();
  }
  for (const DocumentReportDescriptor* r : {&salespersonDetail(), &salespersonSummary()}) {
    EXPECT_EQ(labels(*r), (lead + QStringList{u"业务员编号"_s, u"业务员姓名"_s} + dates)) << r->caption.toStdString();
  }
}

// On screen those boxes stand four a row and a date range takes two cells:
// the box of kinds alone under the fourth row with the ranges below it, a
// department or a salesperson beside the ship dates; in the rankings, two a
// row, the dates on a row of their own.
TEST_F(SalesAnalysesTest, FiltersStandInRowsWithTheirDatesOverTwoCells) {
  const QStringList lead{u"商品编号 商品名称% 分类名称 单位"_s, u"商品规格% 条码% 单据编号 交易币别"_s,
                         u"客户编号 客户名称% 经办人编号 经办人姓名"_s, u"出库仓库 客户单号% 源单单号% 结帐方式"_s};
  const std::pair<const DocumentReportDescriptor*, QStringList> cases[] = {
      {&goodsSalesDetail(), lead + QStringList{u"销售单据"_s, u"出货日期 出货日期 收款期限 收款期限"_s}},
      {&customerSalesSummary(), lead + QStringList{u"销售单据"_s, u"出货日期 出货日期 收款期限 收款期限"_s}},
      {&departmentDetail(), lead + QStringList{u"所属部门 出货日期 出货日期"_s, u"收款期限 收款期限"_s}},
      {&salespersonSummary(), lead + QStringList{u"业务员编号 业务员姓名 出货日期 出货日期"_s, u"收款期限 收款期限"_s}},
      {&goodsAmountRanking(), {u"出库仓库 分类名称"_s, u"销售单据"_s, u"出货日期 出货日期"_s}},
      {&customerProfitRanking(), {u"出库仓库 销售单据"_s, u"所在地区 所属行业"_s, u"出货日期 出货日期"_s}},
  };
  for (const auto& [report, rows] : cases) {
    SCOPED_TRACE(report->caption.toStdString());
    EXPECT_EQ(sd::test::filterRows(report->filter), rows);
  }
}

// Each window opens from its action under the rights its account set lists.
TEST_F(SalesAnalysesTest, EachWindowOpensFromItsActionUnderItsRights) {
  const std::pair<const char*, const DocumentReportDescriptor& (*)()> windows[] = {
      {"xsgl_spxslphb", &goodsQuantityRanking}, {"xsgl_spxsephb", &goodsAmountRanking},
      {"xsgl_spxslrphb", &goodsProfitRanking},  {"xsgl_khxsephb", &customerAmountRanking},
      {"xsgl_khxslrphb", &customerProfitRanking}, {"xsgl_spxsmx", &goodsSalesDetail},
      {"xsgl_spxshz", &goodsSalesSummary},      {"xsgl_khxsmx", &customerSalesDetail},
      {"xsgl_khxshz", &customerSalesSummary},   {"xsgl_ywyyjmx", &salespersonDetail},
      {"xsgl_ywyyjhz", &salespersonSummary},    {"xsgl_bmyjmx", &departmentDetail},
      {"xsgl_bmyjhz", &departmentSummary}};
  for (const auto& [action, report] : windows) test::expectReportUnderItsAction(conn(), action, report());
  // No audit or void box: the line set holds audited documents only.
  for (const auto& [action, report] : windows) {
    for (const dictionary::FilterItem& item : report().filter.items()) {
      EXPECT_NE(item.column, u"a.sfsh"_s) << action;
      EXPECT_NE(item.column, u"a.sfzf"_s) << action;
    }
  }
}

}  // namespace
}  // namespace sd::analysis::sales_analyses_test

namespace sd::analysis::sales_analyses_test {
namespace {

// Read page by page, each detail lists its rows in the order it lists them
// at once, whatever the size of the pages: a document without lines and a
// line without goods first in the goods detail, lines of one goods item
// ordered by date, customer, number and line, pages that end inside a
// document and inside the rows without goods; with and without boxes that
// give the statement further values.
TEST_F(SalesAnalysesTest, DetailsReadPageByPageListTheRowsTheyListAtOnce) {
  document("XC2605020001", "C2", "人民币", 0, 0, {"Y001", "张三"}, {}, {"00010001", "一部"},
           {{"G2", "个", 6, 60, 5}, {nullptr, "个", 1, 5, 0}, {"G1", "个", 2, 20, 6}});
  document("XC2605020002", "C1", "人民币", 0, 0, {"Y002", "李四"}, {}, {"00010002", "二部"},
           {{"G1", "个", 1, 10, 6}, {"G1", "个", 3, 30, 6}});
  document("XC2605010001", "C2", "人民币", 0, 0, {"Y001", "张三"}, {}, {"00010001", "一部"}, {});
  document("XT2605030001", "C1", "人民币", 0, 0, {"Y002", "李四"}, {}, {"00010002", "二部"}, {{"G1", "个", 1, 10, 6}});
  document("XH2605020003", "C1", "美元", 0, 0, {"Y001", "张三"}, {}, {"00010001", "一部"}, {{"G1", "个", 1, 12, 6}});

  const auto keys = [](const data::RecordSet& rows) {
    QStringList list;
    for (int i = 0; i < rows.rowCount(); ++i) {
      const QVariant goods = rows.value(i, u"spbh"_s);
      list << rows.value(i, u"djbh"_s).toString() + u'|' + (goods.isNull() ? u"-"_s : goods.toString());
    }
    return list;
  };
  const struct {
    const DocumentReportDescriptor& (*report)();
    QMap<QString, QString> boxes;
    QStringList rows;  // listed at once; empty: only compared with the pages
  } cases[] = {
      {&goodsSalesDetail,
       {},
       {u"XC2605010001|-"_s, u"XC2605020001|-"_s, u"XC2605020002|G1"_s, u"XC2605020002|G1"_s, u"XH2605020003|G1"_s,
        u"XC2605020001|G1"_s, u"XT2605030001|G1"_s, u"XC2605020001|G2"_s}},
      {&goodsSalesDetail,
       {{u"djlx"_s, u"\\销售退货\\"_s}},
       {u"XC2605010001|-"_s, u"XC2605020001|-"_s, u"XC2605020002|G1"_s, u"XC2605020002|G1"_s, u"XH2605020003|G1"_s,
        u"XC2605020001|G1"_s, u"XC2605020001|G2"_s}},
      // A condition on the goods leaves out the documents without lines.
      {&goodsSalesDetail, {{u"hh.spflbh"_s, u"00010001"_s}}, {}},
      {&customerSalesDetail, {}, {}},
      {&salespersonDetail, {}, {}},
      {&departmentDetail, {}, {}},
  };
  for (const auto& c : cases) {
    const DocumentReportDescriptor& r = c.report();
    SCOPED_TRACE(r.caption.toStdString() + " " + QStringList(c.boxes.values()).join(u' ').toStdString());
    FilterValues values = month(5);
    for (auto it = c.boxes.cbegin(); it != c.boxes.cend(); ++it) values.texts.insert(it.key(), it.value());
    document::ReportQuery query;
    ASSERT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
    data::RecordSet whole;
    whole.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params);
    whole.open();
    if (!c.rows.isEmpty()) {
      EXPECT_EQ(keys(whole), c.rows);
    }
    ASSERT_GT(whole.rowCount(), 3);

    for (const auto& [first, later] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 2}}) {
      data::Paging paging = r.paging;
      ASSERT_GT(paging.firstRows, 0);
      paging.firstRows = first;
      paging.laterRows = later;
      data::RecordSet paged;
      data::PagedReader reader(paged, [] { return conn(); });
      const data::PagedQuery pages{[&](const QStringList& where, int limit) {
                                     document::ReportQuery q = query;
                                     q.where = where;
                                     q.limit = limit;
                                     return document::reportStatementSql(r.statement, *r.document, q);
                                   },
                                   query.where, query.params};
      reader.open(pages, paging);
      EXPECT_EQ(paged.rowCount(), first);
      while (reader.isReading()) ASSERT_NO_THROW(reader.readNextPage());
      EXPECT_EQ(keys(paged), keys(whole)) << first << "/" << later;
    }
  }
}

}  // namespace
}  // namespace sd::analysis::sales_analyses_test
