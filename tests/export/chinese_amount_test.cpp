/*
 * Checks how an amount of money is spelled out in the capital Chinese numerals of financial
 * papers. Two tables pair amounts with the exact words, without and with a currency name. The
 * remaining checks cover input that has no wording and gives an empty text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/export/ChineseAmount.h"

namespace sd {
namespace {

struct AmountCase {
  double amount;
  const char* words;
};

// The word 零 marks skipped digits. 1680.32 has 0 as its last yuan digit, so 零 stands before the
// jiao, while 6007.14 ends in 7 and goes straight on to 壹角. 10001000 needs no 零 because its lower
// group 1000 is full, but 100001000 has an empty 万 group and gets one. An amount that rounds to
// zero, such as -0.004, loses its 负.
TEST(ChineseAmountTest, FinancialPractice) {
  const AmountCase cases[] = {
      {0, "零元"},
      {0.004, "零元"},
      {-0.004, "零元"},
      {0.01, "壹分"},
      {0.05, "伍分"},
      {0.5, "伍角"},
      {0.15, "壹角伍分"},
      {10, "壹拾元"},
      {10.05, "壹拾元零伍分"},
      {16409.02, "壹万陆仟肆佰零玖元零贰分"},
      {1680.32, "壹仟陆佰捌拾元零叁角贰分"},
      {1005, "壹仟零伍元"},
      {6007.14, "陆仟零柒元壹角肆分"},
      {100000, "壹拾万元"},
      {100000.1, "壹拾万元零壹角"},
      {107000.53, "壹拾万柒仟元零伍角叁分"},
      {1010101.01, "壹佰零壹万零壹佰零壹元零壹分"},
      {10000000, "壹仟万元"},
      {10001000, "壹仟万壹仟元"},
      {10000100, "壹仟万零壹佰元"},
      {100000000, "壹亿元"},
      {100010000, "壹亿零壹万元"},
      {100001000, "壹亿零壹仟元"},
      {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {1000000000000, "壹万亿元"},
      {-12.3, "负壹拾贰元叁角"},
      {-1005, "负壹仟零伍元"},
      // Half a fen rounds away from zero, also where the nearest double lies
      // just below the half.
      {0.005, "壹分"},
      {1.005, "壹元零壹分"},
      {2.675, "贰元陆角捌分"},
      {-2.675, "负贰元陆角捌分"},
      {0.994, "玖角玖分"},
      {0.995, "壹元"},
  };
  for (const AmountCase& c : cases) {
    EXPECT_EQ(exporting::moneyToChineseCapitals(c.amount), QString::fromUtf8(c.words))
        << "amount " << c.amount;
  }
}

// A foreign amount is led by its currency's name; the base currency (no
// name) keeps the plain words.
TEST(ChineseAmountTest, AForeignAmountNamesItsCurrency) {
  const struct {
    double amount;
    const char* currency;
    const char* words;
  } cases[] = {
      {33446660.89, "美元", "美元叁仟叁佰肆拾肆万陆仟陆佰陆拾元零捌角玖分"},
      {10, "欧元", "欧元壹拾元"},
      {0, "美元", "美元零元"},
      {33446660.89, "", "叁仟叁佰肆拾肆万陆仟陆佰陆拾元零捌角玖分"},
      {1005, " ", "壹仟零伍元"},
  };
  // A currency of blanks counts as no name, as the 1005 row shows.
  for (const auto& c : cases) {
    EXPECT_EQ(exporting::moneyToChineseCapitals(c.amount, QString::fromUtf8(c.currency)), QString::fromUtf8(c.words))
        << c.amount << " " << c.currency;
  }
  // Out of range, the currency name must not be left standing alone.
  EXPECT_EQ(exporting::moneyToChineseCapitals(1e16, QStringLiteral("美元")), "");
}

TEST(ChineseAmountTest, OutOfRangeGivesNothing) {
  EXPECT_EQ(exporting::moneyToChineseCapitals(1e16), "");
  EXPECT_EQ(exporting::moneyToChineseCapitals(NAN), "");
  EXPECT_EQ(exporting::moneyToChineseCapitals(INFINITY), "");
}

}  // namespace
}  // namespace sd
