#include <gmock/gmock.h>

#include <QToolButton>

#include "core/db/Transaction.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/StoredDocument.h"
#include "core/ui/ListCommand.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "purchase/OrderDocument.h"
#include "purchase/RequisitionDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecondClient.h"
#include "tests/support/SettlementDrift.h"
#include "tests/support/StockInvariants.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase::test {
namespace {

using document::DocumentOperation;
using document::PostingResult;
using Op = DocumentOperation;

const QString kRequisition = u"CS2612010001"_s;
const QString kOrder = u"CD2612020001"_s;
const QString kFirst = u"CJ2612030001"_s;
const QString kSecond = u"CJ2612040001"_s;


// A requisition, an order copied from it and two receipts copied from the
// order, each line in another unit than its source line (a box holds 12):
//   requisition  A 24 个, B 2 箱
//   order        a 2 箱 of A, b 24 个 of B
//   receipts     first  1 箱 of a, 12 个 of b; second 12 个 of a, 1 箱 of b
class OrderPostingTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '螺丝', '个')"_s);
    conn().exec(u"insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)"_s);
  }

  void SetUp() override {
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* table :
         {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves", "sp_cgjhjlb", "sp_cgjhb", "sp_cgddjlb",
          "sp_cgddb", "sp_cgsqjlb", "sp_cgsqb", "sp_fkdb", "sp_fkdjlb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(u"insert into sp_cgsqb (djbh, kdrq, wldwbh) values (?, '2026-12-01', 'S1')"_s, {kRequisition});
    const QVariant a = insertLine(u"sp_cgsqjlb"_s, kRequisition, u"个"_s, 24);
    const QVariant b = insertLine(u"sp_cgsqjlb"_s, kRequisition, u"箱"_s, 2);
    conn().exec(
        u"insert into sp_cgddb (djbh, kdrq, wldwbh, wldwmc, ze, cxyje, zffs, zhmc) "
        "values (?, '2026-12-02', 'S1', '供应商一', 480, 100, '现金', '基本户')"_s,
        {kOrder});
    const QVariant oa = insertLine(u"sp_cgddjlb"_s, kOrder, u"箱"_s, 2, kRequisition, a);
    const QVariant ob = insertLine(u"sp_cgddjlb"_s, kOrder, u"个"_s, 24, kRequisition, b);
    for (const QString& receipt : {kFirst, kSecond}) {
      conn().exec(
          u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh) values (?, '2026-12-03', '01', '总仓', 'S1')"_s,
          {receipt});
    }
    insertLine(u"sp_cgjhjlb"_s, kFirst, u"箱"_s, 1, kOrder, oa);
    insertLine(u"sp_cgjhjlb"_s, kFirst, u"个"_s, 12, kOrder, ob);
    insertLine(u"sp_cgjhjlb"_s, kSecond, u"个"_s, 12, kOrder, oa);
    insertLine(u"sp_cgjhjlb"_s, kSecond, u"箱"_s, 1, kOrder, ob);
  }

  void TearDown() override {
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
    EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
  }

  static QVariant insertLine(const QString& table, const QString& djbh, const QString& unit, double sl,
                             const QString& yddh = {}, const QVariant& ydid = {}) {
    if (yddh.isEmpty()) {
      conn().exec(u"insert into "_s + table + u" (djbh, spbh, spdwmc, sl, dj, je) values (?, 'G1', ?, ?, 1, ?)"_s,
                  {djbh, unit, sl, sl});
    } else {
      conn().exec(u"insert into "_s + table +
                      u" (djbh, spbh, spdwmc, sl, dj, je, yddh, ydid) values (?, 'G1', ?, ?, 1, ?, ?, ?)"_s,
                  {djbh, unit, sl, sl, yddh, ydid});
    }
    return conn().scalar(u"select max(id) from "_s + table);
  }

  static const document::DocumentKind& kindOf(const QString& djbh) { return *document::kindOfNumber(djbh); }

  static PostingResult post(const QString& djbh, Op op) {
    if (djbh != kOrder) return document::postDocument(conn(), kindOf(djbh), op, djbh);
    return document::postDocument(
        conn(), kindOf(djbh), op, djbh,
        document::autoVoucherHook(purchaseOrders().voucher, document::readVoucherRule(conn(), u"cgddgl_cw"_s),
                                  u"保存到付款单中时出现错误!"_s));
  }

  // "ddsl of A, ddsl of B, sfone | jhsl of a, jhsl of b, sfone".
  static QString executed() {
    const auto side = [](const QString& lines, const QString& header, const QString& column, const QString& djbh) {
      QStringList parts;
      for (const db::Row& r :
           conn().query(u"select "_s + column + u" from "_s + lines + u" where djbh = ? order by id"_s, {djbh})) {
        parts << QString::number(r.value(0).toDouble());
      }
      parts << conn().scalar(u"select sfone from "_s + header + u" where djbh = ?"_s, {djbh}).toString();
      return parts.join(u", "_s);
    };
    return side(u"sp_cgsqjlb"_s, u"sp_cgsqb"_s, u"ddsl"_s, kRequisition) + u" | "_s +
           side(u"sp_cgddjlb"_s, u"sp_cgddb"_s, u"jhsl"_s, kOrder);
  }

  static QVariant order(const QString& column) {
    return conn().scalar(u"select "_s + column + u" from sp_cgddb where djbh = ?"_s, {kOrder});
  }
  static int vouchers() { return conn().scalar(u"select count(*) from sp_fkdb"_s).toInt(); }
  static void setRule(const char* row) {
    conn().exec(u"delete from sp_kdszb"_s);
    if (!row) return;
    const QString r = QString::fromLatin1(row);
    conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgddgl_cw', '付款', ?, ?)"_s, {r.left(1), r.mid(1)});
  }
};

TEST_F(OrderPostingTest, TheChainRaisesAndLowersExecutedQuantitiesAndCompletion) {
  const QString drawnUnaudit = u"此单据已经被后续单据引用了,不能进行反审操作!"_s;
  const QString drawnVoid = u"此单据已经被后续单据引用了,不能作废!"_s;
  const struct Step {
    const QString& djbh;
    Op op;
    const char* executed;  // after the step
    QString refusal;       // empty: goes through
  } steps[] = {
      {kRequisition, Op::Audit, "0, 0, N | 0, 0, N", {}},
      {kOrder, Op::Audit, "24, 2, Y | 0, 0, N", {}},
      {kOrder, Op::Audit, "24, 2, Y | 0, 0, N", u"此单据已经审核过了,不能再审核了!"_s},
      // The requisition only stamps: the order drawing on it holds it in nothing.
      {kRequisition, Op::Unaudit, "24, 2, Y | 0, 0, N", {}},
      {kRequisition, Op::Audit, "24, 2, Y | 0, 0, N", {}},
      {kFirst, Op::Audit, "24, 2, Y | 1, 12, N", {}},
      {kOrder, Op::Unaudit, "24, 2, Y | 1, 12, N", drawnUnaudit},
      {kOrder, Op::Void, "24, 2, Y | 1, 12, N", drawnVoid},
      {kSecond, Op::Audit, "24, 2, Y | 2, 24, Y", {}},
      {kSecond, Op::Unaudit, "24, 2, Y | 1, 12, N", {}},
      {kSecond, Op::Audit, "24, 2, Y | 2, 24, Y", {}},
      {kFirst, Op::Void, "24, 2, Y | 1, 12, N", {}},
      {kFirst, Op::Unaudit, "24, 2, Y | 1, 12, N", u"此单据已经作废,不能进行反审操作!"_s},
      {kSecond, Op::Void, "24, 2, Y | 0, 0, N", {}},
      {kOrder, Op::Unaudit, "0, 0, N | 0, 0, N", {}},
      {kOrder, Op::Audit, "24, 2, Y | 0, 0, N", {}},
      {kOrder, Op::Void, "0, 0, N | 0, 0, N", {}},
      {kRequisition, Op::Unaudit, "0, 0, N | 0, 0, N", {}},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    const PostingResult r = post(s.djbh, s.op);
    EXPECT_EQ(r.message.toStdString(), s.refusal.toStdString());
    EXPECT_EQ(executed().toStdString(), s.executed);
  }
  // Every receipt was taken back; the order itself moved no stock.
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_spkclslsb where djbh = ?"_s, {kOrder}).toInt(), 0);
  EXPECT_EQ(conn().scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb"_s).toDouble(), 0);
}

// The requisition has no procedures of its own: the kernel's function of
// the kind locks it, checks its state on the server, whoever asks, and
// decides on the row as it stands once locked. An order drawing on it holds
// it in nothing: it is reversed, voided, changed and deleted while the
// order keeps its source link and its executed quantities stay.
TEST_F(OrderPostingTest, ARequisitionAnOrderDrewOnIsReversedVoidedAndDeletedAndTheOrderKeepsItsLink) {
  ASSERT_TRUE(post(kRequisition, Op::Audit).ok());
  ASSERT_TRUE(post(kOrder, Op::Audit).ok());
  const QString drawn = executed();
  EXPECT_EQ(drawn, u"24, 2, Y | 0, 0, N"_s);
  const auto stamps = [] {
    return conn().scalar(u"select sfsh || sfzf from sp_cgsqb where djbh = ?"_s, {kRequisition}).toString();
  };

  EXPECT_EQ(post(kRequisition, Op::Unaudit).message, QString());
  EXPECT_EQ(stamps(), u"NN"_s);
  EXPECT_EQ(executed(), drawn);
  ASSERT_TRUE(post(kRequisition, Op::Audit).ok());
  EXPECT_EQ(post(kRequisition, Op::Void).message, QString());
  EXPECT_EQ(stamps(), u"YY"_s);
  EXPECT_EQ(executed(), drawn);

  // Unaudited again (as a reverse audit before the void would have left it),
  // it is deleted; the order's reverse audit then lowers nothing that is
  // gone, and its audit names the source line it no longer finds.
  conn().exec(u"update sp_cgsqb set sfsh = 'N', sfzf = 'N' where djbh = ?"_s, {kRequisition});
  EXPECT_EQ(document::deleteDocument(conn(), purchaseRequisitions(), kRequisition), QString());
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_cgsqjlb where djbh = ?"_s, {kRequisition}).toInt(), 0);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_cgddjlb where yddh = ?"_s, {kRequisition}).toInt(), 2);
  ASSERT_TRUE(post(kOrder, Op::Unaudit).ok());
  EXPECT_EQ(order(u"sfsh"_s).toString(), u"N"_s);
  EXPECT_EQ(post(kOrder, Op::Audit).message.toStdString(),
            "商品编号为G1的商品(螺丝)的源单" + kRequisition.toStdString() + "中没有对应的商品行,不能审核!");
}

// The order's reverse audit is under way in one client; another client's
// reverse audit of the requisition waits for it and then goes through.
TEST_F(OrderPostingTest, ARequisitionsReverseAuditWaitsForTheOrdersPostingUnderWay) {
  ASSERT_TRUE(post(kRequisition, Op::Audit).ok());
  ASSERT_TRUE(post(kOrder, Op::Audit).ok());
  db::Transaction tx(conn());
  const document::PostingStamp stamp{u"0007"_s, u"王五"_s, conn().serverTime()};
  // The order's own advance voucher goes with it, as the order list's hook takes it.
  ASSERT_TRUE(document::runPosting(conn(), kindOf(kOrder), Op::Unaudit, kOrder, stamp,
                                   document::autoVoucherHook(purchaseOrders().voucher,
                                                             document::readVoucherRule(conn(), u"cgddgl_cw"_s),
                                                             u"保存到付款单中时出现错误!"_s))
                  .ok());
  sd::test::SecondClient<int> other(u"second"_s, conn().params(), [](const db::Connection& c, int& code) {
    code = c.scalar(u"select sp_doc_post_cgsq(?, 'fs')"_s, {kRequisition}).toInt();
    return code == 0;
  });
  ASSERT_TRUE(other.waitUntilBlocked(conn()));
  tx.commit();
  EXPECT_EQ(other.result(), document::posting_code::kOk);
  EXPECT_EQ(conn().scalar(u"select sfsh from sp_cgsqb where djbh = ?"_s, {kRequisition}).toString(), u"N"_s);
  EXPECT_EQ(executed(), u"0, 0, N | 0, 0, N"_s);
}

TEST_F(OrderPostingTest, TheAdvanceVoucherFollowsTheRuleAndGoesByItsStoredState) {
  const struct Case {
    const char* name;
    const char* ruleAtAudit;  // cgddgl_cw as bt and sz; null: no row
    double cxyje;
    const char* voucherSfsh;  // as written; null: none written
    double cwyjeAfterAudit;
    const char* meanwhile;  // what the voucher list did to it meanwhile
    const char* ruleAtRemoval;
    Op op;
    int vouchersLeft;
    double cwyjeAfterRemoval;
  } cases[] = {
      {"audited", nullptr, 100, "Y", 100, nullptr, nullptr, Op::Unaudit, 0, 0},
      {"audited, void", "Y1", 100, "Y", 100, nullptr, "Y1", Op::Void, 0, 0},
      {"unaudited", "Y2", 100, "N", 0, nullptr, "Y2", Op::Unaudit, 0, 0},
      {"off", "N1", 100, nullptr, 0, nullptr, "N1", Op::Unaudit, 0, 0},
      {"nothing paid", nullptr, 0.001, nullptr, 0, nullptr, nullptr, Op::Void, 0, 0},
      // The voucher's stored state decides, not the rule of the day.
      {"unaudited, audited since", "Y2", 100, "N", 0, "audit", "Y2", Op::Unaudit, 0, 0},
      {"audited, voided since", nullptr, 100, "Y", 100, "void", nullptr, Op::Unaudit, 1, 0},
      {"audited, rule unaudited now", nullptr, 100, "Y", 100, nullptr, "Y2", Op::Void, 0, 0},
      {"unaudited, rule audited now", "Y2", 100, "N", 0, nullptr, "Y1", Op::Unaudit, 0, 0},
      {"audited, rule off now", nullptr, 100, "Y", 100, nullptr, "N1", Op::Unaudit, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(post(kRequisition, Op::Audit).ok());
    conn().exec(u"update sp_cgddb set cxyje = ?"_s, {c.cxyje});
    setRule(c.ruleAtAudit);
    ASSERT_EQ(post(kOrder, Op::Audit).message.toStdString(), "");
    ASSERT_EQ(vouchers(), c.voucherSfsh ? 1 : 0);
    EXPECT_EQ(order(u"cwyje"_s).toDouble(), c.cwyjeAfterAudit);
    const QString cwdh = order(u"cwdh"_s).toString();
    if (c.voucherSfsh) {
      const auto v = conn().queryOne(
          u"select djbh, sfsh, coalesce(shrbh, ''), lx, ze, dddh, yddh, djlx, wldwbh, zffs from sp_fkdb"_s);
      EXPECT_EQ(v->value(0).toString(), cwdh);
      EXPECT_TRUE(cwdh.startsWith(u"YF"_s));
      EXPECT_EQ(v->value(1).toString(), QString::fromLatin1(c.voucherSfsh));
      EXPECT_EQ(v->value(2).toString(), v->value(1).toString() == u"Y"_s ? u"0007"_s : QString());
      EXPECT_EQ(v->value(3).toString(), u"预付款"_s);
      EXPECT_EQ(v->value(4).toDouble(), c.cxyje);
      EXPECT_EQ(v->value(5).toString(), kOrder);
      EXPECT_EQ(v->value(6).toString(), kOrder);
      EXPECT_EQ(v->value(7).toString(), u"自动生成"_s);
      EXPECT_EQ(v->value(8).toString(), u"S1"_s);
      EXPECT_EQ(v->value(9).toString(), u"现金"_s);
    } else {
      EXPECT_TRUE(cwdh.isEmpty());
    }
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_fkdjlb"_s).toInt(), 0);

    // The voucher list audits or voids a voucher and counts it into or out of
    // the order named by its dddh.
    if (c.meanwhile) {
      const bool audit = QByteArray(c.meanwhile) == "audit";
      ASSERT_EQ(conn().scalar(audit ? u"select fkd_sh(?)"_s : u"select fkd_zf(?)"_s, {cwdh}).toInt(), 0);
    }
    setRule(c.ruleAtRemoval);
    ASSERT_EQ(post(kOrder, c.op).message.toStdString(), "");
    EXPECT_EQ(vouchers(), c.vouchersLeft);
    EXPECT_TRUE(order(u"cwdh"_s).toString().isEmpty());
    EXPECT_EQ(order(u"cwyje"_s).toDouble(), c.cwyjeAfterRemoval);
  }
}

// The order list's buttons as the operator presses them: the audit asks
// only its own question (no stock, no negative lines), and a reverse audit
// or void of an order whose audit wrote an advance voucher asks a second
// question naming the voucher, worded by whether it was written audited.
TEST_F(OrderPostingTest, TheListsButtonsAskTheOrdersQuestionsAndNameItsVoucher) {
  const QString audit = u"审核过后,单据将不能修改与删除,真的要审核吗?"_s;
  const QString unaudit = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s;
  const QString voiding = u"作废过后,单据将不能反审与删除,真的要作废吗?"_s;
  const struct {
    const char* name;
    const char* rule;
    ui::ListCommand command;
    const char* voucherQuestion;  // %1 the voucher's number; empty: none
  } cases[] = {
      {"written audited, reverse audit", nullptr, ui::ListCommand::Unaudit,
       "由于此单据自动生成了已审核的付款单%1,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"written audited, void", "Y1", ui::ListCommand::Void,
       "由于此单据自动生成了已审核的付款单%1,作废将会自动删除掉此付款单,真的要作废吗?"},
      {"written unaudited, reverse audit", "Y2", ui::ListCommand::Unaudit,
       "由于此单据自动生成了未审核的付款单%1,如果此付款单未审核,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"written unaudited, void", "Y2", ui::ListCommand::Void,
       "由于此单据自动生成了未审核的付款单%1,如果此付款单未审核,作废将会自动删除掉此付款单,真的要作废吗?"},
      {"none written", "N1", ui::ListCommand::Void, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    conn().exec(u"update sp_cgddb set cxyje = 123456789.25, ze = 987654321.5"_s);
    ASSERT_TRUE(post(kRequisition, Op::Audit).ok());
    setRule(c.rule);
    sd::test::ScriptedMessagesScope messages;
    document::DocumentListWindow list(purchaseOrders());
    ASSERT_TRUE(list.isReady());
    list.headerRows().setCurrentRow(list.headerRows().findRow(u"djbh"_s, kOrder));
    messages->expectQuestion(audit, ui::Answer::Yes);
    list.button(ui::ListCommand::Audit)->click();
    const QString cwdh = order(u"cwdh"_s).toString();
    EXPECT_EQ(cwdh.isEmpty(), !*c.voucherQuestion);
    EXPECT_EQ(order(u"sfsh"_s).toString(), u"Y"_s);

    messages->expectQuestion(c.command == ui::ListCommand::Void ? voiding : unaudit, ui::Answer::Yes);
    if (*c.voucherQuestion) {
      messages->expectQuestion(QString::fromUtf8(c.voucherQuestion).arg(cwdh), ui::Answer::Yes);
    }
    list.button(c.command)->click();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(order(u"sfsh"_s).toString() + order(u"sfzf"_s).toString(),
              c.command == ui::ListCommand::Void ? u"YY"_s : u"NN"_s);
    EXPECT_TRUE(order(u"cwdh"_s).toString().isEmpty());
    EXPECT_EQ(vouchers(), 0);
    EXPECT_DOUBLE_EQ(order(u"cwyje"_s).toDouble(), 0);
  }
}

}  // namespace
}  // namespace sd::purchase::test
