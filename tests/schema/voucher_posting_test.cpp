#include <gmock/gmock.h>

#include <functional>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SecondClient.h"
#include "tests/support/SettlementDrift.h"

// The generated posting functions of the receipt and payment vouchers: what
// their audit, reverse audit and void settle on the documents they name.
namespace sd::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class VoucherPostingTest : public DatabaseTest {
 protected:
  void SetUp() override {
    for (const char* table : {"sp_xschb", "sp_xsddb", "sp_cgjhb", "sp_skdb", "sp_skdjlb", "sp_fkdb", "sp_fkdjlb"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    // Customer C1's shipment (300 of 1000 paid) and return, customer C2's
    // shipment, an unaudited and a void shipment of C1, C1's order, and a
    // purchase receipt and return of supplier S1.
    conn().exec(QStringLiteral(
        "insert into sp_xschb (djbh, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
        "('XC1', 'C1', 1000, 300, 'N', 'Y', 'N'), ('XT1', 'C1', 200, 0, 'N', 'Y', 'N'), "
        "('XC2', 'C2', 500, 0, 'N', 'Y', 'N'), ('XC3', 'C1', 500, 0, 'N', 'N', 'N'), "
        "('XC4', 'C1', 500, 0, 'N', 'Y', 'Y')"));
    conn().exec(QStringLiteral(
        "insert into sp_xsddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) values ('XD1', 'C1', 800, 100, 'Y', 'N')"));
    conn().exec(QStringLiteral(
        "insert into sp_cgjhb (djbh, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
        "('CJ1', 'S1', 100, 0, 'N', 'Y', 'N'), ('CT1', 'S1', 30, 0, 'N', 'Y', 'N')"));
    // What was paid on the shipment and the order so far: an audited
    // receipt and an audited advance.
    voucher(QStringLiteral("sp_skdb"), QStringLiteral("YS0"), QStringLiteral("C1"), 300, {}, "Y");
    line(QStringLiteral("sp_skdjlb"), QStringLiteral("YS0"), QStringLiteral("XC1"), 300);
    voucher(QStringLiteral("sp_skdb"), QStringLiteral("YS9"), QStringLiteral("C1"), 100, QStringLiteral("XD1"), "Y", "N",
            QStringLiteral("预收款"));
    // A receivable receipt of C1 settling 700 on the shipment and refunding
    // the return: 500.
    voucher(QStringLiteral("sp_skdb"), QStringLiteral("YS1"), QStringLiteral("C1"), 500);
    line(QStringLiteral("sp_skdjlb"), QStringLiteral("YS1"), QStringLiteral("XC1"), 700);
    line(QStringLiteral("sp_skdjlb"), QStringLiteral("YS1"), QStringLiteral("XT1"), -200);
    // What the audited ones recorded as settled.
    conn().exec(QStringLiteral("select sp_settlement_records_fill()"));
  }

  // Every test leaves each document settled by exactly its vouchers.
  void TearDown() override { EXPECT_THAT(settlementDrift(conn()), IsEmpty()); }

  // A voucher; an advance (预收款) when `lx` says so.
  static void voucher(const QString& table, const QString& djbh, const QString& partner, double ze,
                      const QString& dddh = {}, const char* sfsh = "N", const char* sfzf = "N",
                      const QString& lx = {}) {
    conn().exec(QStringLiteral("insert into ") + table +
                    QStringLiteral(" (djbh, wldwbh, ze, dddh, sfsh, sfzf, lx) values (?, ?, ?, ?, ?, ?, ?)"),
                {djbh, partner, ze, dddh, QString::fromLatin1(sfsh), QString::fromLatin1(sfzf), lx});
  }
  static void line(const QString& table, const QString& djbh, const QString& dh, double bckje) {
    conn().exec(QStringLiteral("insert into ") + table + QStringLiteral(" (djbh, dh, bckje) values (?, ?, ?)"),
                {djbh, dh, bckje});
  }

  // The posting function's code, or the text of the error it raised, in a
  // transaction of its own that is committed only when it went through.
  static QString post(const QString& function, const QString& djbh) {
    db::Transaction tx(conn());
    try {
      const int code = conn().scalar(QStringLiteral("select ") + function + QStringLiteral("(?)"), {djbh}).toInt();
      if (code == 0) tx.commit();
      return QString::number(code);
    } catch (const db::DbError& e) {
      return e.text();
    }
  }

  // "yje sfcw" of a trade document, "cwyje" of an order, "sfsh sfzf" of a voucher.
  static QString shown(const QString& sql, const QString& djbh) {
    const db::Rows rows = conn().query(sql, {djbh});
    if (rows.isEmpty()) return QStringLiteral("none");
    QStringList parts;
    for (int i = 0; i < rows.first().count(); ++i) parts << rows.first().value(i).toString();
    return parts.join(QLatin1Char(' '));
  }
  static QString sale(const char* djbh) {
    return shown(QStringLiteral("select yje, sfcw from sp_xschb where djbh = ?"), QString::fromLatin1(djbh));
  }
  static QString purchase(const char* djbh) {
    return shown(QStringLiteral("select yje, sfcw from sp_cgjhb where djbh = ?"), QString::fromLatin1(djbh));
  }
  static QString deposit() { return shown(QStringLiteral("select cwyje from sp_xsddb where djbh = ?"), QStringLiteral("XD1")); }
  static QString state(const QString& table, const char* djbh) {
    return shown(QStringLiteral("select sfsh, sfzf from ") + table + QStringLiteral(" where djbh = ?"),
                 QString::fromLatin1(djbh));
  }
};

TEST_F(VoucherPostingTest, AuditSettlesEachLineAndReverseAuditAndVoidTakeItBack) {
  const QString skd = QStringLiteral("sp_skdb");
  ASSERT_EQ(post(QStringLiteral("skd_sh"), QStringLiteral("YS1")), "0");
  EXPECT_EQ(state(skd, "YS1"), "Y N");
  EXPECT_EQ(sale("XC1"), "1000 Y");
  EXPECT_EQ(sale("XT1"), "200 Y");

  ASSERT_EQ(post(QStringLiteral("skd_fs"), QStringLiteral("YS1")), "0");
  EXPECT_EQ(state(skd, "YS1"), "N N");
  EXPECT_EQ(sale("XC1"), "300 N");
  EXPECT_EQ(sale("XT1"), "0 N");

  ASSERT_EQ(post(QStringLiteral("skd_sh"), QStringLiteral("ys1")), "0");
  ASSERT_EQ(post(QStringLiteral("skd_zf"), QStringLiteral("YS1")), "0");
  EXPECT_EQ(state(skd, "YS1"), "Y Y");
  EXPECT_EQ(sale("XC1"), "300 N");
  EXPECT_EQ(sale("XT1"), "0 N");
}

TEST_F(VoucherPostingTest, APaymentSettlesReceiptsAndTakesReturnsTheOtherWay) {
  voucher(QStringLiteral("sp_fkdb"), QStringLiteral("YF1"), QStringLiteral("S1"), 70);
  line(QStringLiteral("sp_fkdjlb"), QStringLiteral("YF1"), QStringLiteral("CJ1"), 100);
  line(QStringLiteral("sp_fkdjlb"), QStringLiteral("YF1"), QStringLiteral("CT1"), -30);
  ASSERT_EQ(post(QStringLiteral("fkd_sh"), QStringLiteral("YF1")), "0");
  EXPECT_EQ(purchase("CJ1"), "100 Y");
  EXPECT_EQ(purchase("CT1"), "30 Y");
  ASSERT_EQ(post(QStringLiteral("fkd_zf"), QStringLiteral("YF1")), "0");
  EXPECT_EQ(purchase("CJ1"), "0 N");
  EXPECT_EQ(purchase("CT1"), "0 N");
}

TEST_F(VoucherPostingTest, AnAdvanceSettlesItsTotalOnTheOrderItNames) {
  const struct Case {
    const char* what;
    const char* dddh;
    const char* audited;  // the order's deposit after the audit
    const char* answer;   // of the audit: its code, or the refusal
  } cases[] = {
      {"the order it names", "XD1", "400", "0"},
      {"an order that is gone", "XD9", "100", "销售订单中没有这个销售订单号!"},
      {"a number of a kind it does not settle in advance", "XC1", "100", "销售订单中没有这个销售订单号!"},
      {"no order", "", "100", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    voucher(QStringLiteral("sp_skdb"), QStringLiteral("YS2"), QStringLiteral("C1"), 300,
            QString::fromLatin1(c.dddh), "N", "N", QStringLiteral("预收款"));
    const QString answer = post(QStringLiteral("skd_sh"), QStringLiteral("YS2"));
    EXPECT_THAT(answer.toStdString(), HasSubstr(c.answer));
    EXPECT_EQ(deposit(), c.audited);
    if (answer != QStringLiteral("0")) continue;
    EXPECT_EQ(sale("XC1"), "300 N");
    ASSERT_EQ(post(QStringLiteral("skd_fs"), QStringLiteral("YS2")), "0");
    EXPECT_EQ(deposit(), "100");
  }
}

TEST_F(VoucherPostingTest, RefusesALineItCannotSettleAndAVoucherNotInTheRightState) {
  struct Case {
    const char* what;
    std::function<void()> make;  // changes the voucher YS1 of SetUp
    const char* function;
    const char* answer;  // the code, or a part of the error
    const char* voucherState;
  };
  const auto addLine = [](const char* dh) {
    return [dh] { line(QStringLiteral("sp_skdjlb"), QStringLiteral("YS1"), QString::fromLatin1(dh), 10); };
  };
  const auto setVoucher = [](const char* sfsh, const char* sfzf) {
    return [sfsh, sfzf] {
      conn().exec(QStringLiteral("update sp_skdb set sfsh = ?, sfzf = ? where djbh = 'YS1'"),
                  {QString::fromLatin1(sfsh), QString::fromLatin1(sfzf)});
    };
  };
  const Case cases[] = {
      {"another customer's shipment", addLine("XC2"), "skd_sh", "单据XC2不是属于此往来单位的,不能审核!", "N N"},
      {"a purchase receipt", addLine("CJ1"), "skd_sh", "单据CJ1不是收款单结算的单据,不能审核!", "N N"},
      {"an order, settled only in advance", addLine("XD1"), "skd_sh", "单据XD1不是收款单结算的单据", "N N"},
      {"a shipment that is not there", addLine("XC9"), "skd_sh", "单据XC9已经不存在了,不能审核!", "N N"},
      {"an unaudited shipment", addLine("XC3"), "skd_sh", "单据XC3没有审核或者已经作废,不能审核!", "N N"},
      {"a void shipment", addLine("XC4"), "skd_sh", "单据XC4没有审核或者已经作废", "N N"},
      {"audited already", setVoucher("Y", "N"), "skd_sh", "2", "Y N"},
      {"reverse audit of a saved voucher", [] {}, "skd_fs", "3", "N N"},
      {"void of a saved voucher", [] {}, "skd_zf", "3", "N N"},
      {"reverse audit of a void voucher", setVoucher("Y", "Y"), "skd_fs", "4", "Y Y"},
      {"void of a void voucher", setVoucher("Y", "Y"), "skd_zf", "4", "Y Y"},
      {"a payment function on a receipt", [] {}, "fkd_sh", "1", "N N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.make();
    EXPECT_THAT(post(QString::fromLatin1(c.function), QStringLiteral("YS1")).toStdString(), HasSubstr(c.answer));
    EXPECT_EQ(state(QStringLiteral("sp_skdb"), "YS1"), c.voucherState);
    EXPECT_EQ(sale("XC1"), "300 N");
    EXPECT_EQ(sale("XT1"), "0 N");
  }
  // Without a partner on the voucher any customer's shipment is settled.
  SetUp();
  conn().exec(QStringLiteral("update sp_skdb set wldwbh = '', ze = 510 where djbh = 'YS1'"));
  addLine("XC2")();
  ASSERT_EQ(post(QStringLiteral("skd_sh"), QStringLiteral("YS1")), "0");
  EXPECT_EQ(sale("XC2"), "10 N");
}

// A voucher comes after the documents it settles in the lock order (a
// document's reverse audit locks the voucher its audit wrote after itself):
// its audit takes the return, then the shipment, and only then its own
// header.
TEST_F(VoucherPostingTest, TheDocumentsAreLockedBeforeTheVoucherTheReturnBeforeTheShipment) {
  db::Transaction tx(conn());
  conn().query(QStringLiteral("select 1 from sp_xschb where djbh = 'XC1' for update"));
  SecondClient<int> audit(QStringLiteral("voucher"), conn().params(), [](const db::Connection& c, int& code) {
    code = c.scalar(QStringLiteral("select skd_sh('YS1')")).toInt();
    return code == 0;
  });
  ASSERT_TRUE(audit.waitUntilBlocked(conn()));
  // Waiting for the shipment it holds the return and not yet the voucher.
  EXPECT_THROW(conn().query(QStringLiteral("select 1 from sp_xschb where djbh = 'XT1' for update nowait")),
               db::DbError);
  tx.rollback();
  ASSERT_EQ(audit.result(), 0);
  EXPECT_EQ(sale("XC1"), "1000 Y");

  // Its reverse audit waits for the shipment without holding the voucher.
  db::Transaction tx2(conn());
  conn().query(QStringLiteral("select 1 from sp_xschb where djbh = 'XC1' for update"));
  SecondClient<int> again(QStringLiteral("voucher2"), conn().params(), [](const db::Connection& c, int& code) {
    code = c.scalar(QStringLiteral("select skd_fs('YS1')")).toInt();
    return code == 0;
  });
  ASSERT_TRUE(again.waitUntilBlocked(conn()));
  EXPECT_EQ(conn().query(QStringLiteral("select 1 from sp_skdb where djbh = 'YS1' for update nowait")).size(), 1);
  tx2.rollback();
  EXPECT_EQ(again.result(), 0);
  EXPECT_EQ(sale("XC1"), "300 N");
}

}  // namespace
}  // namespace sd::test
