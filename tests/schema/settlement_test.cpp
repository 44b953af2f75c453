#include <gmock/gmock.h>

#include <limits>

#include "core/db/DbError.h"
#include "tests/support/DatabaseTest.h"

// sp_doc_settle_all: the server function through which vouchers, offsets and
// a document taking its own voucher back raise or take back what a document
// has been paid, one amount at a time or many at once.
namespace sd::test {
namespace {

using ::testing::HasSubstr;

class SettlementTest : public DatabaseTest {
 protected:
  void SetUp() override {
    for (const char* table : {"sp_xschb", "sp_xsddb", "sp_cgjhb", "sp_szb"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    // Shipments, a return (its total stored positive) and an order.
    conn().exec(QStringLiteral(
        "insert into sp_xschb (djbh, ze, yje, sfcw) values ('XC1', 1000, 300, 'N'), ('XC2', -100, 0, 'N'), "
        "('XC3', 100.04, 0, 'N'), ('XT1', 200, 0, 'N')"));
    conn().exec(QStringLiteral("insert into sp_xsddb (djbh, ze, cwyje) values ('XD1', 800, 0)"));
    conn().exec(QStringLiteral("insert into sp_cgjhb (djbh, ze, yje, sfcw) values ('CT1', 50, 10, 'N')"));
  }

  static void settle(const QString& djbh, double amount) {
    conn().exec(QStringLiteral("select sp_doc_settle_all(array[?::text], array[?::float8])"), {djbh, amount});
  }
  static QString paid(const QString& table, const QString& djbh, const QString& column = QStringLiteral("yje")) {
    return conn()
        .scalar(QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                    QStringLiteral(" where djbh = ?"),
                {djbh})
        .toString();
  }
};

// Amounts are counted as the voucher counts them: a return's refund is
// negative on the voucher and raises the return's paid amount.
TEST_F(SettlementTest, RaisesThePaidAmountInTheDocumentsSenseAndFollowsTheSettledRule) {
  struct Case {
    const char* what;
    const char* table;
    const char* djbh;
    QList<double> amounts;  // settled one after the other
    const char* decimals;   // the system parameter ze; null: no row
    const char* yje;
    const char* sfcw;
  };
  const Case cases[] = {
      {"the open amount settles a shipment", "sp_xschb", "XC1", {700}, nullptr, "1000", "Y"},
      {"part of it leaves it open", "sp_xschb", "XC1", {500}, nullptr, "800", "N"},
      {"more than open settles it too", "sp_xschb", "XC1", {800}, nullptr, "1100", "Y"},
      {"taken back, as before", "sp_xschb", "XC1", {700, -700}, nullptr, "300", "N"},
      {"a return's refund is negative on the voucher", "sp_xschb", "XT1", {-200}, nullptr, "200", "Y"},
      {"part of a refund", "sp_xschb", "XT1", {-50}, nullptr, "50", "N"},
      {"a purchase return takes the same sign", "sp_cgjhb", "CT1", {-40}, nullptr, "50", "Y"},
      {"a negative total is settled at or below it", "sp_xschb", "XC2", {-100}, nullptr, "-100", "Y"},
      {"a negative total, not yet", "sp_xschb", "XC2", {-60}, nullptr, "-60", "N"},
      {"two decimals: 100 of 100.04 is open", "sp_xschb", "XC3", {100}, nullptr, "100", "N"},
      {"one decimal: 100 of 100.04 is settled", "sp_xschb", "XC3", {100}, "1", "100", "Y"},
      {"the amount rounded half away from zero", "sp_xschb", "XC3", {100.035}, nullptr, "100.04", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.decimals) {
      conn().exec(QStringLiteral("insert into sp_szb (gjz, sz) values ('ze', ?)"), {QString::fromLatin1(c.decimals)});
    }
    for (double amount : c.amounts) settle(QString::fromLatin1(c.djbh), amount);
    const QString table = QString::fromLatin1(c.table);
    EXPECT_EQ(paid(table, QString::fromLatin1(c.djbh)), QString::fromLatin1(c.yje));
    EXPECT_EQ(paid(table, QString::fromLatin1(c.djbh), QStringLiteral("sfcw")), QString::fromLatin1(c.sfcw));
  }
}

TEST_F(SettlementTest, AnAdvanceRaisesTheOrdersDepositAndTakingItBackLowersIt) {
  settle(QStringLiteral("XD1"), 300);
  EXPECT_EQ(paid(QStringLiteral("sp_xsddb"), QStringLiteral("XD1"), QStringLiteral("cwyje")), QStringLiteral("300"));
  settle(QStringLiteral("xd1"), -300);
  EXPECT_EQ(paid(QStringLiteral("sp_xsddb"), QStringLiteral("XD1"), QStringLiteral("cwyje")), QStringLiteral("0"));
}

TEST_F(SettlementTest, RefusesADocumentThatIsNotThereOrOfAKindNoVoucherSettles) {
  const struct Case {
    const char* djbh;
    const char* error;
  } cases[] = {
      {"XC9", "单据XC9已经不存在了!"},
      {"KR1", "单据KR1不是可以结算的单据!"},  // other receipts: no voucher settles them
      {"ZZ1", "单据ZZ1不是可以结算的单据!"},
      {"", "单据不是可以结算的单据!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.djbh);
    QString error;
    try {
      settle(QString::fromLatin1(c.djbh), 10);
    } catch (const db::DbError& e) {
      error = e.text();
    }
    EXPECT_THAT(error.toStdString(), HasSubstr(c.error));
  }
  EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XC1")), QStringLiteral("300"));
}

// Many amounts at once settle as each would alone, each rounded first; a
// number of no settled kind or of no document changes nothing.
TEST_F(SettlementTest, ManyAmountsAtOnceSettleAsEachAlone) {
  const auto settleAll = [](const QStringList& numbers, const QList<double>& amounts) {
    QString error;
    try {
      conn().exec(QStringLiteral("select sp_doc_settle_all(string_to_array(?, ','), string_to_array(?, ',')::float8[])"),
                  {numbers.join(QLatin1Char(',')),
                   [&amounts] {
                     QStringList t;
                     for (double a : amounts) t << QString::number(a, 'g', 17);
                     return t.join(QLatin1Char(','));
                   }()});
    } catch (const db::DbError& e) {
      error = e.text();
    }
    return error;
  };
  EXPECT_EQ(settleAll({QStringLiteral("XC1"), QStringLiteral("xt1"), QStringLiteral("XC1"), QStringLiteral("CT1"),
                       QStringLiteral("XD1")},
                      {300.004, -50, 100.004, -40, 200}),
            QString());
  EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XC1")), QStringLiteral("700"));
  EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XC1"), QStringLiteral("sfcw")), QStringLiteral("N"));
  EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XT1")), QStringLiteral("50"));
  EXPECT_EQ(paid(QStringLiteral("sp_cgjhb"), QStringLiteral("CT1")), QStringLiteral("50"));
  EXPECT_EQ(paid(QStringLiteral("sp_cgjhb"), QStringLiteral("CT1"), QStringLiteral("sfcw")), QStringLiteral("Y"));
  EXPECT_EQ(paid(QStringLiteral("sp_xsddb"), QStringLiteral("XD1"), QStringLiteral("cwyje")), QStringLiteral("200"));

  EXPECT_THAT(settleAll({QStringLiteral("XC1"), QStringLiteral("KR1")}, {10, 10}).toStdString(),
              HasSubstr("单据KR1不是可以结算的单据!"));
  EXPECT_THAT(settleAll({QStringLiteral("XC1"), QStringLiteral("XC9")}, {10, 10}).toStdString(),
              HasSubstr("单据XC9已经不存在了!"));
  // An amount no paid amount can hold is refused by its document's number,
  // not by the column's check.
  for (double amount : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300}) {
    SCOPED_TRACE(amount);
    EXPECT_THAT(settleAll({QStringLiteral("XC1"), QStringLiteral("XT1")}, {10, amount}).toStdString(),
                HasSubstr("单据XT1的结算金额不是数字,不能结算!"));
  }
  EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XC1")), QStringLiteral("700"));
}

// Every kind a voucher settles names columns its header has, and a voucher
// kind: a slip in the catalogue shows here, not at the first payment.
// A fixed figure is stored as it was fixed: handed over with more decimals
// than the setting keeps, it is rounded as the setting rounds it (never
// stored unrounded); a figure recorded at a finer setting and taken back
// after the setting became coarser is taken back exactly.
TEST_F(SettlementTest, AFixedFigureIsStoredAtTheDecimalsItWasFixedAt) {
  const struct Case {
    const char* what;
    int decimals;          // the setting when the figures are settled
    const char* amounts;   // settled one call after the other
    const char* fixedAt;   // the decimals they were fixed at; null: the setting's
    const char* yje;
    const char* sfcw;
  } cases[] = {
      {"unrounded at 2", 2, "123456789.4567", nullptr, "123457089.46", "Y"},
      {"unrounded at 0", 0, "699.5", nullptr, "1000", "Y"},
      {"a 4-decimal record taken back at 2", 2, "123456789.4567,-123456789.4567", "4", "300", "N"},
      {"a 4-decimal record taken back at 0 as the records are", 0, "-0.4567", "9", "299.5433", "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('ze', '金额', ?)"), {c.decimals});
    for (const QString& amount : QString::fromLatin1(c.amounts).split(u',')) {
      conn().exec(QStringLiteral("select sp_doc_settle_fixed(array['XC1'], array[?::float8], ?::integer)"),
                  {amount, c.fixedAt ? QVariant(QString::fromLatin1(c.fixedAt)) : QVariant(QMetaType(QMetaType::Int))});
    }
    EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XC1")).toStdString(), c.yje);
    EXPECT_EQ(paid(QStringLiteral("sp_xschb"), QStringLiteral("XC1"), QStringLiteral("sfcw")).toStdString(), c.sfcw);
  }
}

TEST_F(SettlementTest, EveryKindAVoucherSettlesNamesItsColumnsAndAVoucherKind) {
  const db::Rows wrong = conn().query(QStringLiteral(
      "select k.djh from sp_doc_kinds k left join sp_doc_kinds v on v.djh = k.voucher_djh "
      "where k.voucher_djh is not null and (v.family is distinct from 'voucher' "
      "or k.money_sign not in (-1, 1) or not coalesce(sp_has_column(k.header_table, k.paid_column), false) "
      "or (k.settled_column is not null and not sp_has_column(k.header_table, k.settled_column)) "
      "or (k.advance and k.settled_column is not null)) order by k.djh"));
  QStringList kinds;
  for (const db::Row& row : wrong) kinds << row.value(0).toString();
  EXPECT_TRUE(kinds.isEmpty()) << kinds.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_doc_kinds where voucher_djh is not null")).toInt(), 8);
}

}  // namespace
}  // namespace sd::test
