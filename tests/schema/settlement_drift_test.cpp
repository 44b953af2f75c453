#include <gmock/gmock.h>

#include <functional>

#include "tests/support/DatabaseTest.h"
#include "tests/support/SettlementDrift.h"

// sp_settlement_drift: the documents whose settled amount is not what the
// vouchers (and the offsets of advances) settle on them.
namespace sd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SettlementDriftTest : public DatabaseTest {
 protected:
  // Settled amounts that the vouchers account for, on both sides.
  void SetUp() override {
    for (const char* table : {"sp_xschb", "sp_xsddb", "sp_cgjhb", "sp_cgddb", "sp_skdb", "sp_skdjlb", "sp_skdjl02b",
                              "sp_fkdb", "sp_fkdjlb", "sp_fkdjl02b", "sp_szb"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    exec("insert into sp_xschb (djbh, ze, yje, sfsh, sfzf) values "
         "('XC1', 1000, 700, 'Y', 'N'), ('XT1', 200, 200, 'Y', 'N'), ('XC2', 100, 50, 'Y', 'N'), "
         "('XC3', 20, 10, 'Y', 'N'), ('XH1', 80, 0, 'Y', 'N')");
    exec("insert into sp_xsddb (djbh, ze, cwyje, sfsh, sfzf) values ('XD1', 800, 300, 'Y', 'N'), "
         "('XD2', 100, 0, 'Y', 'N')");
    exec("insert into sp_cgjhb (djbh, ze, yje, sfsh, sfzf) values "
         "('CJ1', 100, 100, 'Y', 'N'), ('CH1', 30, 30, 'Y', 'N'), ('CT1', 10, 0, 'Y', 'N')");
    exec("insert into sp_cgddb (djbh, ze, cwyje, sfsh, sfzf) values ('CD1', 500, 40, 'Y', 'N')");
    // YS1 audited: 700 on the shipment, the return refunded; YS2 void and
    // YS3 saved count nothing; YS4 an audited advance of XD1, 50 of it
    // offset on XC2; YS5 two lines of 5.004, each settled as 5.00; YS6 a
    // saved advance of XD2.
    exec("insert into sp_skdb (djbh, lx, ze, dddh, sfsh, sfzf) values "
         "('YS1', '应收款', 500, '', 'Y', 'N'), ('YS2', '应收款', 300, '', 'Y', 'Y'), "
         "('YS3', '应收款', 80, '', 'N', 'N'), ('YS4', '预收款', 300, 'XD1', 'Y', 'N'), "
         "('YS5', '应收款', 10.004, '', 'Y', 'N'), ('YS6', '预收款', 100, 'XD2', 'N', 'N')");
    exec("insert into sp_skdjlb (djbh, dh, bckje) values ('YS1', 'XC1', 700), ('YS1', 'XT1', -200), "
         "('YS2', 'XC1', 300), ('YS3', 'XH1', 80), ('YS5', 'XC3', 5.004), ('YS5', 'xc3', 5.004)");
    exec("insert into sp_skdjl02b (djbh, dh, bckje) values ('YS4', 'XC2', 50)");
    // YF1 audited: the receipt, the exchange (money back, as a return);
    // YF2 an audited advance of CD1.
    exec("insert into sp_fkdb (djbh, lx, ze, dddh, sfsh, sfzf) values "
         "('YF1', '应付款', 70, '', 'Y', 'N'), ('YF2', '预付款', 40, 'CD1', 'Y', 'N')");
    exec("insert into sp_fkdjlb (djbh, dh, bckje) values ('YF1', 'CJ1', 100), ('YF1', 'CH1', -30)");
    // What their audits and the offset recorded as settled, at two decimals.
    exec("select sp_settlement_records_fill()");
  }
  static void exec(const char* sql) { conn().exec(QString::fromUtf8(sql)); }
};

TEST_F(SettlementDriftTest, ConsistentSettlementShowsNothing) { EXPECT_THAT(settlementDrift(conn()), IsEmpty()); }

// Each way a settled amount can part from its vouchers is found, and only
// the document it touches.
TEST_F(SettlementDriftTest, FindsEveryKindOfDrift) {
  const struct Case {
    const char* what;
    const char* change;
    std::vector<QString> drift;
  } cases[] = {
      {"a paid amount written by hand", "update sp_xschb set yje = 701 where djbh = 'XC1'", {"XC1 yje 701 700"}},
      {"a paid amount without any voucher", "update sp_xschb set yje = 5 where djbh = 'XH1'", {"XH1 yje 5 0"}},
      {"a return settled the wrong way", "update sp_xschb set yje = -200 where djbh = 'XT1'", {"XT1 yje -200 200"}},
      {"a purchase exchange settled the wrong way", "update sp_cgjhb set yje = -30 where djbh = 'CH1'",
       {"CH1 yje -30 30"}},
      {"a voucher reversed without taking back", "update sp_skdb set sfsh = 'N' where djbh = 'YS1'",
       {"XC1 yje 700 0", "XT1 yje 200 0"}},
      // A voucher audited without settling records nothing of it.
      {"a void voucher brought back", "update sp_skdb set sfzf = 'N' where djbh = 'YS2'", {"YS2 ze 300 0"}},
      {"a saved voucher audited without settling", "update sp_skdb set sfsh = 'Y' where djbh = 'YS3'",
       {"YS3 ze 80 0"}},
      {"a line changed after the audit", "update sp_fkdjlb set bckje = 90 where dh = 'CJ1'", {"YF1 ze 70 70"}},
      {"a record changed after the audit", "update sp_fkdjlb set jsje = 90 where dh = 'CJ1'",
       {"CJ1 yje 100 90", "YF1 ze 70 60"}},
      {"an offset deleted without taking back", "delete from sp_skdjl02b", {"XC2 yje 50 0"}},
      {"amounts rounded before they are added", "update sp_xschb set yje = 10.01 where djbh = 'XC3'",
       {"XC3 yje 10.01 10"}},
      {"an order's deposit written by hand", "update sp_xsddb set cwyje = 0 where djbh = 'XD1'",
       {"XD1 cwyje 0 300"}},
      {"an advance voided without taking back", "update sp_skdb set sfzf = 'Y' where djbh = 'YS4'",
       {"XD1 cwyje 300 0"}},
      {"an advance audited without settling", "update sp_skdb set sfsh = 'Y' where djbh = 'YS6'",
       {"YS6 ze 100 0"}},
      {"a purchase order's deposit changed after the audit", "update sp_fkdb set ze = 45 where djbh = 'YF2'",
       {"YF2 ze 45 40"}},
      {"a purchase order's deposit recorded otherwise", "update sp_fkdb set jsje = 45 where djbh = 'YF2'",
       {"CD1 cwyje 40 45", "YF2 ze 40 45"}},
      // Lines that settle on nothing: named by their line table, no stored amount.
      {"a document deleted under its offset", "delete from sp_xschb where djbh = 'XC2'", {"XC2 sp_skdjl02b 0 50"}},
      {"a document deleted under a voucher's lines", "delete from sp_cgjhb where djbh = 'CJ1'",
       {"CJ1 sp_fkdjlb 0 100"}},
      {"an offset line naming a document of the other side",
       "insert into sp_skdjl02b (djbh, dh, bckje, jsje) values ('YS4', 'CJ1', 7, 7)", {"CJ1 sp_skdjl02b 0 7"}},
      // Vouchers that are not what their audit accepts: named by what is wrong.
      {"a voucher's line on a shipment reversed under it", "update sp_xschb set sfsh = 'N' where djbh = 'XC1'",
       {"XC1 sfsh 0 700"}},
      {"a voucher's line on a void return", "update sp_xschb set sfzf = 'Y' where djbh = 'XT1'", {"XT1 sfsh 0 -200"}},
      {"an offset on a purchase receipt reversed under it",
       "insert into sp_fkdjl02b (djbh, dh, bckje) values ('YF2', 'CT1', 0); update sp_cgjhb set sfsh = 'N' where djbh = 'CT1'",
       {"CT1 sfsh 0 0"}},
      {"an advance with an allocation line", "insert into sp_skdjlb (djbh, dh, bckje) values ('YS4', 'XH1', 0)",
       {"YS4 sp_skdjlb 0 0"}},
      {"a voucher whose total is not its lines", "update sp_fkdb set ze = 71 where djbh = 'YF1'", {"YF1 ze 71 70"}},
      {"a voucher whose total its lines make only before each is rounded",
       "update sp_skdb set ze = 10.008 where djbh = 'YS5'", {"YS5 ze 10.008 10"}},
      {"an advance of an order reversed under it", "update sp_xsddb set sfsh = 'N' where djbh = 'XD1'",
       {"YS4 dddh 300 0"}},
      {"an advance of an order deleted under it", "delete from sp_cgddb where djbh = 'CD1'", {"YF2 dddh 40 0"}},
      {"an order's deposit raised by a voucher that is no advance",
       "update sp_skdb set lx = '应收款' where djbh = 'YS4'; delete from sp_skdjl02b", {"XC2 yje 50 0", "XD1 cwyje 300 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    conn().execScript(QString::fromUtf8(c.change));
    EXPECT_EQ(settlementDrift(conn()), QStringList(c.drift.begin(), c.drift.end()));
  }
}

// The figures recorded when the money was settled are compared, never amounts
// rounded again: the answer is the same whatever the amount decimals are
// now (YS5, audited at two decimals, settled 5.00 twice, which its lines
// would not make at three), and a paid amount off by less than the
// decimals show is found at every setting.
TEST_F(SettlementDriftTest, TheAnswerIsTheSameAtAnyAmountDecimals) {
  const auto setDecimals = [](int decimals) {
    conn().exec(QStringLiteral("insert into sp_szb (gjz, sz) values ('ze', ?) "
                               "on conflict (gjz) do update set sz = excluded.sz"),
                {decimals});
  };
  for (int decimals : {0, 2, 3, 4}) {
    SCOPED_TRACE(decimals);
    setDecimals(decimals);
    EXPECT_THAT(settlementDrift(conn()), IsEmpty());
  }
  exec("update sp_xschb set yje = 700.004 where djbh = 'XC1'");
  for (int decimals : {0, 2, 3, 4}) {
    SCOPED_TRACE(decimals);
    setDecimals(decimals);
    EXPECT_THAT(settlementDrift(conn()), ElementsAre(QStringLiteral("XC1 yje 700.004 700")));
  }
}

}  // namespace
}  // namespace sd::test
