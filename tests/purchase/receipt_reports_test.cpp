// The purchase receipt reports over one small fixture: receipts in two
// units and two currencies, one void, one not audited, a return that never
// counts, and receipts at the edges of days and months.

#include <QDateEdit>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <functional>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "core/reportwindow/ListTotals.h"

#include "core/dictionary/FilterDescription.h"
#include "core/dictionary/FilterDialog.h"
#include "core/report/ReportActions.h"
#include "core/document/kindreports/TradeReports.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/grid/DataGrid.h"
#include "purchase/ReceiptReports.h"
#include "tests/purchase/report_fixture.h"
#include "tests/support/ModalDriver.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using dictionary::FilterValues;
using document::DocumentReportDescriptor;

class ReceiptReportsTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    dollarsAndBoxes();
    // number, date, currency, tax, audited, void, paid; then its lines
    // (goods, unit, quantity, price, amount).
    receipt("CJ2603050001", "2026-03-05 10:30", "人民币", 13, "Y", "N", 50,
            {{"G1", "箱", 2, 113, 226}, {"G1", "个", 5, 10, 50}});
    receipt("CJ2603310001", "2026-03-31 23:59", "美元", 0, "Y", "N", 0, {{"G2", "个", 10, 1, 10}});
    receipt("CJ2603100001", "2026-03-10 09:00", "人民币", 0, "N", "N", 0, {{"G1", "个", 1, 10, 10}});
    receipt("CJ2603110001", "2026-03-11 09:00", "人民币", 0, "Y", "Y", 0, {{"G1", "个", 1, 10, 10}});
    receipt("CT2603120001", "2026-03-12 09:00", "人民币", 0, "Y", "N", 0, {{"G1", "个", 3, 10, 30}});
    receipt("CJ2604010001", "2026-04-01 00:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 1, 1, 1}});
    receipt("CJ2402290001", "2024-02-29 12:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 1, 1, 1}});
    receipt("CJ2403010001", "2024-03-01 00:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 1, 1, 1}});
    receipt("CJ2512310001", "2025-12-31 23:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 1, 1, 1}});
    receipt("CJ2601010001", "2026-01-01 00:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 1, 1, 1}});
  }

  static const db::Row* rowOf(const db::Rows& rows, const QString& field, const QVariant& value) {
    for (const db::Row& row : rows) {
      if (row.value(field) == value) return &row;
    }
    return nullptr;
  }
};

TEST_F(ReceiptReportsTest, DetailListsEachLineInStockUnitsAndTheBaseCurrency) {
  const db::Rows rows = list(receiptDetailReport(), march());
  // Void, unaudited, other months and the return are left out; the last
  // minute of the month counts.
  EXPECT_EQ(numbers(rows), (QStringList{u"CJ2603050001"_s, u"CJ2603050001"_s, u"CJ2603310001"_s}));
  const db::Row* boxes = rowOf(rows, u"spdwmc"_s, u"箱"_s);
  ASSERT_TRUE(boxes);
  EXPECT_DOUBLE_EQ(boxes->value(u"sumsl"_s).toDouble(), 24);
  EXPECT_EQ(boxes->value(u"kcdwmc"_s).toString(), u"个"_s);
  EXPECT_DOUBLE_EQ(boxes->value(u"sumwqsje"_s).toDouble(), 226);
  EXPECT_DOUBLE_EQ(boxes->value(u"sumyqsje"_s).toDouble(), 200);  // 13% tax taken out
  EXPECT_DOUBLE_EQ(boxes->value(u"avgwqsdj"_s).toDouble(), 113);  // per unit of the line
  EXPECT_DOUBLE_EQ(boxes->value(u"avgyqsdj"_s).toDouble(), 100);
  const db::Row* dollars = rowOf(rows, u"djbh"_s, u"CJ2603310001"_s);
  ASSERT_TRUE(dollars);
  EXPECT_DOUBLE_EQ(dollars->value(u"sumwqsje"_s).toDouble(), 70);  // at the rate of 7
  EXPECT_DOUBLE_EQ(dollars->value(u"avgwqsdj"_s).toDouble(), 7);
  EXPECT_EQ(dollars->value(u"ckmc"_s).toString(), u"总仓"_s);
  EXPECT_EQ(dollars->value(u"wldwdh"_s).toString(), u"W-1"_s);
}

TEST_F(ReceiptReportsTest, SummaryAddsTheLinesUpPerGoodsWithPricesPerStockUnit) {
  const db::Rows rows = list(receiptSummaryReport(), march());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].value(u"spbh"_s).toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(rows[0].value(u"sumsl"_s).toDouble(), 29);  // 2 boxes of 12 and 5 pieces
  EXPECT_DOUBLE_EQ(rows[0].value(u"sumwqsje"_s).toDouble(), 276);
  EXPECT_DOUBLE_EQ(rows[0].value(u"avgwqsdj"_s).toDouble(), 276.0 / 29);
  EXPECT_EQ(rows[1].value(u"spbh"_s).toString(), u"G2"_s);
  EXPECT_DOUBLE_EQ(rows[1].value(u"sumwqsje"_s).toDouble(), 70);
}

TEST_F(ReceiptReportsTest, FilterBoxesNarrowTheDetail) {
  const struct {
    const char* name;
    QMap<QString, QString> texts;  // over the first showing's values
    QStringList expected;
  } cases[] = {
      {"audit and void emptied", {{u"a.sfsh"_s, {}}, {u"a.sfzf"_s, {}}},
       {u"CJ2603050001"_s, u"CJ2603050001"_s, u"CJ2603100001"_s, u"CJ2603110001"_s, u"CJ2603310001"_s}},
      {"void only", {{u"a.sfsh"_s, {}}, {u"a.sfzf"_s, u"Y"_s}}, {u"CJ2603110001"_s}},
      {"goods code on the line", {{u"b.spbh"_s, u"G2"_s}}, {u"CJ2603310001"_s}},
      {"unit of the line", {{u"b.spdwmc"_s, u"箱"_s}}, {u"CJ2603050001"_s}},
      {"part of the supplier's name", {{u"a.wldwmc"_s, u"甲"_s}},
       {u"CJ2603050001"_s, u"CJ2603050001"_s, u"CJ2603310001"_s}},
      {"handler's name matches whole", {{u"a.jbrxm"_s, u"张"_s}}, {}},
      {"a quote is searched literally", {{u"a.wldwmc"_s, u"甲'"_s}}, {}},
      {"one of two warehouses", {{u"a.ckmc"_s, u"/分仓/总仓/"_s}},
       {u"CJ2603050001"_s, u"CJ2603050001"_s, u"CJ2603310001"_s}},
      {"every warehouse but one", {{u"a.ckmc"_s, u"\\总仓\\"_s}}, {}},
      {"barcode part", {{u"b.sptxm"_s, u"G2-"_s}}, {u"CJ2603310001"_s}},
      {"currency", {{u"a.bbmc"_s, u"美元"_s}}, {u"CJ2603310001"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilterValues values = march();
    for (auto it = c.texts.cbegin(); it != c.texts.cend(); ++it) values.texts.insert(it.key(), it.value());
    EXPECT_EQ(numbers(list(receiptDetailReport(), values)), c.expected);
  }
  // A malformed warehouse list is refused before anything runs.
  FilterValues malformed = march();
  malformed.texts.insert(u"a.ckmc"_s, u"/总仓"_s);
  QStringList where;
  QVariantList params;
  const auto refusal = dictionary::filterConditions(receiptDetailReport().filter, malformed, where, params);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, u"入库仓库不规范!"_s);
}

TEST_F(ReceiptReportsTest, FulfilmentShowsReturnedAndExchangedQuantities) {
  exec("update sp_cgjhjlb set thsl = 3, hhsl = 2 where djbh = 'CJ2603310001'");
  const db::Rows rows = list(receiptFulfilmentReport(), march());
  ASSERT_EQ(rows.size(), 3);
  const db::Row* done = rowOf(rows, u"djbh"_s, u"CJ2603310001"_s);
  ASSERT_TRUE(done);
  EXPECT_DOUBLE_EQ(done->value(u"thsl"_s).toDouble(), 3);
  EXPECT_DOUBLE_EQ(done->value(u"hhsl"_s).toDouble(), 2);
  EXPECT_DOUBLE_EQ(rows[0].value(u"thsl"_s).toDouble(), 0);  // never returned
}

TEST_F(ReceiptReportsTest, DailyAndMonthlyReportsTakeWholeDaysAndMonths) {
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QDate picked;
    const char* audited;
    QStringList goodsSums;  // spbh:sumsl
  } cases[] = {
      {"the last day's last minute", receiptDailyReport(), QDate(2026, 3, 31), "Y", {u"G2:10"_s}},
      {"the next day's first moment", receiptDailyReport(), QDate(2026, 4, 1), "Y", {u"G2:1"_s}},
      {"saved and audited, never void", receiptDailyReport(), QDate(2026, 3, 10), "", {u"G1:1"_s}},
      {"void left out", receiptDailyReport(), QDate(2026, 3, 11), "", {}},
      {"the return never counts", receiptDailyReport(), QDate(2026, 3, 12), "", {}},
      {"a leap February", receiptMonthlyReport(), QDate(2024, 2, 10), "Y", {u"G2:1"_s}},
      {"December ends with the year", receiptMonthlyReport(), QDate(2025, 12, 5), "Y", {u"G2:1"_s}},
      {"March", receiptMonthlyReport(), QDate(2026, 3, 20), "Y", {u"G1:29"_s, u"G2:10"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilterValues values;
    values.texts = {{u"a.sfsh"_s, QString::fromUtf8(c.audited)}};
    values.dates = {{u"a.kdrq"_s, c.picked}};
    QStringList sums;
    for (const db::Row& row : list(c.report, values)) {
      sums << row.value(u"spbh"_s).toString() + u':' + QString::number(row.value(u"sumsl"_s).toDouble());
    }
    EXPECT_EQ(sums, c.goodsSums);
  }
}

TEST_F(ReceiptReportsTest, WindowOpensEmptyAndSumsTheHeaderAmountOncePerDocument) {
  exec("insert into sp_kdszb (gjz, bt, sz) values ('cgjhgl_zk', 'N', '1')");
  session::sysSettings().multiCurrencyEnabled = 0;
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(receiptDetailReport());
  document::ReportWindow window(descriptor);
  ASSERT_TRUE(window.isReady());
  EXPECT_EQ(window.objectName(), u"sp_cgjhmx_frm"_s);
  window.show();
  document::ReportPage& page = window.page(0);
  EXPECT_EQ(page.rows().rowCount(), 0);
  EXPECT_EQ(page.grid().footerText(u"djbh"_s, 1), u"0"_s);
  // Without discounts and currencies: no discount or currency column, and
  // the base-currency titles lose their "本位币".
  EXPECT_FALSE(page.grid().isColumnShown(u"zk"_s));
  EXPECT_FALSE(page.grid().isColumnShown(u"bbmc"_s));
  EXPECT_EQ(page.grid().columnTitle(u"sumwqsje"_s), u"未去税|金额"_s);

  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(receiptDetailReport().filter, march(), query.where, query.params));
  page.list(query.where, query.params);
  ASSERT_EQ(page.rows().rowCount(), 3);
  // 50 paid with the two-line receipt counts once; the total is not summed.
  EXPECT_EQ(page.grid().footerText(u"cxyje"_s, 1), u"50"_s);
  EXPECT_EQ(page.grid().footerText(u"je"_s, 1), u"286"_s);
  EXPECT_EQ(page.grid().footerText(u"ze"_s, 1), QString());
  EXPECT_EQ(page.grid().footerText(u"sumsl"_s, 1), u"39"_s);
}

// Read page by page, two rows a page, the detail lists the rows it lists at
// once, whatever the filter keeps: a document whose lines span pages, one
// without lines, one that the goods filter leaves out.
TEST_F(ReceiptReportsTest, DetailReadPageByPageListsTheRowsItListsAtOnce) {
  receipt("CJ2603060001", "2026-03-06 08:00", "人民币", 0, "Y", "N", 0, {});
  receipt("CJ2603070001", "2026-03-07 08:00", "人民币", 0, "Y", "N", 0,
          {{"G1", "个", 1, 10, 10}, {"G2", "个", 2, 1, 2}, {"G1", "箱", 1, 120, 120}});
  // Numbers typed out of their dates' order: one of March before every
  // other number, one of 2024 among March's.
  receipt("CJ0000000001", "2026-03-20 08:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 4, 1, 4}});
  receipt("CJ2603080001", "2024-03-08 08:00", "人民币", 0, "Y", "N", 0, {{"G2", "个", 1, 1, 1}});
  const DocumentReportDescriptor& r = receiptDetailReport();
  data::Paging paging = r.paging;
  ASSERT_GT(paging.firstRows, 0);
  paging.firstRows = 2;
  paging.laterRows = 2;
  const struct {
    const char* name;
    QMap<QString, QString> texts;  // over the first showing's values
    int rows;
    QDate first = {};  // the first day of another month asked for
  } cases[] = {
      {"the month", {}, 8},
      {"audit and void emptied", {{u"a.sfsh"_s, {}}, {u"a.sfzf"_s, {}}}, 10},
      {"one goods item", {{u"b.spbh"_s, u"G2"_s}}, 3},
      {"a month without receipts", {}, 0, QDate(2025, 6, 1)},
  };
  const auto keys = [](const data::RecordSet& rows) {
    QStringList list;
    for (int i = 0; i < rows.rowCount(); ++i) {
      list << rows.value(i, u"djbh"_s).toString() + u'/' + rows.value(i, u"id"_s).toString();
    }
    return list;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilterValues values = march();
    for (auto it = c.texts.cbegin(); it != c.texts.cend(); ++it) values.texts.insert(it.key(), it.value());
    if (c.first.isValid()) {
      values.dates.insert(u"a.kdrq"_s, c.first);
      values.dates.insert(u"a.kdrq"_s + dictionary::kUpperBound, c.first.addMonths(1).addDays(-1));
    }
    document::ReportQuery query;
    ASSERT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
    data::RecordSet whole;
    whole.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params);
    whole.open();
    ASSERT_EQ(whole.rowCount(), c.rows);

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
    EXPECT_EQ(paged.rowCount(), std::min(2, c.rows));
    ASSERT_TRUE(reader.readAll());
    EXPECT_EQ(keys(paged), keys(whole));
  }
}

// A month's first page starts at the month's first receipt: the server
// reads from the table no receipt of the months before to find it, and not
// the rest of the month either, however many there are.
TEST_F(ReceiptReportsTest, AMonthsFirstPageReadsOnlyTheReceiptsItShows) {
  // Two years of receipts before March, numbered by their dates, and 3000
  // in March, each of one line.
  exec("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, bbmc, hsl, sfsh, sfzf, ze) "
       "select 'CJ' || to_char(d, 'YYMMDD') || lpad(n::text, 6, '0'), d, '01', '总仓', 'V1', '甲公司', '人民币', 0, "
       "'Y', 'N', 1 from generate_series(1, 15000) n, "
       "lateral (select case when n <= 12000 then timestamp '2024-01-01' + n * interval '90 minutes' "
       "else timestamp '2026-03-01' + (n - 12000) * interval '10 minutes' end as d) t");
  exec("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
       "select djbh, 'G2', '乙', '个', 1, 1, 1, 1 from sp_cgjhb where ze = 1 and wldwbh = 'V1' and djbh not in "
       "(select djbh from sp_cgjhjlb)");
  exec("vacuum analyze sp_cgjhb");
  exec("vacuum analyze sp_cgjhjlb");
  // A vacuum marks pages all-visible only once no transaction of the
  // moment may still see their former rows (another suite's, on a busy
  // server): vacuum again until every page is, so that the count's
  // index-only read fetches nothing from the table.
  for (int i = 0; i < 50; ++i) {
    if (conn().scalar(u"select relallvisible >= relpages from pg_class where relname = 'sp_cgjhb'"_s).toBool()) break;
    QTest::qWait(100);
    exec("vacuum sp_cgjhb");
  }
  // The rows of the pages no vacuum could mark all-visible meanwhile (a
  // transaction of another suite held them back): an index-only read
  // fetches those from the table whatever its plan.
  const double unmarked =
      conn()
          .scalar(u"select greatest(relpages - relallvisible, 0) * ceil(reltuples / greatest(relpages, 1)) "
                  "from pg_class where relname = 'sp_cgjhb'"_s)
          .toDouble();
  const DocumentReportDescriptor& r = receiptDetailReport();
  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(r.filter, march(), query.where, query.params));
  query.limit = r.paging.firstRows;
  ASSERT_GE(query.limit, 50);
  ASSERT_LE(query.limit, 1000);
  const QString sql = document::reportStatementSql(r.statement, *r.document, query);
  const QJsonDocument plan = QJsonDocument::fromJson(
      conn().scalar(u"explain (analyze, format json) "_s + sql, query.params).toString().toUtf8());
  ASSERT_TRUE(plan.isArray());
  // Receipts read from the table: those kept and those left for their date
  // or audit; an index read alone reads only what it fetches.
  std::function<double(const QJsonObject&)> read = [&](const QJsonObject& node) {
    double n = 0;
    if (node.value(u"Relation Name"_s).toString() == u"sp_cgjhb"_s) {
      const double loops = node.value(u"Actual Loops"_s).toDouble();
      n = node.value(u"Node Type"_s).toString() == u"Index Only Scan"_s
              ? node.value(u"Heap Fetches"_s).toDouble()
              : (node.value(u"Actual Rows"_s).toDouble() + node.value(u"Rows Removed by Filter"_s).toDouble()) * loops;
    }
    for (const QJsonValue& child : node.value(u"Plans"_s).toArray()) n += read(child.toObject());
    return n;
  };
  EXPECT_LE(read(plan.array().first().toObject().value(u"Plan"_s).toObject()), query.limit + 50 + unmarked)
      << qPrintable(plan.toJson());
  // The first page itself: March's first receipts (one line each) in their
  // numbers' order.
  const db::Rows rows = conn().query(sql, query.params);
  ASSERT_EQ(rows.size(), query.limit);
  EXPECT_EQ(rows.front().value(u"djbh"_s).toString(), u"CJ260301012001"_s);
  for (const db::Row& row : rows) {
    ASSERT_TRUE(row.value(u"djbh"_s).toString().startsWith(u"CJ2603"_s)) << qPrintable(row.value(u"djbh"_s).toString());
  }
}

// The footers of a list read page by page show the whole list's figures
// from one statement: every row counted and summed, the amount paid on a
// receipt's header once per receipt.
TEST_F(ReceiptReportsTest, ListTotalsCountEveryRowAndTheHeaderAmountOncePerDocument) {
  exec("update sp_cgjhb set cxyje = 7 where djbh = 'CJ2603310001'");
  const DocumentReportDescriptor& r = receiptDetailReport();
  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(r.filter, march(), query.where, query.params));
  query.anyOrder = true;
  const QList<document::SummedField> fields{
      {u"je"_s}, {u"cxyje"_s, u"djbh"_s}, {u"sumsl"_s}, {u"sumwqsje"_s}, {u"sl"_s, u"spbh"_s}};
  const grid::ListTotals totals =
      document::readListTotals(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params,
                               fields);
  EXPECT_EQ(totals.rows, 3);
  EXPECT_DOUBLE_EQ(totals.sums.value(u"je"_s), 286);
  EXPECT_DOUBLE_EQ(totals.sums.value(u"cxyje"_s), 57);
  EXPECT_DOUBLE_EQ(totals.sums.value(u"sumsl"_s), 39);
  EXPECT_DOUBLE_EQ(totals.sums.value(u"sumwqsje"_s), 346);
  // A field summed once per another key has no total.
  EXPECT_FALSE(totals.sums.contains(u"sl"_s));

  query.where << u"false"_s;
  const grid::ListTotals none =
      document::readListTotals(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params,
                               fields);
  EXPECT_EQ(none.rows, 0);
  EXPECT_DOUBLE_EQ(none.sums.value(u"je"_s, -1), 0);
  EXPECT_DOUBLE_EQ(none.sums.value(u"cxyje"_s, -1), 0);
}

// A list read page by page shows the whole list's count and sums in its
// footers as soon as they are read beside the pages, while the pages are
// still to come; once every row is in, its footers are those of the same
// rows read at once.
TEST_F(ReceiptReportsTest, FootersOfAListReadInPagesAreThoseOfTheRowsReadAtOnce) {
  exec("update sp_cgjhb set cxyje = 7 where djbh = 'CJ2603310001'");
  receipt("CJ2603060001", "2026-03-06 08:00", "人民币", 0, "Y", "N", 0, {});
  receipt("CJ2603070001", "2026-03-07 08:00", "人民币", 0, "Y", "N", 0,
          {{"G1", "个", 1, 10, 10}, {"G2", "个", 2, 1, 2}, {"G1", "箱", 1, 120, 120}});
  const DocumentReportDescriptor& r = receiptDetailReport();
  document::ReportWindowDescriptor atOnce = document::documentReportWindow(r);
  atOnce.pages.first().paging.firstRows = 0;
  document::ReportWindowDescriptor inPages = document::documentReportWindow(r);
  inPages.pages.first().paging.firstRows = 2;
  inPages.pages.first().paging.laterRows = 2;
  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(r.filter, march(), query.where, query.params));

  document::ReportWindow whole(atOnce);
  ASSERT_TRUE(whole.isReady());
  whole.page(0).list(query.where, query.params);
  ASSERT_FALSE(whole.page(0).isReading());
  const grid::DataGrid& wholeGrid = whole.page(0).grid();
  QStringList fields{u"djbh"_s};
  for (const document::SummedField& f : document::summedFields(wholeGrid)) fields << f.field;
  ASSERT_GE(fields.size(), 4);
  const auto footers = [&](const grid::DataGrid& g) {
    QStringList texts;
    for (const QString& f : fields) texts << f + u'=' + g.footerText(f, 1);
    return texts;
  };
  const QStringList expected = footers(wholeGrid);
  EXPECT_TRUE(expected.contains(u"djbh=7"_s)) << expected.join(u' ').toStdString();

  document::ReportWindow window(inPages);
  ASSERT_TRUE(window.isReady());
  document::ReportPage& page = window.page(0);
  page.list(query.where, query.params);
  ASSERT_TRUE(page.isReading());
  ASSERT_EQ(page.rows().rowCount(), 2);
  // Only the totals' own events are taken: no further page is read.
  auto* totals = page.findChild<document::ListTotalsReader*>();
  ASSERT_NE(totals, nullptr);
  QDeadlineTimer deadline(10000);
  while (footers(page.grid()) != expected && !deadline.hasExpired()) {
    QThread::msleep(2);
    QCoreApplication::sendPostedEvents(totals, QEvent::MetaCall);
  }
  EXPECT_EQ(footers(page.grid()), expected);
  EXPECT_EQ(page.rows().rowCount(), 2);
  EXPECT_TRUE(page.isReading());

  while (page.isReading()) QCoreApplication::processEvents();
  ASSERT_EQ(page.rows().rowCount(), 7);
  EXPECT_EQ(footers(page.grid()), expected);
}

// A kind outside the catalogue, on tables of its own, gets its reports from
// its descriptor alone.
// A report's print says the day, the month or the dates its rows were
// listed for and the other conditions the filter dialog set, as listed.
TEST_F(ReceiptReportsTest, PrintSaysThePeriodAndTheFilterTheRowsWereListedWith) {
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    std::function<void(dictionary::FilterDialog&)> fill;
    int rows;
    QString conditions;
  } cases[] = {
      {"a day",
       receiptDailyReport(),
       [](dictionary::FilterDialog& f) { f.periodBox(u"a.kdrq"_s)->setDate(QDate(2026, 3, 31)); },
       1,
       u"查询条件: 审核: 是    进货日期: 2026-03-31"_s},
      {"a month of every audit state",
       receiptMonthlyReport(),
       [](dictionary::FilterDialog& f) {
         f.textBox(u"a.sfsh"_s)->clear();
         f.periodBox(u"a.kdrq"_s)->setDate(QDate(2026, 3, 20));
       },
       2,
       u"查询条件: 进货月份: 2026年03月 (2026-03-01 至 2026-03-31)"_s},
      {"dates, a warehouse and goods",
       receiptDetailReport(),
       [](dictionary::FilterDialog& f) {
         f.dateBox(u"a.kdrq"_s)->setDate(QDate(2026, 3, 1));
         f.dateBox(u"a.kdrq_to"_s)->setDate(QDate(2026, 3, 31));
         f.textBox(u"b.spbh"_s)->setText(u"G1"_s);
         f.textBox(u"a.ckmc"_s)->setText(u"总仓"_s);
       },
       2,
       u"查询条件: 商品编号: G1    入库仓库: 总仓    审核: 是    作废: 否    进货日期: 2026-03-01 至 2026-03-31"_s},
  };
  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&](const report::PreparedReport& r, const QString&, QWidget*) {
    texts.clear();
    for (const report::PreparedPage& page : r.pages) texts << page.texts();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const document::ReportWindowDescriptor descriptor = document::documentReportWindow(c.report);
    document::ReportWindow window(descriptor);
    ASSERT_TRUE(window.isReady());
    document::ReportPage& page = window.page(0);
    sd::test::ModalDriver driver;
    driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
      c.fill(f);
      f.apply();
      f.reject();
    });
    page.find();
    EXPECT_EQ(page.rows().rowCount(), c.rows);
    page.print();
    EXPECT_TRUE(texts.contains(c.conditions)) << texts.join(u'|').toStdString();
    window.close();
  }
  report::reportViewer() = saved;
}

TEST_F(ReceiptReportsTest, AnotherKindsReportNeedsOnlyItsDescriptor) {
  static constexpr document::DocumentKind kKind{.code = u"tstjh",
                                                .prefix = u"QJ",
                                                .caption = u"测试进货",
                                                .family = document::DocumentFamily::Trade,
                                                .headerTable = u"tst_jhb",
                                                .lineTable = u"tst_jhjlb",
                                                .rightsPrefix = u"99a3",
                                                .posts = false};
  exec("drop table if exists tst_jhjlb; drop table if exists tst_jhb");
  exec(
      "select sp_create_document_tables('tst_jhb', 'tst_jhjlb', array['warehouse', 'partner', 'partner_terms', "
      "'partner_number', 'trade_money'], array['trade', 'source'])");
  static const document::DocumentDescriptor kind = [] {
    document::DocumentDescriptor d;
    d.kind = &kKind;
    d.name = u"测试进货"_s;
    document::describePartnerHeader(d, {.date = u"收货日期"_s,
                                        .warehouse = u"收货仓库"_s,
                                        .partner = u"往来单位"_s,
                                        .money = document::MoneyBlock{u"付款金额"_s, u"付款单号"_s}});
    d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
    return d;
  }();
  exec("insert into tst_jhb (djbh, kdrq, ckmc, wldwmc, sfsh, sfzf) values "
       "('QJ2603050001', '2026-03-05', '总仓', '甲公司', 'Y', 'N')");
  exec("insert into tst_jhjlb (djbh, spbh, spdwmc, sl, dj, je) values ('QJ2603050001', 'G1', '箱', 1, 24, 24)");
  const DocumentReportDescriptor detail = document::tradeDetailReport(kind, u"tstjhmx"_s, u"测试进货明细表"_s, 4);
  EXPECT_EQ(detail.right(1), u"99a3f4k1z"_s);
  const db::Rows rows = list(detail, march());
  ASSERT_EQ(rows.size(), 1);
  EXPECT_DOUBLE_EQ(rows[0].value(u"sumsl"_s).toDouble(), 12);
  EXPECT_EQ(rows[0].value(u"ckmc"_s).toString(), u"总仓"_s);
  QStringList titles;
  for (const grid::GridColumn& c : detail.columns) titles << c.title;
  EXPECT_TRUE(titles.contains(u"收货日期"_s));
  EXPECT_TRUE(titles.contains(u"往来单位名称"_s));
  exec("drop table tst_jhjlb; drop table tst_jhb");
}

}  // namespace
}  // namespace sd::purchase::test
