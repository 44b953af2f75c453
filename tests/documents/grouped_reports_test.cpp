// Summaries of the sales documents grouped by goods, partner, salespersons,
// department or document, their cost and gross profit, rankings by a
// measure and the box of document kinds, over one small fixture: shipments,
// a return and an exchange (their signs from the catalogue), a line without
// a cost price, a line in boxes with tax, a shipment without lines, and an
// account set with a user-defined goods column.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <iterator>

#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/dictionary/MultiSelectPicker.h"
#include "core/document/kindreports/TradeReports.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/CustomGoodsColumns.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumnSchema.h"
#include "goods/DocumentGoodsServices.h"
#include "sales/ShipmentDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::grouped_reports_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using dictionary::FilterValues;

const QString kColumn = u"zd0001"_s;

// Shipments, returns and exchanges counted together, with the box of their
// kinds.
const KindStatistics& sales() {
  static const KindStatistics s{.anchor = &sales::salesShipments(),
                                .kinds = {u"xsch", u"xsth", u"xshh"},
                                .code = u"testxs"_s,
                                .title = u"测试销售"_s,
                                .rightsGroup = u"09z8"_s,
                                .helpFolder = u"测试"_s,
                                .kindBox = {u"销售单据"_s, u"Tsp_find_xsdj_select_frm"_s}};
  return s;
}

DocumentReportDescriptor summaryBy(Grouping by, const QList<Measure>& measures = {},
                                   std::optional<Measure> rankedBy = {}) {
  return statisticsSummary(sales(), u"testhz"_s, u"测试汇总表"_s, 1,
                           {.by = by, .measures = measures, .rankedBy = rankedBy});
}

const QList<Measure> kProfitMeasures = {Measure::Quantity,       Measure::Cost,
                                        Measure::AmountWithTax,  Measure::ProfitWithTax,
                                        Measure::AmountWithoutTax, Measure::ProfitWithoutTax};

class GroupedReportsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    for (const char* table : {"sp_xschjlb", "sp_xschb", "sp_spb", "sp_sp_dwb", "sp_wldwb", "sp_bbyhlb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    exec("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个'), ('G2', '梨', '个'), "
         "('G3', '桃', '个'), ('G4', '李', '个'), ('G5', '杏', '个')");
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G2', '箱', 1, 12)");
    exec("insert into sp_wldwb (wldwbh, wldwmc, dqmc, hymc) values ('C1', '华联商行', '华东', '零售'), "
         "('C2', '百货大楼', '华北', '批发')");
    // number, partner, tax, salesperson 1, department; then the lines
    // (goods, unit, quantity, amount, cost price or none).
    document("XC2603050001", "C1", 0, "张三", "一部", {{"G1", "个", 10, 100, 6}, {"G4", "个", 1, 50, -1}});
    document("XT2603060001", "C1", 0, "张三", "一部", {{"G1", "个", 4, 40, 6}, {"G3", "个", 2, 30, 5}});
    document("XH2603070001", "C2", 0, "李四", "二部", {{"G2", "个", 3, 60, 15}});
    document("XC2603080001", "C2", 20, "李四", "二部", {{"G2", "箱", 1, 240, 10}, {"G5", "个", 2, 30, 3}});
    document("XC2603090001", "C2", 0, "李四", "二部", {});  // audited without lines
    // A user-defined goods column shown in documents, added as the goods
    // settings add one.
    {
      db::Transaction work(conn());
      goods::lockGoodsTable(conn());
      goods::addGoodsColumn(conn(), kColumn, goods::customColumnKinds().at(1));
      conn().exec(
          u"insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, zdjzbxs) "
          "values (?, '产地', ?, 'nvarchar', 100, 90, 1, 'N')"_s,
          {kColumn, goods::customColumnKinds().at(1)});
      work.commit();
    }
    exec("update sp_spb set zd0001 = '山东' where spbh = 'G1'");
    session::loadCustomGoodsColumns(conn());
  }

  static void TearDownTestSuite() {
    session::customGoodsColumns().clear();
    session::customColumnSelectList().clear();
    session::customFilterColumns().clear();
    DatabaseTest::TearDownTestSuite();
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    goods::registerDocumentGoodsServices();
  }

  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double je;
    double cbj;  // negative: none
  };
  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }
  static void document(const char* djbh, const char* partner, double tax, const char* salesperson,
                       const char* department, const QList<Line>& lines) {
    exec(
        "insert into sp_xschb (djbh, kdrq, ckmc, wldwbh, wldwmc, bbmc, hsl, sfsh, sfzf, ze, zrxm, bmmc) "
        "values (?, '2026-03-10', '总仓', ?, '旧名称', '人民币', ?, 'Y', 'N', 0, ?, ?)",
        {QString::fromUtf8(djbh), QString::fromUtf8(partner), tax, QString::fromUtf8(salesperson),
         QString::fromUtf8(department)});
    for (const Line& l : lines) {
      exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, cbj) values (?, ?, ?, ?, ?, ?, 1, ?, ?)",
           {QString::fromUtf8(djbh), QString::fromUtf8(l.goods), QString::fromUtf8(l.goods),
            QString::fromUtf8(l.unit), l.sl, l.je / l.sl, l.je, l.cbj < 0 ? QVariant() : QVariant(l.cbj)});
    }
  }

  static FilterValues march() { return test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31)); }
  static db::Rows list(const DocumentReportDescriptor& r, const FilterValues& values = march()) {
    return test::listReport(conn(), r, values);
  }
  // "key:value" of a field per row.
  static QStringList per(const db::Rows& rows, const QString& key, const QString& field) {
    QStringList list;
    for (const db::Row& row : rows) {
      const QVariant v = row.value(field);
      list << row.value(key).toString() + u':' + (v.isNull() ? u"null"_s : QString::number(v.toDouble()));
    }
    return list;
  }

  test::ScriptedMessagesScope messages;
};

// Every grouping runs over the signed lines: a return takes its lines back,
// an exchange counts with the shipments; the amounts are without tax by
// the header's rate. Only goods rows are goods.
TEST_F(GroupedReportsTest, EachGroupingSumsTheSignedLinesPerKey) {
  const struct {
    Grouping by;
    RowSubject subject;
    const char* key;
    QStringList amounts;  // key:sumyqsje
  } cases[] = {
      {Grouping::Goods, RowSubject::Goods, "spbh",
       {u"G1:60"_s, u"G2:260"_s, u"G3:-30"_s, u"G4:50"_s, u"G5:25"_s, u":0"_s}},
      {Grouping::Partner, RowSubject::Partner, "wldwbh", {u"C1:80"_s, u"C2:285"_s}},
      // Names in pinyin order.
      {Grouping::Salesperson, RowSubject::Person, "zrxm", {u"李四:285"_s, u"张三:80"_s}},
      {Grouping::Department, RowSubject::Department, "bmmc", {u"二部:285"_s, u"一部:80"_s}},
      {Grouping::Document, RowSubject::Document, "djbh",
       {u"XC2603050001:150"_s, u"XC2603080001:225"_s, u"XC2603090001:0"_s, u"XH2603070001:60"_s,
        u"XT2603060001:-70"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const DocumentReportDescriptor r = summaryBy(c.by);
    EXPECT_EQ(r.subject, c.subject);
    EXPECT_EQ(per(list(r), QString::fromUtf8(c.key), u"sumyqsje"_s), c.amounts);
  }
  // A partner row takes its name from the partner's record, not the
  // documents' copies.
  const db::Rows partners = list(summaryBy(Grouping::Partner));
  EXPECT_EQ(partners[0].value(u"wldwmc"_s).toString(), u"华联商行"_s);
  EXPECT_EQ(partners[1].value(u"dqmc"_s).toString(), u"华北"_s);
}

// In an account set with a user-defined goods column the goods summary shows
// it; the partner summary lists without it and without the goods panel.
TEST_F(GroupedReportsTest, OnlyTheGoodsGroupingBringsTheUserDefinedGoodsColumn) {
  ASSERT_EQ(session::customColumnSelectList(), u",hh."_s + kColumn);
  static const DocumentReportDescriptor goodsReport = summaryBy(Grouping::Goods, kProfitMeasures);
  static const DocumentReportDescriptor partnerReport = summaryBy(Grouping::Partner, kProfitMeasures);
  static const ReportWindowDescriptor goodsWindow = documentReportWindow(goodsReport);
  static const ReportWindowDescriptor partnerWindow = documentReportWindow(partnerReport);
  session::sysSettings().multiCurrencyEnabled = 0;

  ReportWindow goods(goodsWindow);
  ASSERT_TRUE(goods.isReady());
  ReportPage& g = goods.page(0);
  g.showAll();
  ASSERT_EQ(g.rows().rowCount(), 6);
  EXPECT_TRUE(g.grid().hasColumn(kColumn));
  EXPECT_EQ(g.rows().value(0, kColumn).toString(), u"山东"_s);
  EXPECT_TRUE(g.goodsPanel());

  ReportWindow partners(partnerWindow);
  ASSERT_TRUE(partners.isReady());
  ReportPage& p = partners.page(0);
  p.showAll();  // no SQL error: the script holds no message
  ASSERT_EQ(p.rows().rowCount(), 2);
  EXPECT_FALSE(p.rows().hasField(kColumn));
  EXPECT_FALSE(p.grid().hasColumn(kColumn));
  EXPECT_FALSE(p.rows().hasField(u"spbh"_s));
  EXPECT_FALSE(p.goodsPanel());
  EXPECT_DOUBLE_EQ(p.rows().value(1, u"xsmlwqs"_s).toDouble(), 300 + 30 - 165 - 6);
  // With one currency the cost's upper title goes with its "本位币".
  EXPECT_EQ(p.grid().columnTitle(u"sumcbje"_s), u"成本额"_s);
  EXPECT_EQ(p.grid().columnTitle(u"xsmlwqs"_s), u"未去税|销售利润"_s);
}

// The cost is the stock quantity at the line's cost price, signed like the
// quantity; a line without a cost price has none and its profit is its
// amount. A ranking lists the largest first, equal ones by code, an empty
// sum last.
TEST_F(GroupedReportsTest, RankingsOrderByTheirMeasureLargestFirst) {
  const db::Rows byProfit = list(summaryBy(Grouping::Goods, kProfitMeasures, Measure::ProfitWithTax));
  EXPECT_EQ(per(byProfit, u"spbh"_s, u"xsmlwqs"_s),
            (QStringList{u"G2:135"_s, u"G4:50"_s, u"G1:24"_s, u"G5:24"_s, u":0"_s, u"G3:-20"_s}));
  EXPECT_EQ(per(byProfit, u"spbh"_s, u"sumsl"_s),
            (QStringList{u"G2:15"_s, u"G4:1"_s, u"G1:6"_s, u"G5:2"_s, u":null"_s, u"G3:-2"_s}));
  EXPECT_EQ(per(byProfit, u"spbh"_s, u"sumcbje"_s),
            (QStringList{u"G2:165"_s, u"G4:null"_s, u"G1:36"_s, u"G5:6"_s, u":null"_s, u"G3:-10"_s}));
  EXPECT_EQ(per(byProfit, u"spbh"_s, u"xsmlyqs"_s),
            (QStringList{u"G2:95"_s, u"G4:50"_s, u"G1:24"_s, u"G5:19"_s, u":0"_s, u"G3:-20"_s}));

  const struct {
    Grouping by;
    Measure measure;
    const char* key;
    QStringList order;
  } rankings[] = {
      {Grouping::Goods, Measure::Quantity, "spbh", {u"G2"_s, u"G1"_s, u"G5"_s, u"G4"_s, u"G3"_s, {}}},
      {Grouping::Goods, Measure::AmountWithTax, "spbh", {u"G2"_s, u"G1"_s, u"G4"_s, u"G5"_s, {}, u"G3"_s}},
      {Grouping::Partner, Measure::ProfitWithTax, "wldwbh", {u"C2"_s, u"C1"_s}},
      {Grouping::Partner, Measure::Cost, "wldwbh", {u"C2"_s, u"C1"_s}},
  };
  for (const auto& c : rankings) {
    SCOPED_TRACE(c.key + QString::number(static_cast<int>(c.measure)).toStdString());
    QStringList order;
    for (const db::Row& row : list(summaryBy(c.by, {Measure::AmountWithTax}, c.measure))) {
      order << row.value(QString::fromUtf8(c.key)).toString();
    }
    EXPECT_EQ(order, c.order);
  }

  // The lines show the same cost and profit, signed.
  const db::Rows lines = list(statisticsReport(sales(), StatisticsView::Detail, {.measures = kProfitMeasures}));
  EXPECT_EQ(per(lines, u"spbh"_s, u"sumcbje"_s), (QStringList{u"G1:60"_s, u"G4:null"_s, u"G2:120"_s, u"G5:6"_s,
                                                             u":null"_s, u"G2:45"_s, u"G1:-24"_s, u"G3:-10"_s}));
  EXPECT_EQ(per(lines, u"spbh"_s, u"xsmlwqs"_s), (QStringList{u"G1:40"_s, u"G4:50"_s, u"G2:120"_s, u"G5:24"_s,
                                                             u":0"_s, u"G2:15"_s, u"G1:-16"_s, u"G3:-20"_s}));
}

// A document without lines counts in a summary as the header left joined
// to its lines counts it: one row with every line field empty, which gives
// its group its key and empty sums. A group only such documents have is
// listed once (a department, a partner without a record, the goods of no
// line), one that documents with lines have as well is listed once with
// their sums, in every grouping and ranking.
TEST_F(GroupedReportsTest, DocumentsWithoutLinesCountAsTheirHeadersLeftJoinedToTheirLines) {
  // A second document without lines, of a partner, salesperson and
  // department no other document has, at a tax rate that leaves its
  // amount without tax empty.
  document("XC2603100001", "C9", -100, "王五", "三部", {});
  // The headers left joined to their lines, as a summary read them before.
  using data::codeKey;
  const QString leftJoined =
      u"sp_xschb as a left join sp_xschjlb as b on "_s + codeKey(u"b.djbh"_s) + u" = "_s + codeKey(u"a.djbh"_s) +
      u" left join sp_bbyhlb as w on w.bbmc = a.bbmc left join sp_sp_dwb as d on "_s + codeKey(u"d.spbh"_s) +
      u" = "_s + codeKey(u"b.spbh"_s) + u" and "_s + codeKey(u"d.dwmc"_s) + u" = "_s + codeKey(u"b.spdwmc"_s);
  const auto texts = [](const db::Rows& rows) {
    QStringList list;
    for (const db::Row& row : rows) {
      QStringList fields;
      for (int i = 0; i < row.count(); ++i) {
        fields << row.fieldName(i) + u'=' + (row.isNull(i) ? u"null"_s : row.value(i).toString());
      }
      list << fields.join(u' ');
    }
    return list;
  };
  const struct {
    Grouping by;
    std::optional<Measure> rankedBy;
    const char* key;
    QString onlyWithoutLines;  // the key of the group of the new document
    QString alsoWithLines;     // the key of a group XC2603090001 shares with documents with lines
  } cases[] = {
      {Grouping::Goods, {}, "spbh", {}, {}},
      {Grouping::Goods, Measure::ProfitWithTax, "spbh", {}, {}},
      {Grouping::Partner, {}, "wldwbh", u"C9"_s, u"C2"_s},
      {Grouping::Partner, Measure::AmountWithoutTax, "wldwbh", u"C9"_s, u"C2"_s},
      {Grouping::Salesperson, {}, "zrxm", u"王五"_s, u"李四"_s},
      {Grouping::Department, Measure::Quantity, "bmmc", u"三部"_s, u"二部"_s},
      {Grouping::Document, {}, "djbh", u"XC2603100001"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const DocumentReportDescriptor r = summaryBy(c.by, kProfitMeasures, c.rankedBy);
    DocumentReportDescriptor before = r;
    before.statement.from = leftJoined;
    const db::Rows rows = list(r);
    EXPECT_EQ(texts(rows), texts(list(before)));
    QStringList keys;
    for (const db::Row& row : rows) keys << row.value(QString::fromUtf8(c.key)).toString();
    EXPECT_EQ(keys.count(c.onlyWithoutLines), 1);
    if (!c.alsoWithLines.isEmpty()) { EXPECT_EQ(keys.count(c.alsoWithLines), 1); }
  }
  // The new document's own groups: its key, no quantity, an amount of 0
  // with tax and none without it.
  const db::Rows departments = list(summaryBy(Grouping::Department, kProfitMeasures));
  EXPECT_EQ(per(departments, u"bmmc"_s, u"sumwqsje"_s), (QStringList{u"二部:330"_s, u"三部:0"_s, u"一部:80"_s}));
  EXPECT_EQ(per(departments, u"bmmc"_s, u"sumyqsje"_s), (QStringList{u"二部:285"_s, u"三部:null"_s, u"一部:80"_s}));
  EXPECT_EQ(per(departments, u"bmmc"_s, u"sumsl"_s), (QStringList{u"二部:17"_s, u"三部:null"_s, u"一部:5"_s}));
  exec("delete from sp_xschb where djbh = 'XC2603100001'");
}

// Names written in another case are one person and one department, as the
// documents' case-blind columns compare them: one row each, with the sums
// of all their documents, under one of the spellings.
TEST_F(GroupedReportsTest, NamesDifferingOnlyInCaseAreOneGroup) {
  document("XC2603110001", "C1", 0, "Tom", "Sales", {{"G1", "个", 1, 10, -1}});
  document("XC2603110002", "C1", 0, "TOM", "SALES", {{"G1", "个", 2, 20, -1}});
  document("XC2603110003", "C2", 0, "tom", "sales", {});
  for (const auto& [by, key] : {std::pair{Grouping::Salesperson, u"zrxm"_s}, {Grouping::Department, u"bmmc"_s}}) {
    SCOPED_TRACE(key.toStdString());
    QStringList found;
    for (const db::Row& row : list(summaryBy(by))) {
      if (row.value(key).toString().compare(u"tom"_s, Qt::CaseInsensitive) == 0 ||
          row.value(key).toString().compare(u"sales"_s, Qt::CaseInsensitive) == 0) {
        found << QString::number(row.value(u"sumwqsje"_s).toDouble());
      }
    }
    EXPECT_EQ(found, QStringList{u"30"_s});
  }
  exec("delete from sp_xschjlb where djbh like 'XC26031100%'");
  exec("delete from sp_xschb where djbh like 'XC26031100%'");
}

// Amounts count at the rate of their document's currency, found whatever
// the case its name is written in, in every grouping; a currency without a
// rate counts at 1.
TEST_F(GroupedReportsTest, AmountsCountAtTheRateOfTheirDocumentsCurrency) {
  exec("insert into sp_bbyhlb (bbmc, hl, bwb) values ('USD', 7.5, 'N')");
  document("XC2603120001", "C1", 25, "张三", "一部", {{"G1", "个", 1, 10, -1}});
  document("XC2603120002", "C1", 25, "张三", "一部", {{"G1", "个", 1, 20, -1}, {"G4", "个", 1, 4, -1}});
  exec("update sp_xschb set bbmc = 'usd' where djbh = 'XC2603120001'");
  exec("update sp_xschb set bbmc = 'USD' where djbh = 'XC2603120002'");
  const struct {
    Grouping by;
    const char* key;
    QString withTax;     // key:sumwqsje
    QString withoutTax;  // key:sumyqsje
  } cases[] = {
      // 60 before, 30 dollars (24 without tax) at 7.5 now.
      {Grouping::Goods, "spbh", u"G1:285"_s, u"G1:240"_s},
      // 80 before, 34 dollars (27.2 without tax) at 7.5 now.
      {Grouping::Partner, "wldwbh", u"C1:335"_s, u"C1:284"_s},
      {Grouping::Salesperson, "zrxm", u"张三:335"_s, u"张三:284"_s},
      {Grouping::Department, "bmmc", u"一部:335"_s, u"一部:284"_s},
      {Grouping::Document, "djbh", u"XC2603120002:180"_s, u"XC2603120002:144"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const db::Rows rows = list(summaryBy(c.by, {Measure::AmountWithTax, Measure::AmountWithoutTax}));
    const QString key = QString::fromUtf8(c.key);
    const QStringList withTax = per(rows, key, u"sumwqsje"_s);
    const QStringList withoutTax = per(rows, key, u"sumyqsje"_s);
    EXPECT_TRUE(withTax.contains(c.withTax)) << withTax.join(u' ').toStdString();
    EXPECT_TRUE(withoutTax.contains(c.withoutTax)) << withoutTax.join(u' ').toStdString();
  }
  exec("delete from sp_xschjlb where djbh like 'XC26031200%'");
  exec("delete from sp_xschb where djbh like 'XC26031200%'");
  exec("delete from sp_bbyhlb");
}

// The rows of a detail in any order (what a sort on the server and the
// list's totals read, every line joined to its document at once) are the
// rows of the list read in its order, a document without lines included.
TEST_F(GroupedReportsTest, ADetailInAnyOrderHoldsTheRowsOfTheList) {
  for (const QStringList& orderBy : {QStringList{}, QStringList{u"wldwbh"_s}}) {
    SCOPED_TRACE(orderBy.join(u',').toStdString());
    const DocumentReportDescriptor r =
        statisticsDetail(sales(), u"testmx"_s, u"测试明细表"_s, 2, {.orderBy = orderBy});
    ReportQuery query;
    ASSERT_FALSE(dictionary::filterConditions(r.filter, march(), query.where, query.params));
    const auto rows = [&](bool anyOrder) {
      ReportQuery q = query;
      q.anyOrder = anyOrder;
      QStringList list;
      for (const db::Row& row : conn().query(reportStatementSql(r.statement, *r.document, q), q.params)) {
        list << row.value(u"djbh"_s).toString() + u':' + row.value(u"spbh"_s).toString() + u':' +
                    row.value(u"sumwqsje"_s).toString();
      }
      list.sort();
      return list;
    };
    const QStringList listed = rows(false);
    EXPECT_EQ(rows(true), listed);
    EXPECT_TRUE(listed.contains(u"XC2603090001::0"_s)) << listed.join(u' ').toStdString();
  }
}

// The box of kinds takes a caption of the catalogue or a list from its
// picker, and asks for the kinds' prefixes as bound values.
TEST_F(GroupedReportsTest, TheKindBoxRestrictsTheRowsToTheChosenKinds) {
  const DocumentReportDescriptor r = summaryBy(Grouping::Document);
  // The box follows the warehouse, its picker behind "多单据".
  const QList<dictionary::FilterItem> items = r.filter.items();
  const auto box = std::find_if(items.cbegin(), items.cend(), [](const auto& i) { return i.column == u"djlx"_s; });
  ASSERT_NE(box, items.cend());
  EXPECT_EQ(std::prev(box)->column, u"a.ckmc"_s);
  EXPECT_EQ(box->items, (QStringList{u"销售出货"_s, u"销售退货"_s, u"销售换货"_s}));
  EXPECT_EQ(box->pickCaption, u"多单据"_s);
  const auto pick = [&box](bool exclude) {
    test::ModalDriver driver;
    driver.whenShown<dictionary::MultiSelectPicker>([exclude](dictionary::MultiSelectPicker& p) {
      EXPECT_EQ(p.windowTitle(), u"选择销售单据"_s);
      EXPECT_EQ(p.list()->item(1, 0)->text(), u"销售退货"_s);
      p.untickAll();
      p.list()->item(1, 1)->setCheckState(Qt::Checked);
      (exclude ? p.excludeButton() : p.includeButton())->setChecked(true);
      p.pick();
    });
    QString value;
    QString name;
    EXPECT_TRUE(box->picker.pick(value, name));
    return value;
  };
  const QString picked = pick(false);
  const QString pickedOut = pick(true);
  box->picker.release();
  EXPECT_EQ(picked, u"/销售退货/"_s);

  const QStringList shipments{u"XC2603050001"_s, u"XC2603080001"_s, u"XC2603090001"_s};
  const struct {
    QString box;
    QStringList numbers;
  } cases[] = {
      {picked, {u"XT2603060001"_s}},
      {pickedOut, shipments + QStringList{u"XH2603070001"_s}},
      {u"销售换货"_s, {u"XH2603070001"_s}},
      {u"/销售出货/销售换货/"_s, shipments + QStringList{u"XH2603070001"_s}},
      {u"\\销售出货\\销售退货\\销售换货\\"_s, {}},
      {u"/其它/"_s, shipments + QStringList{u"XH2603070001"_s, u"XT2603060001"_s}},
      {u"其它"_s, shipments + QStringList{u"XH2603070001"_s, u"XT2603060001"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box.toStdString());
    FilterValues values = march();
    values.texts.insert(u"djlx"_s, c.box);
    EXPECT_EQ(test::documentNumbers(list(r, values)), c.numbers);
  }

  // The prefix travels as a value, never in the conditions' text.
  FilterValues values = march();
  values.texts.insert(u"djlx"_s, u"销售退货"_s);
  ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
  EXPECT_TRUE(query.params.contains(u"XT"_s));
  EXPECT_FALSE(query.where.join(u" "_s).contains(u"XT"_s));

  // A list without its closing delimiter is refused.
  values.texts.insert(u"djlx"_s, u"/销售退货"_s);
  query = {};
  const auto refusal = dictionary::filterConditions(r.filter, values, query.where, query.params);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, u"销售单据不规范!"_s);
}

}  // namespace
}  // namespace sd::document::grouped_reports_test
