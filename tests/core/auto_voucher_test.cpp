#include <gmock/gmock.h>

#include <atomic>

#include "core/db/Transaction.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/session/Session.h"
#include "tests/support/ConcurrentClients.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SecondClient.h"
#include "tests/support/SettlementDrift.h"
#include "tests/support/StockInvariants.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ::testing::IsEmpty;
using Op = DocumentOperation;

const DocumentKind& receipts() { return *findKind(u"cgjh"); }
const DocumentKind& returns() { return *findKind(u"cgth"); }

const AutoVoucher kVoucher{.headerTable = u"sp_fkdb"_s,
                           .lineTable = u"sp_fkdjlb"_s,
                           .counterKey = u"YF"_s,
                           .name = u"付款单"_s,
                           .typeText = u"应付款"_s};

// Receipts, their payment vouchers and stock, posted as the list window posts
// them: the posting function and the voucher inside one transaction.
class AutoVoucherTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '螺丝', '个')"_s);
    conn().exec(u"insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)"_s);
  }

  void SetUp() override {
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves", "sp_cgjhjlb",
                              "sp_cgjhb", "sp_fkdb", "sp_fkdjlb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    // 4 pieces and one box of 12: 16 pieces, total 32, 10 paid at once.
    conn().exec(
        u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, zffs, zhmc) "
        "values ('CJ2612010001', '2026-12-01', '01', '总仓', 'S1', '供应商一', 32, 10, '现金', '基本户')"_s);
    conn().exec(
        u"insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values "
        "('CJ2612010001', 'G1', '个', 4, 2, 8), ('CJ2612010001', 'G1', '箱', 1, 24, 24)"_s);
  }

  void TearDown() override {
    EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty());
    EXPECT_THAT(test::settlementDrift(conn()), IsEmpty());
  }

  static PostingResult post(Op op, const QString& djbh = u"CJ2612010001"_s) {
    const VoucherRule rule = readVoucherRule(conn(), u"cgjhgl_cw"_s);
    return postDocument(conn(), receipts(), op, djbh,
                        autoVoucherHook(kVoucher, rule, u"保存到付款单中时出现错误!"_s));
  }

  static double stock() { return conn().scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb"_s).toDouble(); }
  static int count(const QString& table) { return conn().scalar(u"select count(*) from "_s + table).toInt(); }
  static QVariant receipt(const QString& column) {
    return conn().scalar(u"select "_s + column + u" from sp_cgjhb where djbh = 'CJ2612010001'"_s);
  }
};

TEST_F(AutoVoucherTest, StatesTimesOperations) {
  const QString notAudited = u"此单据还没有审核,不能进行反审操作!"_s;
  const struct Case {
    QList<Op> before;  // brings the receipt into its state
    Op op;
    QString refusal;  // empty: goes through
    double stock;
    int vouchers;
    double yje;
  } cases[] = {
      {{}, Op::Audit, {}, 16, 1, 10},
      {{}, Op::Unaudit, notAudited, 0, 0, 0},
      {{}, Op::Void, u"此单据还没有审核,不能作废,如不需要请直接删除!"_s, 0, 0, 0},
      {{Op::Audit}, Op::Audit, u"此单据已经审核过了,不能再审核了!"_s, 16, 1, 10},
      {{Op::Audit}, Op::Unaudit, {}, 0, 0, 0},
      {{Op::Audit}, Op::Void, {}, 0, 0, 0},
      {{Op::Audit, Op::Void}, Op::Audit, u"此单据已经审核过了,不能再审核了!"_s, 0, 0, 0},
      {{Op::Audit, Op::Void}, Op::Unaudit, u"此单据已经作废,不能进行反审操作!"_s, 0, 0, 0},
      {{Op::Audit, Op::Void}, Op::Void, u"此单据已经作废过了,不能再作废了!"_s, 0, 0, 0},
      {{Op::Audit, Op::Unaudit}, Op::Audit, {}, 16, 1, 10},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    SetUp();
    for (Op op : c.before) ASSERT_TRUE(post(op).ok());
    const PostingResult r = post(c.op);
    EXPECT_EQ(r.message, c.refusal);
    EXPECT_EQ(stock(), c.stock);
    EXPECT_EQ(count(u"sp_fkdb"_s), c.vouchers);
    EXPECT_EQ(count(u"sp_fkdjlb"_s), c.vouchers);
    EXPECT_EQ(receipt(u"yje"_s).toDouble(), c.yje);
    EXPECT_EQ(receipt(u"cwdh"_s).toString().isEmpty(), c.vouchers == 0);
    // Two history rows per posting that moved stock (the box in pieces).
    const int moves = static_cast<int>(c.before.size()) + (c.refusal.isEmpty() ? 1 : 0);
    EXPECT_EQ(count(u"sp_spkclslsb"_s), 2 * moves);
  }
}

TEST_F(AutoVoucherTest, TheAuditStampsAndTheVoucherMirrorTheReceipt) {
  ASSERT_TRUE(post(Op::Audit).ok());
  const auto v =
      conn().queryOne(u"select djbh, sfsh, shrbh, lx, ze, djlx, yddh, wldwbh, zffs, zhmc, czybh from sp_fkdb"_s);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->value(0).toString().startsWith(u"YF"_s));
  EXPECT_EQ(receipt(u"cwdh"_s).toString(), v->value(0).toString());
  EXPECT_EQ(v->value(1).toString(), u"Y"_s);
  EXPECT_EQ(v->value(2).toString(), u"0007"_s);
  EXPECT_EQ(v->value(3).toString(), u"应付款"_s);
  EXPECT_EQ(v->value(4).toDouble(), 10);
  EXPECT_EQ(v->value(5).toString(), u"自动生成"_s);
  EXPECT_EQ(v->value(6).toString(), u"CJ2612010001"_s);
  EXPECT_EQ(v->value(7).toString(), u"S1"_s);
  EXPECT_EQ(v->value(8).toString(), u"现金"_s);
  EXPECT_EQ(v->value(10).toString(), u"0007"_s);
  const auto l = conn().queryOne(u"select dh, ze, yje, wje, bckje, hsje from sp_fkdjlb"_s);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->value(0).toString(), u"CJ2612010001"_s);
  EXPECT_EQ(l->value(1).toDouble(), 32);
  EXPECT_EQ(l->value(2).toDouble(), 0);
  EXPECT_EQ(l->value(3).toDouble(), 32);
  EXPECT_EQ(l->value(4).toDouble(), 10);
  EXPECT_EQ(l->value(5).toDouble(), 22);
  EXPECT_EQ(receipt(u"sfcw"_s).toString(), u"N"_s);
  EXPECT_EQ(receipt(u"shrbh"_s).toString(), u"0007"_s);
}

TEST_F(AutoVoucherTest, TheSettingDecidesTheVoucher) {
  const struct Case {
    const char* row;  // the cgjhgl_cw row, or none
    double paid;
    int vouchers;
    const char* voucherAudited;
    double yje;
    const char* sfcw;
  } cases[] = {
      {nullptr, 10, 1, "Y", 10, "N"},       {nullptr, 32, 1, "Y", 32, "Y"},  // paid in full: settled
      {nullptr, 0.001, 0, nullptr, 0, "N"},                                  // rounds to 0: no voucher
      {"Y2", 10, 1, "N", 0, "N"},      // unaudited voucher: the voucher's own audit settles
      {"N1", 10, 0, nullptr, 0, "N"},  // payment management off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row ? c.row : "none");
    SetUp();
    if (c.row) {
      const QString row = QString::fromLatin1(c.row);
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_cw', '付款', ?, ?)"_s,
                  {row.left(1), row.mid(1)});
    }
    conn().exec(u"update sp_cgjhb set cxyje = ?"_s, {c.paid});
    ASSERT_TRUE(post(Op::Audit).ok());
    EXPECT_EQ(count(u"sp_fkdb"_s), c.vouchers);
    if (c.voucherAudited) {
      EXPECT_EQ(conn().scalar(u"select sfsh from sp_fkdb"_s).toString(), QString::fromLatin1(c.voucherAudited));
    }
    EXPECT_EQ(receipt(u"yje"_s).toDouble(), c.yje);
    EXPECT_EQ(receipt(u"sfcw"_s).toString(), QString::fromLatin1(c.sfcw));
  }
}

// A voucher written unaudited and audited since goes with the document,
// taken back by what its lines settle, whatever the rule says now; once the
// operator edited it, it settles the document like any other voucher until it
// is reversed or voided, and a void one takes nothing back.
TEST_F(AutoVoucherTest, AnUnauditedVoucherAuditedMeanwhileGoesWithTheDocumentUnlessEdited) {
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_cw', '付款', 'Y', '2')"_s);
  ASSERT_TRUE(post(Op::Audit).ok());
  ASSERT_EQ(conn().scalar(u"select fkd_sh(?)"_s, {receipt(u"cwdh"_s)}).toInt(), 0);
  EXPECT_EQ(receipt(u"yje"_s).toDouble(), 10);
  conn().exec(u"update sp_kdszb set bt = 'N'"_s);
  ASSERT_TRUE(post(Op::Unaudit).ok());
  EXPECT_EQ(count(u"sp_fkdb"_s), 0);
  EXPECT_EQ(receipt(u"yje"_s).toDouble(), 0);
  EXPECT_EQ(receipt(u"cwdh"_s).toString(), QString());

  conn().exec(u"update sp_kdszb set bt = 'Y'"_s);
  ASSERT_TRUE(post(Op::Audit).ok());
  const QString voucher = receipt(u"cwdh"_s).toString();
  ASSERT_EQ(conn().scalar(u"select fkd_sh(?)"_s, {voucher}).toInt(), 0);
  conn().exec(u"update sp_fkdb set djlx = '自动转手动'"_s);
  EXPECT_EQ(post(Op::Void).message, u"此单据已经被付款单结算了,不能作废!"_s);
  ASSERT_EQ(conn().scalar(u"select fkd_zf(?)"_s, {voucher}).toInt(), 0);
  EXPECT_EQ(receipt(u"yje"_s).toDouble(), 0);
  ASSERT_TRUE(post(Op::Void).ok());
  EXPECT_EQ(receipt(u"yje"_s).toDouble(), 0);
  EXPECT_EQ(count(u"sp_fkdb"_s), 1);
  EXPECT_EQ(receipt(u"cwdh"_s).toString(), QString());
}

TEST_F(AutoVoucherTest, AVoucherThatCannotBeWrittenTakesTheAuditBack) {
  // The voucher's line table is gone from under the audit, so the voucher
  // cannot be written.
  conn().exec(u"alter table sp_fkdjlb rename to sp_fkdjlb_away"_s);
  const PostingResult r = post(Op::Audit);
  conn().exec(u"alter table sp_fkdjlb_away rename to sp_fkdjlb"_s);
  EXPECT_EQ(r.message, u"保存到付款单中时出现错误!"_s);
  EXPECT_EQ(stock(), 0);
  EXPECT_EQ(receipt(u"sfsh"_s).toString(), u"N"_s);
  EXPECT_EQ(count(u"sp_fkdb"_s), 0);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_lsh where dh = 'YF'"_s).toInt(), 0);
}

// A counter whose serial cannot go on (its text is no number) writes no
// voucher, and the audit sent with it is not kept either.
TEST_F(AutoVoucherTest, AVoucherNumberThatCannotBeDrawnTakesTheAuditBack) {
  conn().exec(u"insert into sp_lsh (dh, lsh, mc) values ('YF', '十二', '付款单')"_s);
  const PostingResult r = post(Op::Audit);
  EXPECT_EQ(r.message, u"生成编号时出现错误!"_s);
  EXPECT_EQ(stock(), 0);
  EXPECT_EQ(receipt(u"sfsh"_s).toString(), u"N"_s);
  EXPECT_EQ(receipt(u"yje"_s).toDouble(), 0);
  EXPECT_EQ(count(u"sp_fkdb"_s), 0);
  EXPECT_EQ(conn().scalar(u"select lsh from sp_lsh where dh = 'YF'"_s).toString(), u"十二"_s);
}

// An audit whose voucher waits on the number counter another audit holds
// (drawing its own voucher's number as it commits) past the lock wait says
// that the data is busy, not that the voucher could not be written, and
// leaves nothing.
TEST_F(AutoVoucherTest, AVoucherWaitingOnTheCounterSaysBusy) {
  conn().exec(u"insert into sp_lsh (dh, lsh, mc) values ('YF', '0', '付款单')"_s);
  db::Transaction holding(conn());
  ASSERT_EQ(conn().exec(u"update sp_lsh set lsh = '1' where dh = 'YF'"_s), 1);
  test::SecondClient<QString> other(u"second"_s, conn().params(), [](const db::Connection& c, QString& message) {
    message = postDocument(c, receipts(), Op::Audit, u"CJ2612010001"_s,
                           autoVoucherHook(kVoucher, VoucherRule{}, u"保存到付款单中时出现错误!"_s))
                  .message;
    return false;
  });
  ASSERT_TRUE(other.waitUntilBlocked(conn()));
  const QString message = other.result();
  holding.rollback();
  EXPECT_EQ(message, u"数据正被其他用户使用,请稍后再试"_s);
  EXPECT_EQ(receipt(u"sfsh"_s).toString(), u"N"_s);
  EXPECT_EQ(stock(), 0);
}

TEST_F(AutoVoucherTest, TwoClientsAuditingTheSameReceiptPostItOnce) {
  db::Transaction tx(conn());
  const VoucherRule rule;
  const PostingStamp stamp{u"0007"_s, u"王五"_s, conn().serverTime()};
  const PostingResult first =
      runPosting(conn(), receipts(), Op::Audit, u"CJ2612010001"_s, stamp, autoVoucherHook(kVoucher, rule, u"w"_s));
  ASSERT_TRUE(first.ok());
  test::SecondClient<int> other(u"second"_s, conn().params(), [](const db::Connection& c, int& code) {
    code = c.scalar(u"select cgjh_sh('CJ2612010001')"_s).toInt();
    return code == 0;
  });
  ASSERT_TRUE(other.waitUntilBlocked(conn()));
  commitPosting(tx, first);
  EXPECT_EQ(other.result(), posting_code::kAlreadyAudited);
  EXPECT_EQ(stock(), 16);
  EXPECT_EQ(count(u"sp_fkdb"_s), 1);
}

TEST_F(AutoVoucherTest, AReceiptAReturnDrewOnIsNeitherReversedNorVoided) {
  ASSERT_TRUE(post(Op::Audit).ok());
  const QVariant lineId = conn().scalar(u"select min(id) from sp_cgjhjlb where djbh = 'CJ2612010001'"_s);
  conn().exec(
      u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh) "
      "values ('CT2612020001', '2026-12-02', '01', '总仓', 'S1')"_s);
  conn().exec(
      u"insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je, yddh, ydid) "
      "values ('CT2612020001', 'G1', '个', 1, 2, 2, 'CJ2612010001', ?)"_s,
      {lineId});
  ASSERT_TRUE(postDocument(conn(), returns(), Op::Audit, u"CT2612020001"_s).ok());
  EXPECT_TRUE(isDrawnOn(conn(), receipts(), u"CJ2612010001"_s));
  EXPECT_FALSE(isDrawnOn(conn(), returns(), u"CT2612020001"_s));

  for (Op op : {Op::Unaudit, Op::Void}) {
    const PostingResult r = post(op);
    EXPECT_EQ(r.code, posting_code::kDrawnOn);
    EXPECT_EQ(r.message, drawnOnRefusal(op));
  }
  EXPECT_EQ(stock(), 15);
  EXPECT_EQ(count(u"sp_fkdb"_s), 1);

  // Once the return is reversed the receipt may be reversed again.
  ASSERT_TRUE(postDocument(conn(), returns(), Op::Unaudit, u"CT2612020001"_s).ok());
  EXPECT_FALSE(isDrawnOn(conn(), receipts(), u"CJ2612010001"_s));
  EXPECT_TRUE(post(Op::Unaudit).ok());
  EXPECT_EQ(stock(), 0);
}

// A voucher the audit wrote unaudited settles the document when it is
// audited itself (by the voucher kind's posting function), in the document's
// sense whatever the sign of its amounts, and the document's reverse audit
// takes that back with the voucher.
TEST_F(AutoVoucherTest, AnUnauditedVoucherSettlesByItsOwnAuditAndGoesWithTheDocument) {
  const struct Case {
    const char* code;
    const char* djbh;
    const char* type;
    double voucherTotal;
  } cases[] = {
      {"cgjh", "CJ2612010009", "应付款", 10},
      {"cgth", "CT2612010009", "应付款", -10},
      {"xsch", "XC2612010009", "应收款", 10},
      {"xsth", "XT2612010009", "应收款", -10},
  };
  const VoucherRule unaudited{.on = true, .unaudited = true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    for (const char* table : {"sp_xschb", "sp_skdb", "sp_skdjlb"}) conn().exec(u"delete from "_s + QLatin1String(table));
    const DocumentKind& kind = *findKind(QString::fromLatin1(c.code));
    const AutoVoucher voucher = settlingVoucher(kind, QString::fromUtf8(c.type));
    const QString header = kind.headerTable.toString();
    const QString djbh = QString::fromLatin1(c.djbh);
    conn().exec(u"insert into "_s + header +
                    u" (djbh, kdrq, ckbh, ckmc, wldwbh, ze, cxyje) values (?, '2026-12-01', '01', '总仓', 'S1', 32, 10)"_s,
                {djbh});
    const auto paid = [&] {
      return conn().queryOne(u"select yje, sfcw, cwdh from "_s + header + u" where djbh = ?"_s, {djbh}).value();
    };
    const auto postWithVoucher = [&](Op op) {
      return postDocument(conn(), kind, op, djbh, autoVoucherHook(voucher, unaudited, u"w"_s));
    };

    ASSERT_TRUE(postWithVoucher(Op::Audit).ok());
    const QString number = paid().value(2).toString();
    EXPECT_EQ(conn().scalar(u"select ze from "_s + voucher.headerTable + u" where djbh = ?"_s, {number}).toDouble(),
              c.voucherTotal);
    EXPECT_EQ(paid().value(0).toDouble(), 0);

    ASSERT_EQ(conn().scalar(u"select "_s + kind.settledBy.toString() + u"_sh(?)"_s, {number}).toInt(), 0);
    EXPECT_EQ(paid().value(0).toDouble(), 10);
    EXPECT_EQ(paid().value(1).toString(), u"N"_s);

    ASSERT_TRUE(postWithVoucher(Op::Unaudit).ok());
    EXPECT_EQ(paid().value(0).toDouble(), 0);
    EXPECT_EQ(paid().value(2).toString(), u""_s);
    EXPECT_EQ(count(voucher.headerTable), 0);
  }
}

// What a document's reverse audit or void takes back of its own voucher is
// what that voucher settles now: one edited to settle another document too
// refuses it, a void one takes nothing back, one written unaudited and
// audited in its own list goes with the document, the server's void called
// alone takes it back as the list does, and no document is linked to a
// second voucher. On both money sides.
TEST_F(AutoVoucherTest, TheOwnVoucherIsTakenBackAsItSettlesNow) {
  const struct Side {
    const char* code;
    const char* prefix;
    const char* type;
    const char* voucherText;
  } sides[] = {{"cgjh", "CJ", "应付款", "付款单"}, {"xsch", "XC", "应收款", "收款单"}};
  // What happens to the voucher `number` of `v` (settled by `function`)
  // between the document's audit and its reverse audit or void; `d2` is a
  // second document of the partner.
  using Meanwhile = std::function<void(const AutoVoucher& v, const QString& function, const QString& number,
                                       const QString& d2)>;
  const auto call = [](const QString& function, const char* op, const QString& number) {
    ASSERT_EQ(conn().scalar(u"select "_s + function + u"_"_s + QLatin1String(op) + u"(?)"_s, {number}).toInt(), 0);
  };
  const struct Case {
    const char* what;
    bool unauditedRule;
    Meanwhile meanwhile;
    Op op;
    bool refused;
    double d1Paid;  // after the operation
    int vouchersLeft;
    int linesLeft;
  } cases[] = {
      {"edited to settle another document too", false,
       [&](const AutoVoucher& v, const QString& function, const QString& number, const QString& d2) {
         call(function, "fs", number);
         conn().exec(u"update "_s + v.lineTable + u" set bckje = bckje * 0.4 where djbh = ?"_s, {number});
         conn().exec(u"insert into "_s + v.lineTable + u" (djbh, dh, bckje) select ?, ?, bckje * 1.5 from "_s +
                         v.lineTable + u" where djbh = ?"_s,
                     {number, d2, number});
         conn().exec(u"update "_s + v.headerTable + u" set djlx = '自动转手动' where djbh = ?"_s, {number});
         call(function, "sh", number);
       },
       Op::Unaudit, true, 4, 1, 2},
      {"edited to settle another document too, audited and reversed again", false,
       [&](const AutoVoucher& v, const QString& function, const QString& number, const QString& d2) {
         call(function, "fs", number);
         conn().exec(u"update "_s + v.lineTable + u" set bckje = bckje * 0.4 where djbh = ?"_s, {number});
         conn().exec(u"insert into "_s + v.lineTable + u" (djbh, dh, bckje) select ?, ?, bckje * 1.5 from "_s +
                         v.lineTable + u" where djbh = ?"_s,
                     {number, d2, number});
         conn().exec(u"update "_s + v.headerTable + u" set djlx = '自动转手动' where djbh = ?"_s, {number});
         call(function, "sh", number);
         call(function, "fs", number);
       },
       Op::Unaudit, false, 0, 1, 2},
      {"voided in its list", false,
       [&](const AutoVoucher&, const QString& function, const QString& number, const QString&) {
         call(function, "zf", number);
       },
       Op::Unaudit, false, 0, 1, 1},
      {"written unaudited and audited in its list", true,
       [&](const AutoVoucher&, const QString& function, const QString& number, const QString&) {
         call(function, "sh", number);
       },
       Op::Void, false, 0, 0, 0},
  };
  for (const Side& side : sides) {
    const DocumentKind& kind = *findKind(QString::fromLatin1(side.code));
    const AutoVoucher voucher = settlingVoucher(kind, QString::fromUtf8(side.type));
    const QString header = kind.headerTable.toString();
    const QString d1 = QString::fromLatin1(side.prefix) + u"2612010011"_s;
    const QString d2 = QString::fromLatin1(side.prefix) + u"2612010012"_s;
    const auto fresh = [&] {
      SetUp();
      for (const char* table : {"sp_xschb", "sp_skdb", "sp_skdjlb"}) conn().exec(u"delete from "_s + QLatin1String(table));
      for (const QString& d : {d1, d2}) {
        conn().exec(u"insert into "_s + header +
                        u" (djbh, kdrq, ckbh, ckmc, wldwbh, ze, cxyje) values (?, '2026-12-01', '01', '总仓', 'S1', 32, ?)"_s,
                    {d, d == d1 ? 10 : 0});
      }
    };
    const auto paid = [&](const QString& d) {
      return conn().scalar(u"select yje from "_s + header + u" where djbh = ?"_s, {d}).toDouble();
    };
    const auto own = [&] { return conn().scalar(u"select cwdh from "_s + header + u" where djbh = ?"_s, {d1}).toString(); };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side.code) + ": " + c.what);
      fresh();
      const VoucherRule rule{.on = true, .unaudited = c.unauditedRule};
      const auto post = [&](Op op, const QString& djbh) {
        return postDocument(conn(), kind, op, djbh, autoVoucherHook(voucher, rule, u"w"_s));
      };
      ASSERT_TRUE(post(Op::Audit, d1).ok());
      ASSERT_TRUE(post(Op::Audit, d2).ok());
      c.meanwhile(voucher, kind.settledBy.toString(), own(), d2);
      EXPECT_EQ(post(c.op, d1).message, c.refused ? u"此单据已经被"_s + QString::fromUtf8(side.voucherText) +
                                                        u"结算了,不能进行反审操作!"_s
                                                  : QString());
      EXPECT_EQ(paid(d1), c.d1Paid);
      EXPECT_EQ(count(voucher.headerTable), c.vouchersLeft);
      EXPECT_EQ(count(voucher.lineTable), c.linesLeft);
      // A document reversed or voided is linked to no voucher any more.
      EXPECT_EQ(own().isEmpty(), !c.refused);
      EXPECT_THAT(test::settlementDrift(conn()), IsEmpty());
    }
    SCOPED_TRACE(std::string(side.code) + ": the server alone");
    fresh();
    ASSERT_TRUE(postDocument(conn(), kind, Op::Audit, d1, autoVoucherHook(voucher, VoucherRule{}, u"w"_s)).ok());
    const QString number = own();
    try {
      conn().exec(u"select sp_doc_settle(?, 0, ?)"_s, {d1, number + u"9"_s});
      ADD_FAILURE() << "a second voucher was linked";
    } catch (const db::DbError& e) {
      EXPECT_THAT(e.text().toStdString(), ::testing::HasSubstr("已经有自动生成的单据了"));
    }
    ASSERT_EQ(conn().scalar(u"select "_s + QLatin1String(side.code) + u"_zf(?)"_s, {d1}).toInt(), 0);
    EXPECT_EQ(paid(d1), 0);
    EXPECT_EQ(count(voucher.headerTable), 0);
    EXPECT_THAT(test::settlementDrift(conn()), IsEmpty());
  }
}

// A document's own voucher the operator edited and left unaudited holds the
// payment made with the document once its reverse audit or void unlinks it:
// the document's amount paid with it is cleared, so its next audit writes no
// second voucher, and the kept voucher's audit counts the payment once. On
// both sides, for documents and for orders with their advances.
TEST_F(AutoVoucherTest, AKeptEditedVoucherHoldsThePaymentTheDocumentsNextAuditWritesNone) {
  const struct Case {
    const char* code;
    const char* djbh;
    const char* type;
    bool advance;
    Op op;
  } cases[] = {
      {"cgjh", "CJ2612010021", "应付款", false, Op::Unaudit}, {"xsch", "XC2612010021", "应收款", false, Op::Unaudit},
      {"cgth", "CT2612010021", "应付款", false, Op::Unaudit}, {"cgdd", "CD2612010021", "预付款", true, Op::Unaudit},
      {"xsdd", "XD2612010021", "预收款", true, Op::Unaudit},  {"cgjh", "CJ2612010022", "应付款", false, Op::Void},
  };
  const VoucherRule unaudited{.on = true, .unaudited = true};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.op == Op::Void ? " void" : " reverse audit"));
    SetUp();
    for (const char* table : {"sp_xschb", "sp_skdb", "sp_skdjlb", "sp_xsddb", "sp_cgddb"}) {
      conn().exec(u"delete from "_s + QLatin1String(table));
    }
    const DocumentKind& kind = *findKind(QString::fromLatin1(c.code));
    const AutoVoucher voucher = c.advance ? advanceVoucher(kind, QString::fromUtf8(c.type))
                                          : settlingVoucher(kind, QString::fromUtf8(c.type));
    const QString header = kind.headerTable.toString();
    const QString paidColumn = kind.paidColumn.toString();
    const QString djbh = QString::fromLatin1(c.djbh);
    conn().exec(u"insert into "_s + header +
                    (c.advance ? u" (djbh, kdrq, wldwbh, ze, cxyje) values (?, '2026-12-01', 'S1', 32, 10)"_s
                               : u" (djbh, kdrq, ckbh, ckmc, wldwbh, ze, cxyje) "
                                 "values (?, '2026-12-01', '01', '总仓', 'S1', 32, 10)"_s),
                {djbh});
    const auto post = [&](Op op) {
      return postDocument(conn(), kind, op, djbh, autoVoucherHook(voucher, unaudited, u"w"_s));
    };
    const auto document = [&] {
      return conn()
          .scalar(u"select concat_ws(' ', "_s + paidColumn + u", cxyje, coalesce(cwdh, '')) from "_s + header +
                      u" where djbh = ?"_s,
                  {djbh})
          .toString();
    };
    ASSERT_TRUE(post(Op::Audit).ok());
    const QString number = conn().scalar(u"select cwdh from "_s + header + u" where djbh = ?"_s, {djbh}).toString();
    ASSERT_FALSE(number.isEmpty());
    // Edited and saved, not audited: the operator's record now.
    conn().exec(u"update "_s + voucher.headerTable + u" set djlx = '自动转手动', bz = '改过' where djbh = ?"_s, {number});
    ASSERT_TRUE(post(c.op).ok());
    EXPECT_EQ(document(), u"0 0 "_s);
    EXPECT_EQ(count(voucher.headerTable), 1);
    if (c.op == Op::Void) continue;
    ASSERT_TRUE(post(Op::Audit).ok());
    EXPECT_EQ(document(), u"0 0 "_s);
    EXPECT_EQ(count(voucher.headerTable), 1);
    ASSERT_EQ(conn().scalar(u"select "_s + kind.settledBy.toString() + u"_sh(?)"_s, {number}).toInt(), 0);
    EXPECT_EQ(document(), u"10 0 "_s);
    EXPECT_THAT(test::settlementDrift(conn()), IsEmpty());
  }
}

// A save of the document's own voucher, edited and not audited, meeting the
// document's reverse audit from another client, either one first: the
// second waits for the first instead of ending in a deadlock, and then goes
// through. The voucher is kept with what the save wrote, no longer linked;
// nothing is paid.
TEST_F(AutoVoucherTest, ASaveOfTheEditedOwnVoucherWaitsForTheReverseAuditOrTheReverseAuditForIt) {
  // The voucher's save as the entry form writes it: its header locked, its
  // line rewritten, its header written, marked as changed by hand.
  const auto save = [](const db::Connection& c, const QString& number) {
    c.exec(u"select 1 from sp_fkdb where djbh = ? for update"_s, {number});
    c.exec(u"update sp_fkdjlb set bckje = 6 where djbh = ?"_s, {number});
    c.exec(u"update sp_fkdb set ze = 6, bz = '改过' where djbh = ?"_s, {number});
    c.exec(u"update sp_fkdb set djlx = '自动转手动' where djbh = ? and djlx = '自动生成'"_s, {number});
  };
  for (const bool saveFirst : {true, false}) {
    SCOPED_TRACE(saveFirst ? "the save first" : "the reverse audit first");
    SetUp();
    // The voucher written unaudited, as an edit finds it.
    conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_cw', '付款', 'Y', '2')"_s);
    ASSERT_TRUE(post(Op::Audit).ok());
    const QString number = receipt(u"cwdh"_s).toString();
    conn().exec(u"update sp_fkdb set djlx = '自动转手动' where djbh = ?"_s, {number});
    {
      db::Transaction first(conn());
      if (saveFirst) {
        save(conn(), number);
      } else {
        const PostingStamp stamp{u"0007"_s, u"王五"_s, conn().serverTime()};
        ASSERT_TRUE(runPosting(conn(), receipts(), Op::Unaudit, u"CJ2612010001"_s, stamp,
                               autoVoucherHook(kVoucher, readVoucherRule(conn(), u"cgjhgl_cw"_s), u"w"_s))
                        .ok());
      }
      test::SecondClient<QString> second(u"second"_s, conn().params(),
                                         [saveFirst, number, &save](const db::Connection& c, QString& answer) {
                                           if (saveFirst) {
                                             answer = postDocument(c, receipts(), Op::Unaudit, u"CJ2612010001"_s,
                                                                   PostingHook())
                                                          .message;
                                           } else {
                                             save(c, number);
                                             answer = u"saved"_s;
                                           }
                                           return answer.isEmpty() || answer == u"saved"_s;
                                         });
      ASSERT_TRUE(second.waitUntilBlocked(conn()));
      first.commit();
      EXPECT_EQ(second.result(), saveFirst ? QString() : u"saved"_s);
    }
    EXPECT_EQ(receipt(u"sfsh"_s).toString(), u"N"_s);
    EXPECT_EQ(receipt(u"cwdh"_s).toString(), QString());
    EXPECT_EQ(receipt(u"yje"_s).toDouble(), 0);
    EXPECT_EQ(conn().scalar(u"select string_agg(djbh || ' ' || ze || ' ' || bz || ' ' || djlx, ', ') from sp_fkdb"_s)
                  .toString(),
              number + u" 6 改过 自动转手动"_s);
    EXPECT_EQ(conn().scalar(u"select string_agg(dh || ' ' || bckje, ', ') from sp_fkdjlb"_s).toString(),
              u"CJ2612010001 6"_s);
  }
}


// Clients auditing receipts at once, some of their transactions rolled back
// after the voucher was written: the vouchers' numbers run from 0001 without
// a gap or a repeat, in the order the vouchers were written (the counter row
// is held from the draw to the commit), each receipt linked to its own.
TEST_F(AutoVoucherTest, VoucherNumbersStayGaplessAndInOrderWhileClientsAuditAtOnce) {
  constexpr int kClients = 6;
  constexpr int kReceipts = 36;
  QStringList numbers;
  for (int i = 0; i < kReceipts; ++i) {
    numbers << u"CJ261202%1"_s.arg(i + 1, 4, 10, QLatin1Char('0'));
    conn().exec(u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje) "
                "values (?, '2026-12-02', '01', '总仓', 'S1', '供应商一', 123456789.45, 12345678.91)"_s,
                {numbers.last()});
    conn().exec(u"insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values (?, 'G1', '个', 3, 41152263.15, 123456789.45)"_s,
                {numbers.last()});
  }
  // Every fourth audit of the first pass is rolled back once written; the
  // second pass audits those again.
  for (int pass = 0; pass < 2; ++pass) {
    std::atomic<int> failed{0};
    test::onConcurrentClients(conn().params(), kClients, [&](int t, const db::Connection& c) {
      for (int i = t; i < kReceipts; i += kClients) {
        if (pass == 1 && i % 4 != 0) continue;
        db::Transaction tx(c);
        const PostingStamp stamp{u"0007"_s, u"王五"_s, c.serverTime()};
        const PostingResult r =
            runPosting(c, receipts(), Op::Audit, numbers.at(i), stamp, autoVoucherHook(kVoucher, VoucherRule{}, u"w"_s));
        if (!r.ok()) {
          ++failed;
        } else if (pass == 1 || i % 4 != 0) {
          commitPosting(tx, r);
        }
      }
    });
    ASSERT_EQ(failed, 0);
  }
  const QString day = conn().scalar(u"select to_char(min(kdrq), 'YYMMDD') from sp_fkdb"_s).toString();
  QStringList expected;
  for (int n = 1; n <= kReceipts; ++n) expected << u"YF"_s + day + u"%1"_s.arg(n, 4, 10, QLatin1Char('0'));
  EXPECT_EQ(conn().scalar(u"select string_agg(djbh, ' ' order by id) from sp_fkdb"_s).toString(), expected.join(u' '));
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_cgjhb d join sp_fkdb v on v.djbh = d.cwdh and v.yddh = d.djbh "
                          "where d.sfsh = 'Y' and d.yje = 12345678.91 and v.ze = 12345678.91"_s)
                .toInt(),
            kReceipts);
  EXPECT_EQ(conn().scalar(u"select lsh || ' ' || zhdh from sp_lsh where dh = 'YF'"_s).toString(),
            QString::number(kReceipts) + u' ' + expected.last());
}

}  // namespace
}  // namespace sd::document
