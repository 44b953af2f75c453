// The money reports over one small set of documents of both sides: signed
// returns and exchanges, a document in a currency at rate 7, one settled by
// an advance's offset, an unaudited and a void one, and orders asking a
// deposit. Each window's rows are checked against the figures the documents
// hold, as its filter dialog lists them.

#include <gmock/gmock.h>

#include <QComboBox>
#include <QScopeGuard>
#include <QDateEdit>
#include <QToolButton>

#include <QTemporaryDir>

#include "core/data/Paging.h"
#include "core/data/RecordSet.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/export/WorkbookExport.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportRenderer.h"
#include "core/reportwindow/ListTotals.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/grid/DataGrid.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "finance/MoneyReports.h"
#include "finance/VoucherReports.h"
#include "purchase/PurchaseWindows.h"
#include "sales/SalesWindows.h"
#include "sales/ShipmentDocument.h"
#include "tests/finance/voucher_fixture.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/ModalDriver.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentReportDescriptor;
using Report = const DocumentReportDescriptor& (*)();

// Documents of March 2026 over the voucher fixture's (all dated 03-01):
//   XT1 on 03-02, XH1 on 03-03 in 美元 (rate 7), XC5 V1 300 on 03-04 settled
//   by the offset of the advance YS9; lines XC1: G1 10 × 60, G2 5 × 80;
//   XT1: G1 2 × 100; the others none. CT1 and CH1 of the purchase side on
//   03-02 and 03-03; CJ1 and CJ2 due 03-20, CJ2 settled. Orders: XD1 asks 500 with 200 received, XD2 asks 100
//   all received, XD3 asks none; CD1 asks 300 with 300 paid.
class MoneyReportsTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    exec("delete from sp_xschjlb");
    exec("insert into sp_bbyhlb (bbmc, hl) values ('美元', 7)");
    exec("update sp_xschb set kdrq = '2026-03-02' where djbh = 'XT1'");
    exec("update sp_xschb set kdrq = '2026-03-03', bbmc = '美元' where djbh = 'XH1'");
    exec("update sp_cgjhb set kdrq = '2026-03-02' where djbh = 'CT1'");
    exec("update sp_cgjhb set kdrq = '2026-03-03' where djbh = 'CH1'");
    exec("update sp_cgjhb set fkqx = '2026-03-20' where djbh in ('CJ1', 'CJ2')");
    exec("update sp_cgjhb set sfcw = 'Y', yje = 500 where djbh = 'CJ2'");
    exec("insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf) values "
         "('XC5', '2026-03-04', 'V1', '甲公司', 300, 0, 'N', 'Y', 'N')");
    exec("insert into sp_xschjlb (djbh, spbh, spmc, sl, dj, je) values ('XC1', 'G1', '螺丝', 10, 60, 600), "
         "('XC1', 'G2', '螺母', 5, 80, 400), ('XT1', 'G1', '螺丝', 2, 100, 200)");
    // The advance YS9 offset against XC5: the offset's line, and what its
    // save leaves on the document and the voucher.
    exec("insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, ycje, sfone, sfsh, sfzf) values "
         "('YS9', '2026-02-20', 'V1', '预收款', 300, 300, 'Y', 'Y', 'N')");
    exec("insert into sp_skdjl02b (djbh, dh, rq, ze, yje, wje, bckje, hsje) values "
         "('YS9', 'XC5', '2026-03-04', 300, 0, 300, 300, 0)");
    exec("select sp_doc_settle_all(array_agg(dh::text), array_agg(bckje)) from sp_skdjl02b where djbh = 'YS9'");
    exec("update sp_xsddb set sxdj = 500, cwyje = 200, kdrq = '2026-03-01' where djbh = 'XD1'");
    exec("insert into sp_xsddb (djbh, kdrq, wldwbh, ze, sxdj, cwyje, bbmc, sfsh, sfzf) values "
         "('XD2', '2026-03-02', 'V1', 100, 100, 100, '美元', 'Y', 'N'), "
         "('XD3', '2026-03-03', 'V1', 100, 0, 0, null, 'Y', 'N'), "
         "('XD4', '2026-03-03', 'V1', 100, 50, 0, null, 'Y', 'Y')");
    exec("update sp_cgddb set sxdj = 300, cwyje = 300, kdrq = '2026-03-01' where djbh = 'CD1'");
  }

  // "field field ..." of each row the report lists for these filter values,
  // then "蓝" for a row drawn blue.
  static QStringList rows(const DocumentReportDescriptor& r, const dictionary::FilterValues& values,
                          const QStringList& fields) {
    document::ReportQuery query;
    EXPECT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
    data::RecordSet set;
    set.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params);
    set.open();
    QStringList out;
    for (int row = 0; row < set.rowCount(); ++row) {
      QStringList shown;
      for (const QString& f : fields) {
        const QVariant v = set.value(row, f);
        shown << (v.isNull() ? u"-"_s : v.toString());
      }
      if (r.rowColors && r.rowColors(set, row).text == Qt::blue) shown << u"蓝"_s;
      out << shown.join(u' ');
    }
    return out;
  }

  // March, as the filters first show it, with other boxes filled.
  static dictionary::FilterValues march(const QMap<QString, QString>& texts = {}) {
    dictionary::FilterValues v;
    v.texts = texts;
    v.dates = {{u"a.kdrq"_s, QDate(2026, 3, 1)}, {u"a.kdrq"_s + dictionary::kUpperBound, QDate(2026, 3, 31)}};
    return v;
  }
};

TEST_F(MoneyReportsTest, EachWindowListsWhatTheDocumentsHold) {
  struct Case {
    const char* name;
    Report report;
    dictionary::FilterValues values;
    QStringList fields;
    QStringList expected;
  };
  const QStringList statement{u"tempbh"_s, u"djbh"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"wqsze"_s, u"spbh"_s, u"sl"_s,
                              u"je"_s};
  const QStringList list{u"djbh"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"wqswje"_s, u"sfcw"_s};
  const QStringList deposit{u"djbh"_s, u"sxdj"_s, u"cwyje"_s, u"hsje"_s, u"wqshsje"_s};
  const Case cases[] = {
      // A document row (blue) before its lines; a document without lines
      // keeps one empty line row; returns negative, the dollars times 7.
      {"customer statement",
       &customerStatement,
       march(),
       statement,
       {u"V1 XC1 1000 300 700 1000 - - - 蓝"_s, u"V1 - - - - - G1 10 600"_s, u"V1 - - - - - G2 5 400"_s,
        u"V1 XT1 -200 0 -200 -200 - - - 蓝"_s, u"V1 - - - - - G1 -2 -200"_s, u"V1 XH1 400 0 400 2800 - - - 蓝"_s,
        u"V1 - - - - - - - -"_s, u"V1 XC5 300 300 0 300 - - - 蓝"_s, u"V1 - - - - - - - -"_s,
        u"V3 XC2 500 0 500 500 - - - 蓝"_s, u"V3 - - - - - - - -"_s}},
      {"customer statement of one customer without returns",
       &customerStatement,
       march({{u"a.wldwbh"_s, u"V1"_s}, {u"djlx"_s, u"\\销售退货\\"_s}}),
       {u"djbh"_s, u"spbh"_s},
       {u"XC1 - 蓝"_s, u"- G1"_s, u"- G2"_s, u"XH1 - 蓝"_s, u"- -"_s, u"XC5 - 蓝"_s, u"- -"_s}},
      {"supplier statement of returns and exchanges",
       &supplierStatement,
       march({{u"djlx"_s, u"/采购退货/采购换货/"_s}}),
       {u"djbh"_s, u"ze"_s, u"wje"_s},
       {u"CT1 -200 -200 蓝"_s, u"- - -"_s, u"CH1 -400 -400 蓝"_s, u"- - -"_s}},
      // Open documents only: XC5, settled by the offset, is not listed.
      {"receivable list",
       &salesReceivables,
       march(),
       list,
       {u"XC1 1000 300 700 700 N"_s, u"XT1 -200 0 -200 -200 N"_s, u"XH1 400 0 400 2800 N"_s,
        u"XC2 500 0 500 500 N"_s}},
      {"receivable list of exchanges",
       &salesReceivables,
       march({{u"djlx"_s, u"销售换货"_s}}),
       {u"djbh"_s},
       {u"XH1"_s}},
      {"payable list",
       &purchasePayables,
       march(),
       list,
       {u"CJ1 1000 300 700 700 N"_s, u"CT1 -200 0 -200 -200 N"_s, u"CH1 -400 0 -400 -400 N"_s}},
      {"collection analysis, all",
       &salesCollections,
       march(),
       list,
       {u"XC1 1000 300 700 700 N"_s, u"XT1 -200 0 -200 -200 N"_s, u"XH1 400 0 400 2800 N"_s,
        u"XC5 300 300 0 0 Y 蓝"_s, u"XC2 500 0 500 500 N"_s}},
      {"collection analysis, settled",
       &salesCollections,
       march({{u"a.sfcw"_s, u"Y"_s}}),
       {u"djbh"_s},
       {u"XC5 蓝"_s}},
      {"payment analysis, not settled, by due date",
       &purchasePayments,
       [] {
         dictionary::FilterValues v = march({{u"a.sfcw"_s, u"N"_s}});
         v.dates.insert(u"a.fkqx"_s, QDate(2026, 3, 1));
         return v;
       }(),
       {u"djbh"_s},
       {u"CJ1"_s}},
      {"sales order deposits",
       &salesOrderDeposits,
       march(),
       deposit,
       {u"XD1 500 200 300 300"_s, u"XD2 100 100 0 0 蓝"_s}},
      {"purchase order deposits",
       &purchaseOrderDeposits,
       march(),
       deposit,
       {u"CD1 300 300 0 0 蓝"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows(c.report(), c.values, c.fields), c.expected);
  }
  // The offset settled XC5 as the advance's vouchers say.
  EXPECT_EQ(docState(kReceipts, u"XC5"_s), u"300 Y"_s);
}

// The receivable list's first page of every open document (the dates
// unticked) is read along the open documents' index in the list's order and
// stops at the page, its base-currency amounts computed for the page's rows
// only: nothing sorts the open documents, however many there are. The page
// holds the first rows of the whole list, in its order.
TEST_F(MoneyReportsTest, TheReceivableListsFirstPageWalksTheOpenDocumentsInItsOrder) {
  exec("insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, yje, sfcw, sfsh, sfzf) select "
       "'XC' || lpad(g::text, 13, '0'), date '2025-01-01' + g % 700, 'K' || lpad((g % 300)::text, 14, '0'), "
       "'客户 ' || g, case when g % 9 = 0 then '美元' end, 123456789.12, 0, 'N', 'Y', 'N' "
       "from generate_series(1, 20000) g");
  exec("analyze sp_xschb");
  const DocumentReportDescriptor& r = salesReceivables();
  document::ReportQuery query;
  ASSERT_FALSE(dictionary::filterConditions(r.filter, {}, query.where, query.params));
  query.limit = data::kFirstPageRows;
  const QString sql = document::reportStatementSql(r.statement, *r.document, query);
  QStringList plan;
  for (const db::Row& row : conn().query(u"explain (costs off) "_s + sql, query.params)) plan << row.value(0).toString();
  const QString text = plan.join(u'\n');
  EXPECT_TRUE(text.contains(u"Index Scan using sp_xschb_open"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Sort"_s)) << text.toStdString();
  // The page is the list's first thousand rows, in its order.
  data::RecordSet page;
  page.setQuery(conn(), sql, query.params);
  page.open();
  ASSERT_EQ(page.rowCount(), data::kFirstPageRows);
  query.limit = 0;
  data::RecordSet all;
  all.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params);
  all.open();
  ASSERT_GT(all.rowCount(), page.rowCount());
  for (int row = 0; row < page.rowCount(); ++row) {
    for (const QString& f : {u"id"_s, u"wldwbh"_s, u"wqswje"_s}) {
      ASSERT_EQ(page.value(row, f), all.value(row, f)) << row << ' ' << f.toStdString();
    }
  }
}

TEST_F(MoneyReportsTest, TheFooterSumsEachDocumentAndEachLineOnce) {
  const QStringList totals = rows(customerStatement(), march({{u"a.wldwbh"_s, u"V1"_s}}), {u"ze"_s, u"je"_s});
  double documents = 0;
  double lines = 0;
  for (const QString& row : totals) {
    const QStringList v = row.split(u' ');
    documents += v[0].toDouble();
    lines += v[1].toDouble();
  }
  EXPECT_EQ(documents, 1500);  // 1000 - 200 + 400 + 300
  EXPECT_EQ(lines, 800);       // 600 + 400 - 200
}

TEST_F(MoneyReportsTest, WindowsOpenFromTheirActionsUnderTheirRights) {
  registerFinanceWindows();
  for (const auto& [action, report] : {std::pair{"cwgl_khdzmx", &customerStatement},
                                       {"cwgl_gysdzmx", &supplierStatement},
                                       {"cwgl_xsdjysklb", &salesReceivables},
                                       {"cwgl_cgdjyfklb", &purchasePayables},
                                       {"cwgl_xsdjskfxb", &salesCollections},
                                       {"cwgl_cgdjfkfxb", &purchasePayments},
                                       {"cwgl_xsdddjskfxb", &salesOrderDeposits},
                                       {"cwgl_cgdddjfkfxb", &purchaseOrderDeposits},
                                       {"cwgl_fkdmx", &paymentVoucherDetailReport},
                                       {"cwgl_fkdhz", &paymentVoucherSummaryReport}}) {
    sd::test::expectReportUnderItsAction(conn(), action, report());
  }
}

// The window of a report, opened as its action opens it.
std::unique_ptr<document::ReportWindow> openWindow(const DocumentReportDescriptor& r) {
  static QList<std::shared_ptr<document::ReportWindowDescriptor>> kept;
  kept << std::make_shared<document::ReportWindowDescriptor>(document::documentReportWindow(r));
  auto w = std::make_unique<document::ReportWindow>(*kept.last());
  w->show();
  return w;
}

TEST_F(MoneyReportsTest, StatementKeepsItsOrderAndListsViewTheirDocuments) {
  sales::registerSalesWindows();
  session::sysSettings().multiCurrencyEnabled = 0;
  auto statement = openWindow(customerStatement());
  ASSERT_TRUE(statement->isReady());
  document::ReportPage& page = statement->page(0);
  EXPECT_FALSE(page.grid().isColumnSortable(u"djbh"_s));
  // Without several currencies the base-currency amounts are hidden.
  EXPECT_FALSE(page.grid().isColumnShown(u"wqsze"_s));
  EXPECT_TRUE(page.grid().isColumnShown(u"ze"_s));
  EXPECT_FALSE(page.offers(ui::ListCommand::View));

  auto list = openWindow(salesReceivables());
  document::ReportPage& rows = list->page(0);
  ASSERT_TRUE(rows.offers(ui::ListCommand::View));
  messages->expectInformation(u"没有要查看的数据!"_s);
  rows.view();
  rows.list({u"a.kdrq >= ?"_s}, {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
  ASSERT_EQ(rows.rows().rowCount(), 4);
  // XT1 opens in the return's form; its "下一笔&N" meets an exchange.
  sd::test::ModalDriver driver;
  QStringList seen;
  driver.whenShown<document::DocumentEntryForm>([&](document::DocumentEntryForm& f) {
    seen << f.windowTitle() << f.header()->lineBox(u"djbh"_s)->text();
  });
  rows.rows().setCurrentRow(1);
  emit rows.grid().doubleClicked(rows.grid().model()->index(1, 0));
  EXPECT_EQ(seen.value(1), u"XT1"_s);
  EXPECT_EQ(driver.pending(), 0);
}

// A listing that fails says so in the window's own words: the statements
// theirs, the other money reports the usual text.
TEST_F(MoneyReportsTest, AFailedListingSaysSoInTheWindowsWords) {
  const struct {
    Report report;
    QString text;
  } cases[] = {
      {&customerStatement, u"查询过程时出现错误!"_s},
      {&salesReceivables, u"查询过程中出现错误!"_s},
      {&salesCollections, u"查询过程中出现错误!"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report().caption.toStdString());
    auto window = openWindow(c.report());
    // The documents' table goes away once the window is open.
    conn().exec(u"alter table sp_xschb rename to sp_xschb_away"_s);
    const auto back = qScopeGuard([] { conn().exec(u"alter table sp_xschb_away rename to sp_xschb"_s); });
    messages->expectStartingWith(ui::MessageKind::Information, c.text);
    window->page(0).showAll();
    EXPECT_EQ(window->page(0).rows().rowCount(), 0);
  }
}

// The statements show the currency and the document's amounts before the
// lines' goods, on either side; a statement that cannot be read says so in
// its own words and keeps the rows it had.
TEST_F(MoneyReportsTest, StatementsShowAmountsBeforeGoodsAndSayWhenTheyCannotBeRead) {
  session::sysSettings().multiCurrencyEnabled = 1;
  const struct {
    Report report;
    QStringList lead;
  } statements[] = {
      {&customerStatement,
       {u"客户编号"_s, u"客户名称"_s, u"单据编号"_s, u"出货日期"_s, u"交易币别"_s, u"出货金额"_s, u"已收金额"_s,
        u"未收金额"_s, u"本位币|出货金额"_s, u"本位币|已收金额"_s, u"本位币|未收金额"_s}},
      {&supplierStatement,
       {u"供应商编号"_s, u"供应商名称"_s, u"单据编号"_s, u"进货日期"_s, u"交易币别"_s, u"进货金额"_s, u"已付金额"_s,
        u"未付金额"_s, u"本位币|进货金额"_s, u"本位币|已付金额"_s, u"本位币|未付金额"_s}},
  };
  const QStringList lines{u"商品编号"_s, u"商品名称"_s, u"商品规格"_s, u"分类名称"_s, u"单位"_s,     u"数量"_s,
                          u"单价"_s,     u"折扣"_s,     u"金额"_s,     u"条码"_s,     u"源单单号"_s, u"备注"_s};
  for (const auto& st : statements) {
    auto window = openWindow(st.report());
    ASSERT_TRUE(window->isReady());
    const grid::DataGrid& grid = window->page(0).grid();
    QStringList titles;
    for (const QString& field : grid.columns()) {
      if (grid.isColumnShown(field)) titles << grid.columnTitle(field);
    }
    SCOPED_TRACE(st.lead.first().toStdString());
    EXPECT_EQ(titles.mid(0, st.lead.size() + lines.size()), st.lead + lines);
  }

  auto statement = openWindow(customerStatement());
  document::ReportPage& page = statement->page(0);
  sd::test::ModalDriver driver;
  driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
    f.dateBox(u"a.kdrq"_s)->setDate(QDate(2026, 3, 1));
    f.dateBox(u"a.kdrq_to"_s)->setDate(QDate(2026, 3, 31));
    f.apply();
    ASSERT_EQ(page.rows().rowCount(), 11);
    exec("alter table sp_xschjlb rename to sp_xschjlb_away");
    messages->expectInformation(u"查询过程时出现错误!"_s);
    f.apply();
    exec("alter table sp_xschjlb_away rename to sp_xschjlb");
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(page.rows().rowCount(), 11);
    f.reject();
  });
  page.find();
  EXPECT_EQ(driver.pending(), 0);
}

// The figures in the base currency total what each document states in it
// (its amount at the rate, to the cent), not the products before they are
// rounded: three documents of 10.03 dollars at 7.1 state 71.21 each, 213.63
// together, where the products add to 213.639.
TEST_F(MoneyReportsTest, TheBaseCurrencyTotalsAddTheFiguresEachDocumentStates) {
  session::sysSettings().multiCurrencyEnabled = 1;
  exec("update sp_bbyhlb set hl = 7.1 where bbmc = '美元'");
  exec("insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, ze, yje, bbmc, sfcw, sfsh, sfzf) values "
       "('XC6', '2026-03-05', 'V1', '甲公司', 10.03, 0, '美元', 'N', 'Y', 'N'), "
       "('XC7', '2026-03-05', 'V1', '甲公司', 10.03, 0, '美元', 'N', 'Y', 'N'), "
       "('XC8', '2026-03-05', 'V1', '甲公司', 10.03, 0, '美元', 'N', 'Y', 'N')");
  // XC1 1000, XT1 -200, XH1 400 dollars (2840), XC5 300, XC2 500, then the three.
  const double stated = 1000 - 200 + 2840 + 300 + 500 + 3 * 71.21;
  auto statement = openWindow(customerStatement());
  document::ReportPage& page = statement->page(0);
  page.list({u"a.kdrq >= ?"_s}, {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
  for (int row = 0; row < page.rows().rowCount(); ++row) {
    if (page.rows().value(row, u"djbh"_s).toString().startsWith(u"XC6"_s)) {
      EXPECT_DOUBLE_EQ(page.rows().value(row, u"wqsze"_s).toDouble(), 71.21);
    }
  }
  const grid::DataGrid& grid = page.grid();
  EXPECT_EQ(grid.footerText(u"wqsze"_s, grid.footerRowCount() - 1), u"4653.63"_s);
  // The same over the whole list read apart, as a list read page by page shows it.
  const grid::ListTotals totals = document::readListTotals(
      conn(),
      document::reportStatementSql(customerStatement().statement, *customerStatement().document,
                                   {.where = {u"a.kdrq >= ?"_s}}),
      {QDateTime(QDate(2026, 3, 1), QTime(0, 0))}, document::summedFields(grid));
  EXPECT_NEAR(totals.sums.value(u"wqsze"_s), stated, 1e-6);
  // And the print's figure of all customers.
  report::PreparedReport printed;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&printed](const report::PreparedReport& p, const QString&, QWidget*) { printed = p; };
  page.print();
  report::reportViewer() = saved;
  ASSERT_FALSE(printed.pages.isEmpty());
  const QString last = printed.pages.last().texts().join(u'\n');
  EXPECT_TRUE(last.contains(u"本位币出货金额：4,653.63"_s) || last.contains(u"本位币出货金额：4653.63"_s))
      << last.toStdString();
}

// Amounts in the documents' own currencies add up only over rows of one
// currency: over yuan and dollars their footers show no sum, on the screen,
// in the whole list's totals and in the exported workbook, while the
// base-currency copies sum; rows of one currency sum as before.
TEST_F(MoneyReportsTest, FootersAddNoAmountsOfSeveralCurrencies) {
  session::sysSettings().multiCurrencyEnabled = 1;
  const QDateTime march1(QDate(2026, 3, 1), QTime(0, 0));
  const struct {
    const char* name;
    Report report;
    QStringList where;
    db::Params params;
    QMap<QString, QString> footers;  // field -> the footer it shows
  } cases[] = {
      {"statement of yuan and dollars",
       &customerStatement,
       {u"a.kdrq >= ?"_s},
       {march1},
       {{u"ze"_s, u""_s}, {u"yje"_s, u""_s}, {u"je"_s, u""_s}, {u"wqsze"_s, u"4400"_s}, {u"sl"_s, u"13"_s}}},
      {"statement of one currency",
       &customerStatement,
       {u"a.kdrq >= ?"_s, u"a.wldwbh = ?"_s},
       {march1, u"V3"_s},
       {{u"ze"_s, u"500"_s}, {u"wqsze"_s, u"500"_s}}},
      {"receivables of yuan and dollars",
       &salesReceivables,
       {u"a.kdrq >= ?"_s},
       {march1},
       {{u"ze"_s, u""_s}, {u"wje"_s, u""_s}, {u"wqswje"_s, u"3800"_s}}},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = openWindow(c.report());
    document::ReportPage& page = window->page(0);
    page.list(c.where, c.params);
    const grid::DataGrid& grid = page.grid();
    const int last = grid.footerRowCount() - 1;
    const grid::ListTotals totals = document::readListTotals(
        conn(), document::reportStatementSql(c.report().statement, *c.report().document, {.where = c.where}),
        c.params, document::summedFields(grid));
    // The workbook the export writes, read back: its last row holds the sums.
    const QString file = folder.filePath(QString::fromUtf8(c.name) + u".xlsx"_s);
    const exporting::GridSource source = dictionary::shownGridSource(grid);
    messages->expectInformation(u"数据导出成功!"_s);
    ASSERT_TRUE(exporting::exportGridToExcel(source, false, file));
    const std::optional<dictionary::WorkbookSheet> sheet = dictionary::readFirstWorksheet(file);
    ASSERT_TRUE(sheet);
    const QList<int> columns = exporting::exportColumns(source);
    for (auto it = c.footers.cbegin(); it != c.footers.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(grid.footerText(it.key(), last), it.value());
      EXPECT_EQ(totals.sums.contains(it.key()), !it.value().isEmpty());
      if (!it.value().isEmpty()) { EXPECT_DOUBLE_EQ(totals.sums.value(it.key()), it.value().toDouble()); }
      const int at = int(columns.indexOf(grid.modelColumn(it.key()))) + 1;
      ASSERT_GT(at, 0);
      EXPECT_EQ(sheet->cell(sheet->rowCount(), at), it.value());
    }
  }
  // A list of documents alike: its shipments in one currency sum their
  // totals; once one is in dollars, the totals show no sum.
  const auto shipmentsTotal = [] {
    document::DocumentListWindow list(sales::salesShipments());
    list.showAll();
    const grid::DataGrid& headers = list.headerGrid();
    return headers.footerText(u"ze"_s, headers.footerRowCount() - 1);
  };
  EXPECT_FALSE(shipmentsTotal().isEmpty());
  exec("update sp_xschb set bbmc = '美元' where djbh = 'XC2'");
  EXPECT_EQ(shipmentsTotal(), QString());
}

}  // namespace
}  // namespace sd::finance::test
