// The purchase requisition and order reports over one small fixture: a
// requisition, an order drawn on it and two partial receipts drawn on the
// order, all posted; an order marked complete by hand; a void and an
// unaudited order and an unaudited requisition that the defaults leave out.

#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QRadioButton>

#include "core/dictionary/FilterDialog.h"
#include "core/document/PostingService.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/grid/DataGrid.h"
#include "purchase/OrderReports.h"
#include "purchase/PurchaseWindows.h"
#include "purchase/RequisitionReports.h"
#include "tests/purchase/report_fixture.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using dictionary::FilterValues;
using document::DocumentOperation;
using document::DocumentReportDescriptor;
using sd::test::perGoods;

// SetUp() gets each posted document's kind from its number alone, through
// document::kindOfNumber(), so these values are more than labels. The filter case on b.yddh also
// searches for the digits 2603020 inside this one.
const QString kRequisitionNo = u"CS2603020001"_s;
const QString kOpenRequisition = u"CS2603030001"_s;  // not audited
const QString kOrderNo = u"CD2603042359"_s;
const QString kMarkedOrder = u"CD2603310001"_s;  // complete by hand
const QString kVoidOrder = u"CD2603060001"_s;
// Nothing posts this order. It turns up once a filter's audit box is emptied, with its 7 pieces of
// G1 on 7 March.
const QString kUnauditedOrder = u"CD2603070001"_s;

// SetUp() writes documents straight into the tables through order() and line(), then posts the
// four that should carry executed quantities. The tests read them back through list() and compare
// document numbers or "goods:value" strings. Expected values are worked out from the quantities,
// prices and dates below, so changing one of these figures moves results in several tests.
class OrderReportsTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // Headers and lines of requisitions and orders are emptied along with units and departments,
    // so the rows inserted below are the only ones the reports can find there.
    for (const char* table : {"sp_cgsqb", "sp_cgsqjlb", "sp_cgddb", "sp_cgddjlb", "sp_sp_dwb", "sp_bmb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    // One box of G1 is 12 pieces. This is what turns the order's 2 boxes into the 24 pieces that
    // the detail and summary reports expect.
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)");
    // The code 0101 begins with 01 and so lies below it, while 02 stands apart; the department
    // filter case relies on both.
    exec("insert into sp_bmb (bmbh, bmmc) values ('01', '采购部'), ('0101', '采购一组'), ('02', '仓储部')");
    // The requisition: 24 pieces of G1 and 4 of G2; the order takes them as
    // 2 boxes and 4 pieces.
    exec(
        "insert into sp_cgsqb (djbh, kdrq, wldwbh, wldwmc, bmbh, bmmc, jhdhrq, hsl, bbmc, sfsh, sfzf, ze) values "
        "('CS2603020001', '2026-03-02 09:00', 'V1', '甲公司', '0101', '采购一组', '2026-03-20', 0, '人民币', 'N', "
        "'N', 44), "
        "('CS2603030001', '2026-03-03 09:00', 'V1', '甲公司', '02', '仓储部', null, 0, '人民币', 'N', 'N', 25)");
    // The line ids are kept because an order line names its source by number and line id together,
    // in yddh and ydid.
    const QVariant a = line("sp_cgsqjlb", kRequisitionNo, "G1", "个", 24, 1);
    const QVariant b = line("sp_cgsqjlb", kRequisitionNo, "G2", "个", 4, 5);
    // No order draws on this line and its requisition is never posted, so it stays the open one in
    // the completion test.
    line("sp_cgsqjlb", kOpenRequisition, "G2", "个", 5, 5);
    // number, date, audited, void, deposit, advance payment.
    order(kOrderNo, "2026-03-04 23:59", "N", "N", 30, 50);
    // This order is inserted as audited already and does not pass through postDocument(). Its date
    // is the last minute of the month, which an upper limit taken as midnight at the start of 31
    // March would lose.
    order(kMarkedOrder, "2026-03-31 23:59", "Y", "N", 0, 0);
    order(kVoidOrder, "2026-03-06 09:00", "Y", "Y", 0, 0);
    order(kUnauditedOrder, "2026-03-07 09:00", "N", "N", 0, 0);
    // 2 boxes at 113 make 226 with tax and 226 / 1.13 = 200 without. In pieces it is 24, exactly
    // what requisition line a asked for.
    const QVariant oa = line("sp_cgddjlb", kOrderNo, "G1", "箱", 2, 113, kRequisitionNo, a);
    const QVariant ob = line("sp_cgddjlb", kOrderNo, "G2", "个", 4, 5, kRequisitionNo, b);
    line("sp_cgddjlb", kMarkedOrder, "G2", "个", 2, 5);
    line("sp_cgddjlb", kVoidOrder, "G2", "个", 3, 5);
    line("sp_cgddjlb", kUnauditedOrder, "G1", "个", 7, 1);
    // The flag is set although nothing was received on this order, so a test can tell the flag
    // apart from the open quantity, which stays at 2.
    exec("update sp_cgddb set sfone = 'Y' where djbh = ?", {kMarkedOrder});
    // Two receipts: a box of the first line, then 12 pieces of it (another
    // box) and one piece of the second.
    exec(
        "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, sfsh, sfzf) values "
        "('CJ2603100001', '2026-03-10', '01', '总仓', 'V1', 'N', 'N'), "
        "('CJ2603120001', '2026-03-12', '01', '总仓', 'V1', 'N', 'N')");
    line("sp_cgjhjlb", u"CJ2603100001"_s, "G1", "箱", 1, 113, kOrderNo, oa);
    // The same goods arrive in another unit than the order's: 12 pieces count as 1 box, which with
    // the first receipt makes 2 of 2 boxes. Dividing the price by 12 keeps the amount of a box at
    // 113.
    line("sp_cgjhjlb", u"CJ2603120001"_s, "G1", "个", 12, 113.0 / 12, kOrderNo, oa);
    // One piece of the four ordered leaves 3 open, so the order as a whole is not complete.
    line("sp_cgjhjlb", u"CJ2603120001"_s, "G2", "个", 1, 5, kOrderNo, ob);
    // The list runs from source to drawn document: requisition, order, receipts. The executed
    // quantities that the fulfilment tests read are not inserted anywhere in SetUp(), so they
    // depend on this posting.
    for (const QString& djbh : {kRequisitionNo, kOrderNo, u"CJ2603100001"_s, u"CJ2603120001"_s}) {
      const document::PostingResult r =
          document::postDocument(conn(), *document::kindOfNumber(djbh), DocumentOperation::Audit, djbh);
      // A failed ASSERT ends SetUp(), and GoogleTest then skips the test body, so no report is
      // checked against half-posted documents.
      ASSERT_TRUE(r.ok()) << djbh.toStdString() << ": " << r.message.toStdString();
    }
  }

  // Inserts an order header for supplier V1 with fixed tax rate, planned arrival and payment due
  // date; only the arguments differ between orders. The date arrives as text, hence the cast to
  // timestamp in the statement. The total stays 0 whatever lines are added later.
  static void order(const QString& djbh, const char* date, const char* audited, const char* voided, double deposit,
                    double advance) {
    exec(
        "insert into sp_cgddb (djbh, kdrq, wldwbh, wldwmc, jbrbh, jbrxm, hsl, bbmc, jzfs, jhdhrq, fkqx, sxdj, cxyje, "
        "ze, sfsh, sfzf) values (?, ?::timestamp, 'V1', '甲公司', 'R1', '张三', 13, '人民币', '月结', "
        "'2026-03-25', '2026-04-30', ?, ?, 0, ?, ?)",
        {djbh, QString::fromUtf8(date), deposit, advance, QString::fromUtf8(audited), QString::fromUtf8(voided)});
  }

  // A line of goods, unit, quantity and price (amount = quantity x price),
  // optionally drawn on a source line; its id.
  static QVariant line(const char* table, const QString& djbh, const char* goods, const char* unit, double sl,
                       double dj, const QString& yddh = {}, const QVariant& ydid = {}) {
    // The column list, the placeholders and the values each grow by two when a source is given.
    // The three must stay in step or the statement no longer matches its parameters.
    const QString source = yddh.isEmpty() ? QString() : u", yddh, ydid"_s;
    // The goods code is bound twice: once as spbh and once for the subquery that fetches the name
    // from sp_spb. Goods missing there would get a null name.
    db::Params values{djbh,   QString::fromUtf8(goods), QString::fromUtf8(goods), QString::fromUtf8(unit), sl, dj,
                      sl * dj};
    if (!yddh.isEmpty()) values << yddh << ydid;
    conn().exec(u"insert into "_s + QString::fromLatin1(table) + u" (djbh, spbh, spmc, spdwmc, sl, dj, je"_s + source +
                    u") values (?, ?, (select spmc from sp_spb where spbh = ?), ?, ?, ?, ?"_s +
                    (yddh.isEmpty() ? QString() : u", ?, ?"_s) + u")"_s,
                values);
    // The highest id is the new line's as long as ids rise and nothing else inserts into the table
    // between the two statements.
    return conn().scalar(u"select max(id) from "_s + QString::fromLatin1(table));
  }
};

TEST_F(OrderReportsTest, DetailsListTheLinesOfAuditedDocumentsWithTheirOwnHeaderColumns) {
  const db::Rows requisitions = list(requisitionDetailReport(), march());
  // A detail report gives a row per line, so a document with two lines appears twice. The
  // requisition of 3 March is missing because it is not audited.
  EXPECT_EQ(numbers(requisitions), (QStringList{kRequisitionNo, kRequisitionNo}));
  EXPECT_EQ(requisitions[0].value(u"bmmc"_s).toString(), u"采购一组"_s);
  EXPECT_EQ(requisitions[0].value(u"jhdhrq"_s).toDate(), QDate(2026, 3, 20));
  EXPECT_EQ(perGoods(requisitions, u"sumwqsje"_s), (QStringList{u"G1:24"_s, u"G2:20"_s}));

  const db::Rows orders = list(orderDetailReport(), march());
  // Void and unaudited orders are left out; the last minute of March counts.
  EXPECT_EQ(numbers(orders), (QStringList{kOrderNo, kOrderNo, kMarkedOrder}));
  // The first order's G1 line was entered as 2 boxes and is shown as 2 x 12 = 24. The two G2 rows
  // stay separate here, while the summary report adds them up.
  EXPECT_EQ(perGoods(orders, u"sumsl"_s), (QStringList{u"G1:24"_s, u"G2:4"_s, u"G2:2"_s}));
  EXPECT_DOUBLE_EQ(orders[0].value(u"sumyqsje"_s).toDouble(), 200);  // 13% tax taken out
  EXPECT_EQ(orders[0].value(u"yddh"_s).toString(), kRequisitionNo);
  EXPECT_DOUBLE_EQ(orders[0].value(u"sxdj"_s).toDouble(), 30);
  EXPECT_EQ(orders[0].value(u"fkqx"_s).toDate(), QDate(2026, 4, 30));

  // Each kind shows the columns it has, under its own captions.
  const auto titles = [](const DocumentReportDescriptor& r) {
    // Captions are keyed by field, so the checks below can test both the wording of a column and
    // whether the report has it at all.
    QMap<QString, QString> t;
    for (const grid::GridColumn& c : r.columns) t.insert(c.field, c.title);
    return t;
  };
  const QMap<QString, QString> r = titles(requisitionDetailReport());
  const QMap<QString, QString> o = titles(orderDetailReport());
  EXPECT_EQ(r.value(u"kdrq"_s), u"申请日期"_s);
  EXPECT_EQ(r.value(u"bmmc"_s), u"申请部门"_s);
  EXPECT_EQ(o.value(u"kdrq"_s), u"订单日期"_s);
  EXPECT_EQ(o.value(u"sxdj"_s), u"所需订金"_s);
  EXPECT_EQ(o.value(u"yddh"_s), u"源单单号"_s);
  for (const char* field : {"ckmc", "wldwdh", "fkqx", "cxyje", "yddh", "sxdj"}) {
    EXPECT_FALSE(r.contains(QString::fromLatin1(field))) << field;
  }
  for (const char* field : {"ckmc", "wldwdh", "bmmc"}) EXPECT_FALSE(o.contains(QString::fromLatin1(field))) << field;
}

TEST_F(OrderReportsTest, DetailFiltersTakeTheDepartmentTreeAndThePlannedArrival) {
  // Keys name a header column with "a." and a line column with "b."; "_to" marks the upper end of
  // a range. An entry with an empty text lifts a default, as a.sfsh does to let the unaudited
  // requisition in. The payment case starts its range on 1 May, a day after the due date of all
  // the orders, and so finds nothing.
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QMap<QString, QString> texts;  // over the first showing's values
    QMap<QString, QDate> dates;
    QStringList expected;
  } cases[] = {
      {"a parent department takes the ones below it",
       requisitionDetailReport(),
       {{u"a.bmbh"_s, u"01"_s}},
       {},
       {kRequisitionNo, kRequisitionNo}},
      {"another department",
       requisitionDetailReport(),
       {{u"a.bmbh"_s, u"02"_s}, {u"a.sfsh"_s, {}}},
       {},
       {kOpenRequisition}},
      {"planned arrival up to its whole day",
       requisitionDetailReport(),
       {},
       {{u"a.jhdhrq"_s, QDate(2026, 3, 20)}, {u"a.jhdhrq_to"_s, QDate(2026, 3, 20)}},
       {kRequisitionNo, kRequisitionNo}},
      {"planned arrival before it", requisitionDetailReport(), {}, {{u"a.jhdhrq_to"_s, QDate(2026, 3, 19)}}, {}},
      {"source document of the line", orderDetailReport(), {{u"b.yddh"_s, u"2603020"_s}}, {}, {kOrderNo, kOrderNo}},
      {"payment due date", orderDetailReport(), {}, {{u"a.fkqx"_s, QDate(2026, 5, 1)}}, {}},
      {"void orders on asking", orderDetailReport(), {{u"a.sfzf"_s, u"Y"_s}}, {}, {kVoidOrder}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh March values. Inserting under an existing key replaces the
    // default, so one case cannot leak into the next.
    FilterValues values = march();
    for (auto it = c.texts.cbegin(); it != c.texts.cend(); ++it) values.texts.insert(it.key(), it.value());
    for (auto it = c.dates.cbegin(); it != c.dates.cend(); ++it) values.dates.insert(it.key(), it.value());
    EXPECT_EQ(numbers(list(c.report, values)), c.expected);
  }
}

TEST_F(OrderReportsTest, SummariesAddTheLinesUpPerGoodsInStockUnits) {
  EXPECT_EQ(perGoods(list(requisitionSummaryReport(), march()), u"sumsl"_s), (QStringList{u"G1:24"_s, u"G2:4"_s}));
  const db::Rows orders = list(orderSummaryReport(), march());
  // G2 is summed over two orders, 4 + 2 = 6. The void order's 3 pieces and the unaudited order's 7
  // of G1 would show here if they slipped in.
  EXPECT_EQ(perGoods(orders, u"sumsl"_s), (QStringList{u"G1:24"_s, u"G2:6"_s}));
  // Amounts include tax: 226 for the boxes of G1, and 4 x 5 + 2 x 5 = 30 for G2.
  EXPECT_EQ(perGoods(orders, u"sumwqsje"_s), (QStringList{u"G1:226"_s, u"G2:30"_s}));
}

TEST_F(OrderReportsTest, FulfilmentShowsWhatWasExecutedAndWhatIsStillOpen) {
  // The two reports keep the executed quantity in different fields, ddsl for what was ordered and
  // jhsl for what was received, so each case names its own. Open quantity and flag share hssl and
  // sfone.
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QString executed;
    QStringList executedPerGoods;
    QStringList open;
    QStringList flags;
  } cases[] = {
      // The order took 2 boxes as 24 pieces: the requisition is complete.
      {"requisition",
       requisitionFulfilmentReport(),
       u"ddsl"_s,
       {u"G1:24"_s, u"G2:4"_s},
       {u"G1:0"_s, u"G2:0"_s},
       {u"G1:Y"_s, u"G2:Y"_s}},
      // Two receipts took both boxes and one piece of four; the order marked
      // complete by hand still has its quantity open.
      {"order",
       orderFulfilmentReport(),
       u"jhsl"_s,
       {u"G1:2"_s, u"G2:1"_s, u"G2:0"_s},
       {u"G1:0"_s, u"G2:3"_s, u"G2:2"_s},
       {u"G1:N"_s, u"G2:N"_s, u"G2:Y"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const db::Rows rows = list(c.report, march());
    EXPECT_EQ(perGoods(rows, c.executed), c.executedPerGoods);
    // The open quantity is the line's own less the executed one, in the line's unit: for the
    // orders 2 - 2 = 0 boxes, 4 - 1 = 3 and 2 - 0 = 2 pieces.
    EXPECT_EQ(perGoods(rows, u"hssl"_s), c.open);
    // The flag belongs to the document and not to the line: G1 of the first order has nothing open
    // and still shows N, because G2 of the same order does.
    EXPECT_EQ(perGoods(rows, u"sfone"_s), c.flags);
  }
  // More executed than asked for leaves a negative remainder; no quantity
  // leaves none.
  exec("update sp_cgddjlb set jhsl = 5 where djbh = ? and spbh = 'G2'", {kOrderNo});
  // Subtracting from a null quantity gives null and not 0, while the G2 line changed just above
  // gives 4 - 5 = -1.
  exec("update sp_cgddjlb set sl = null where djbh = ?", {kMarkedOrder});
  EXPECT_EQ(perGoods(list(orderFulfilmentReport(), march()), u"hssl"_s),
            (QStringList{u"G1:0"_s, u"G2:-1"_s, u"G2:null"_s}));
}

// The choice "执行情况" as the dialog hands it over, with the dates unticked.
TEST_F(OrderReportsTest, CompletionChoiceSelectsDocumentsByTheirFlag) {
  // An empty audited text stands for the emptied audit box and lets unaudited documents in. The
  // void order still stays out of the last case, since only the audit condition was lifted.
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    const char* choice;
    const char* audited;
    QStringList expected;
  } cases[] = {
      {"requisitions, all",
       requisitionFulfilmentReport(),
       "全部",
       "",
       {kRequisitionNo, kRequisitionNo, kOpenRequisition}},
      {"requisitions, complete", requisitionFulfilmentReport(), "已完成", "", {kRequisitionNo, kRequisitionNo}},
      {"requisitions, open", requisitionFulfilmentReport(), "未完成", "", {kOpenRequisition}},
      {"orders, all", orderFulfilmentReport(), "全部", "Y", {kOrderNo, kOrderNo, kMarkedOrder}},
      {"orders, complete", orderFulfilmentReport(), "已完成", "Y", {kMarkedOrder}},
      {"orders, open", orderFulfilmentReport(), "未完成", "Y", {kOrderNo, kOrderNo}},
      {"orders, open, saved ones too", orderFulfilmentReport(), "未完成", "", {kOrderNo, kOrderNo, kUnauditedOrder}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dictionary::FilterDialog dialog(c.report.filter, {u"find"_s, u"查询"_s, {}, {}});
    dialog.show();
    // With both ends of the date range unticked, the March documents are found whatever dates the
    // dialog starts with, and the test does not depend on the day it runs.
    for (QCheckBox* tick : {dialog.dateTick(u"a.kdrq"_s), dialog.dateTick(u"a.kdrq_to"_s)}) tick->setChecked(false);
    dialog.textBox(u"a.sfsh"_s)->setText(QString::fromUtf8(c.audited));
    // The button is found by its caption. A caption that matched none would leave the dialog's
    // initial choice in place, which the expected numbers would then show up for most choices.
    for (QRadioButton* b : dialog.choiceButtons(u"a.sfone"_s)) {
      if (b->text() == QString::fromUtf8(c.choice)) b->setChecked(true);
    }
    EXPECT_EQ(numbers(list(c.report, dialog.values())), c.expected);
  }
  // A flag that is neither "Y" nor "N" counts only for "全部".
  exec("update sp_cgsqb set sfone = null where djbh = ?", {kOpenRequisition});
  // These values hold nothing but the flag, with no dates and no audit condition. In SQL a null
  // flag does not equal 'N', and the other requisition is complete, so the list is empty.
  FilterValues open;
  open.texts = {{u"a.sfone"_s, u"N"_s}};
  EXPECT_EQ(numbers(list(requisitionFulfilmentReport(), open)), QStringList{});
}

// The goods and partner code boxes of a report's filter show a code of ten
// characters.
TEST_F(OrderReportsTest, TheFiltersCodeBoxesShowACodeOfTenCharacters) {
  dictionary::FilterDialog dialog(orderFulfilmentReport().filter, {u"find"_s, u"查询"_s, {}, {}});
  dialog.show();
  dialog.resize(dialog.minimumSizeHint());  // as small as its layout lets it be
  // The pending resize and layout events have to be handled before the widths are read, or the
  // boxes could still have their earlier size.
  QApplication::processEvents();
  const QString code = u"GY00001234"_s;
  for (const QString& key : {u"b.spbh"_s, u"a.wldwbh"_s}) {
    const QLineEdit* box = dialog.textBox(key);
    ASSERT_TRUE(box) << key.toStdString();
    // The box must exceed the drawn width of the code by more than 4 pixels, measured in the box's
    // own font so that the check follows the font in use.
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(code) + 4) << key.toStdString();
  }
  // This is the opposite limit: widening the code boxes must not push the dialog's smallest width
  // past 1366 pixels.
  EXPECT_LE(dialog.width(), 1366);
}

TEST_F(OrderReportsTest, OrderDailyAndMonthlyReportsTakeWholeDaysAndMonths) {
  // A single picked date stands for its whole day or its whole month: 15 March takes in the orders
  // of 4 and 31 March, giving 4 + 2 = 6 of G2.
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QDate picked;
    const char* audited;
    QStringList goodsSums;  // spbh:sumsl
  } cases[] = {
      {"the day's last minute", orderDailyReport(), QDate(2026, 3, 4), "Y", {u"G1:24"_s, u"G2:4"_s}},
      {"not the next day", orderDailyReport(), QDate(2026, 3, 5), "Y", {}},
      {"the month's last minute", orderDailyReport(), QDate(2026, 3, 31), "Y", {u"G2:2"_s}},
      {"void never counts", orderDailyReport(), QDate(2026, 3, 6), "", {}},
      {"saved ones with the audit box emptied", orderDailyReport(), QDate(2026, 3, 7), "", {u"G1:7"_s}},
      {"saved ones not when audited asked", orderDailyReport(), QDate(2026, 3, 7), "Y", {}},
      {"March", orderMonthlyReport(), QDate(2026, 3, 15), "Y", {u"G1:24"_s, u"G2:6"_s}},
      {"April", orderMonthlyReport(), QDate(2026, 4, 1), "Y", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The values are built from nothing instead of from march(), because these reports take one
    // date under a.kdrq and no upper end.
    FilterValues values;
    values.texts = {{u"a.sfsh"_s, QString::fromUtf8(c.audited)}};
    values.dates = {{u"a.kdrq"_s, c.picked}};
    EXPECT_EQ(perGoods(list(c.report, values), u"sumsl"_s), c.goodsSums);
  }
}

TEST_F(OrderReportsTest, FulfilmentWindowColoursCompleteDocumentsAndSumsHeaderAmountsOnce) {
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(orderFulfilmentReport());
  document::ReportWindow window(descriptor);
  ASSERT_TRUE(window.isReady());
  window.show();
  document::ReportPage& page = window.page(0);
  // The window opens without rows; they come only once list() is called with a query.
  EXPECT_EQ(page.rows().rowCount(), 0);
  document::ReportQuery query;
  // The conditions and their parameters are filled together and handed on together, as the
  // parameters belong to the placeholders in the condition text.
  ASSERT_FALSE(dictionary::filterConditions(orderFulfilmentReport().filter, march(), query.where, query.params));
  page.list(query.where, query.params);
  ASSERT_EQ(page.rows().rowCount(), 3);
  EXPECT_EQ(page.grid().rowColors()(page.rows(), 0).text, QColor(Qt::blue));
  // Row 0 has nothing open yet is blue, and row 2 has 2 pieces open yet is green: the colour
  // follows the document's completion flag, not the remainder of the line.
  EXPECT_EQ(page.grid().rowColors()(page.rows(), 2).text, QColor(Qt::darkGreen));
  // The deposit and the advance payment of the two-line order count once.
  EXPECT_EQ(page.grid().footerText(u"sxdj"_s, 1), u"30"_s);
  EXPECT_EQ(page.grid().footerText(u"cxyje"_s, 1), u"50"_s);
  // Quantities, unlike header amounts, are summed over all three rows: 0 + 3 + 2 = 5 open here,
  // and 2 + 1 + 0 = 3 received below. Boxes and pieces are added as plain numbers.
  EXPECT_EQ(page.grid().footerText(u"hssl"_s, 1), u"5"_s);
  EXPECT_EQ(page.grid().footerText(u"jhsl"_s, 1), u"3"_s);
}

// Each report opens from its action and answers to the rights the account
// set lists under its window.
TEST_F(OrderReportsTest, EachReportOpensFromItsActionUnderItsRights) {
  // The purchase windows are registered before the loop, which goes from an action to the report
  // behind it.
  registerPurchaseWindows();
  const struct {
    const char* action;
    const DocumentReportDescriptor& report;
  } cases[] = {
      {"cggl_cgsqmx", requisitionDetailReport()},
      {"cggl_cgsqhz", requisitionSummaryReport()},
      {"cggl_cgsqzxmx", requisitionFulfilmentReport()},
      {"cggl_cgddrbb", orderDailyReport()},
      {"cggl_cgddybb", orderMonthlyReport()},
      {"cggl_cgddmx", orderDetailReport()},
      {"cggl_cgddhz", orderSummaryReport()},
      {"cggl_cgddzxmx", orderFulfilmentReport()},
  };
  // Each pair is checked by the shared helper, so a new report needs only its action code and
  // descriptor in the table above.
  for (const auto& c : cases) sd::test::expectReportUnderItsAction(conn(), c.action, c.report);
}

}  // namespace
}  // namespace sd::purchase::test
