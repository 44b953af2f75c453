// The sales chain quotation → order → shipments through the posting kernel:
// executed quantities and completion flags after each posting, the refusals
// once a later document drew on a line, and the order's advance receipt.

#include <gmock/gmock.h>

#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "sales/SalesOrderDocument.h"
#include "sales/SalesOrderReports.h"
#include "sales/SalesWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/SettlementDrift.h"
#include "tests/support/StockInvariants.h"

namespace sd::sales::chain_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Op = document::DocumentOperation;

// Exercises posting of linked sales documents against a real database. The fixture rebuilds one
// unposted chain before each test: a quotation line, an order line pointing at it and two shipment
// lines pointing at the order's. Tests then post documents by number, which alone selects the
// document kind, and check the stored quantities and flags, the report rows or the filter
// conditions. Stock and settlement checks close each test, so whatever postings a test leaves
// behind must balance.
const QString kQuotation = u"XB2603010001"_s;
const QString kOrder = u"XD2603020001"_s;
const QString kFirst = u"XC2603030001"_s;
const QString kSecond = u"XC2603040001"_s;

// A quotation of 10 G1, an order of all of it with 30 received at once, and
// two shipments of 4 and 6 of the order's line.
class SalesChainTest : public sd::test::DatabaseTest {
 protected:
  // This static function hides the base class's, so the base setup has to be called explicitly,
  // before the connection is used. The warehouse and the goods are inserted once and are absent
  // from the tables SetUp empties, so they last for the whole suite.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个')"_s);
  }

  void SetUp() override {
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    session::sysSettings() = session::defaultSystemSettings();
    // Leftover rows would break more than the counts: state() reads the quotation and the order
    // through scalar subqueries, which allow one row each.
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves", "sp_xschjlb",
                              "sp_xschb", "sp_xsddjlb", "sp_xsddb", "sp_xsbjjlb", "sp_xsbjb", "sp_skdb", "sp_skdjlb",
                              "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(u"insert into sp_xsbjb (djbh, kdrq, wldwbh, ze) values (?, '2026-03-01', 'C1', 100)"_s, {kQuotation});
    const QVariant q = line(u"sp_xsbjjlb"_s, kQuotation, 10);
    // The two amounts differ on purpose: auditing the order must bring cwyje to 30, the cxyje
    // value, and not to the 50 in sxdj.
    conn().exec(u"insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, ze, sxdj, cxyje, zffs, zhmc) "
                "values (?, '2026-03-02', 'C1', '华联商行', 100, 50, 30, '现金', '基本户')"_s,
                {kOrder});
    // The order's line names its source twice, by document number and by line id, so the
    // quotation's line has to be inserted first.
    const QVariant o = line(u"sp_xsddjlb"_s, kOrder, 10, kQuotation, q);
    // 4 + 6 equals the ordered 10, so the order becomes complete only when both shipments are
    // audited.
    for (const auto& [number, sl] : {std::pair{kFirst, 4.0}, std::pair{kSecond, 6.0}}) {
      conn().exec(u"insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh) values (?, '2026-03-03', '01', '总仓', 'C1')"_s,
                  {number});
      line(u"sp_xschjlb"_s, number, sl, kOrder, o);
    }
  }

  void TearDown() override {
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
    EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
  }

  // Inserts one G1 line at price 10 and returns its id for a later line to link to. An amount is
  // always sl * 10, so 4 gives 40. Without yddh the source columns are left out of the insert
  // altogether.
  static QVariant line(const QString& table, const QString& djbh, double sl, const QString& yddh = {},
                       const QVariant& ydid = {}) {
    // The table name is concatenated because an identifier cannot be a bound parameter. Both
    // conditionals test yddh so that the placeholders match the values: three without a source,
    // five with one.
    conn().exec(u"insert into "_s + table + u" (djbh, spbh, spdwmc, sl, dj, je"_s +
                    (yddh.isEmpty() ? u") values (?, 'G1', '个', ?, 10, ?)"_s
                                    : u", yddh, ydid) values (?, 'G1', '个', ?, 10, ?, ?, ?)"_s),
                yddh.isEmpty() ? db::Params{djbh, sl, sl * 10} : db::Params{djbh, sl, sl * 10, yddh, ydid});
    // Gives the row just inserted as long as ids grow with each insert.
    return conn().scalar(u"select max(id) from "_s + table);
  }

  // Only the order is posted with the voucher hook, which is what creates and removes its receipt.
  // The rule is read from the database at each call.
  static document::PostingResult post(const QString& djbh, Op op) {
    const document::DocumentKind& kind = *document::kindOfNumber(djbh);
    if (djbh != kOrder) return document::postDocument(conn(), kind, op, djbh);
    return document::postDocument(
        conn(), kind, op, djbh,
        document::autoVoucherHook(salesOrders().voucher, document::readVoucherRule(conn(), u"xsddgl_cw"_s),
                                  u"保存到收款单中时出现错误!"_s));
  }

  // "ddsl, sfone of the quotation | chsl, sfone, cwyje of the order | vouchers".
  static QString state() {
    // In SQL, joining text with a null gives null, so a single missing value empties the whole
    // string and fails the comparison.
    return conn()
        .scalar(u"select (select ddsl || ', ' || h.sfone from sp_xsbjjlb l join sp_xsbjb h using (djbh)) || ' | ' || "
                "(select chsl || ', ' || h.sfone || ', ' || h.cwyje from sp_xsddjlb l join sp_xsddb h using (djbh)) "
                "|| ' | ' || (select count(*) from sp_skdb where lx = '预收款' and dddh = ?)"_s,
                {kOrder})
        .toString();
  }
};

// The steps form one sequence, each starting from the state the previous one left, so they cannot
// be reordered. For example, unauditing the first shipment takes chsl from 10 to 10 - 4 = 6 and
// clears the flag; voiding the second takes it to 0, and only then can the order be unaudited.
TEST_F(SalesChainTest, EachPostingMovesTheSourceAndTheOrdersAdvanceReceipt) {
  const QString drawnVoid = document::drawnOnRefusal(Op::Void);
  const struct {
    QString djbh;
    Op op;
    const char* after;
    QString refusal;
  } steps[] = {
      {kQuotation, Op::Audit, "0, N | 0, N, 0 | 0", {}},
      {kOrder, Op::Audit, "10, Y | 0, N, 30 | 1", {}},
      // The quotation only stamps: the order drawing on it holds it in nothing.
      {kQuotation, Op::Unaudit, "10, Y | 0, N, 30 | 1", {}},
      {kQuotation, Op::Audit, "10, Y | 0, N, 30 | 1", {}},
      {kFirst, Op::Audit, "10, Y | 4, N, 30 | 1", {}},
      {kSecond, Op::Audit, "10, Y | 10, Y, 30 | 1", {}},
      {kOrder, Op::Void, "10, Y | 10, Y, 30 | 1", drawnVoid},
      {kFirst, Op::Unaudit, "10, Y | 6, N, 30 | 1", {}},
      {kSecond, Op::Void, "10, Y | 0, N, 30 | 1", {}},
      {kOrder, Op::Unaudit, "0, N | 0, N, 0 | 0", {}},
      {kQuotation, Op::Unaudit, "0, N | 0, N, 0 | 0", {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.djbh.toStdString() + " " + std::to_string(int(s.op)));
    const document::PostingResult result = post(s.djbh, s.op);
    // An empty message means the posting was accepted. For the refused void, the state check below
    // also proves that nothing changed.
    EXPECT_EQ(result.message, s.refusal);
    EXPECT_EQ(state(), QString::fromLatin1(s.after));
  }
}

// The order's fulfilment shows what the audited shipments took and what
// remains; the quotation's and the order's reports open from their actions.
TEST_F(SalesChainTest, TheOrderReportsFollowTheShipments) {
  // Sources are posted before the documents drawing on them. The second shipment stays unposted,
  // leaving 4 of 10 shipped and 6 remaining.
  for (const QString& djbh : {kQuotation, kOrder, kFirst}) ASSERT_TRUE(post(djbh, Op::Audit).ok());
  const db::Rows rows =
      sd::test::listReport(conn(), salesOrderFulfilmentReport(), sd::test::auditedBetween({2026, 3, 1}, {2026, 3, 31}));
  ASSERT_EQ(sd::test::documentNumbers(rows), QStringList{kOrder});
  EXPECT_EQ(sd::test::perGoods(rows, u"chsl"_s), QStringList{u"G1:4"_s});
  EXPECT_EQ(sd::test::perGoods(rows, u"hssl"_s), QStringList{u"G1:6"_s});
  EXPECT_EQ(sd::test::perGoods(rows, u"cxyje"_s), QStringList{u"G1:30"_s});
  EXPECT_EQ(sd::test::documentNumbers(sd::test::listReport(conn(), quotationDetailReport(),
                                                           sd::test::auditedBetween({2026, 3, 1}, {2026, 3, 31}))),
            QStringList{kQuotation});

  registerSalesWindows();
  // The pairs hold addresses because a pair made from the returned reference would store a copy of
  // the report.
  for (const auto& [action, report] :
       {std::pair{"xsgl_xsbjmx", &quotationDetailReport()}, std::pair{"xsgl_xsbjhz", &quotationSummaryReport()},
        std::pair{"xsgl_xsddrbb", &salesOrderDailyReport()}, std::pair{"xsgl_xsddybb", &salesOrderMonthlyReport()},
        std::pair{"xsgl_xsddmx", &salesOrderDetailReport()}, std::pair{"xsgl_xsddhz", &salesOrderSummaryReport()},
        std::pair{"xsgl_xsddzxmx", &salesOrderFulfilmentReport()}}) {
    sd::test::expectReportUnderItsAction(conn(), action, *report);
  }
}

// The order fulfilment's completion choice stands under the date ranges but
// is asked before them: after the customer's number, before the dates.
TEST_F(SalesChainTest, TheCompletionChoiceIsAskedBeforeTheDates) {
  dictionary::FilterValues values = sd::test::auditedBetween({2026, 3, 1}, {2026, 3, 31});
  values.texts.insert(u"a.wldwdh"_s, u"KH-2026-000315"_s);
  values.texts.insert(u"a.sfone"_s, u"N"_s);
  values.dates.insert(u"a.fkqx"_s, QDate(2026, 4, 30));
  QStringList where;
  db::Params params;
  ASSERT_FALSE(dictionary::filterConditions(salesOrderFulfilmentReport().filter, values, where, params));
  QStringList columns;
  // Keeps only the column name, cutting at the first space and then at a colon, so that a cast
  // such as "a.kdrq::date" would still compare as "a.kdrq".
  for (const QString& condition : where) columns << condition.section(u' ', 0, 0).section(u':', 0, 0);
  // The document date appears twice because both ends of its range are set, a.fkqx once because
  // only one end is.
  EXPECT_EQ(columns, (QStringList{u"a.wldwdh"_s, u"a.sfsh"_s, u"a.sfzf"_s, u"a.sfone"_s, u"a.kdrq"_s, u"a.kdrq"_s,
                                  u"a.fkqx"_s}));
  // The bound values follow their conditions.
  ASSERT_EQ(params.size(), 7);
  // Each condition binds one value, so index 3 belongs to the fourth condition, a.sfone, and index
  // 4 to the first date bound.
  EXPECT_EQ(params[3].toString(), u"N"_s);
  EXPECT_EQ(params[4].toDate(), QDate(2026, 3, 1));
  // The orders it lists are those not yet complete.
  for (const QString& djbh : {kQuotation, kOrder, kFirst}) ASSERT_TRUE(post(djbh, Op::Audit).ok());
  // The seeded order has neither a customer's number nor a.fkqx, so these two filters would
  // exclude it.
  values.texts.remove(u"a.wldwdh"_s);
  values.dates.remove(u"a.fkqx"_s);
  EXPECT_EQ(sd::test::documentNumbers(sd::test::listReport(conn(), salesOrderFulfilmentReport(), values)),
            QStringList{kOrder});
  // Replaces the earlier "N" under the same key. With 6 still to ship, the order must not be
  // listed as complete.
  values.texts.insert(u"a.sfone"_s, u"Y"_s);
  EXPECT_TRUE(sd::test::listReport(conn(), salesOrderFulfilmentReport(), values).empty());
}

}  // namespace
}  // namespace sd::sales::chain_test
