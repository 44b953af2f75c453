// One rounding of amounts on the client and the server: half away from zero
// on the decimal value, each operand rounded before adding, to the amount
// decimals. The client's allocation lines and voucher total, and the
// server's settlement, over one table.

#include <gmock/gmock.h>

#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class AmountRoundingTest : public VoucherFixture {};

TEST_F(AmountRoundingTest, ClientAndServerRoundAmountsAlike) {
  const struct {
    QList<double> operands;
    double expected;
  } cases[] = {
      {{12.345}, 12.35},
      {{10.456}, 10.46},
      {{2.675}, 2.68},           // the nearest double lies just below the half
      {{10.004, 5.004}, 15.0},   // 10.00 + 5.00, not 15.008 rounded
  };
  const QStringList shipments = {u"XC1"_s, u"XH1"_s};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    conn().exec(u"delete from sp_skdb"_s);
    conn().exec(u"delete from sp_skdjlb"_s);

    // The client: each amount typed on an allocation line, the voucher's total.
    auto form = newVoucher(receiptVouchers(), u"应收款"_s);
    data::LineSet& lines = form->lines();
    for (qsizetype i = 0; i < c.operands.size(); ++i) {
      addByNumber(*form, shipments.at(i));
      lines.setData(lines.index(static_cast<int>(i), lines.fieldIndex(u"bckje"_s)), c.operands.at(i));
      ASSERT_TRUE(form->lineEditor()->postLine());
    }
    ASSERT_TRUE(form->saveDocument());
    EXPECT_EQ(conn().scalar(u"select ze from sp_skdb"_s).toDouble(), c.expected);

    // The server: the same amounts settled one after the other.
    conn().exec(u"update sp_xschb set yje = 0 where djbh = 'XC1'"_s);
    for (double amount : c.operands) conn().exec(u"select sp_doc_settle_all(array['XC1'], array[?::float8])"_s, {amount});
    EXPECT_EQ(conn().scalar(u"select yje from sp_xschb where djbh = 'XC1'"_s).toDouble(), c.expected);
  }
}

}  // namespace
}  // namespace sd::finance::test
