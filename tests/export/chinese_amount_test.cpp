#include <gtest/gtest.h>

#include <cmath>

#include "core/export/ChineseAmount.h"

namespace sd {
namespace {

struct AmountCase {
  double amount;
  const char* words;
};

TEST(ChineseAmountTest, FinancialPractice) {
  const AmountCase cases[] = {
      {0, "零元整"},
      {0.004, "零元整"},
      {-0.004, "零元整"},
      {0.01, "壹分"},
      {0.05, "伍分"},
      {0.5, "伍角整"},
      {0.15, "壹角伍分"},
      {10, "壹拾元整"},
      {10.05, "壹拾元零伍分"},
      {16409.02, "壹万陆仟肆佰零玖元零贰分"},
      {1680.32, "壹仟陆佰捌拾元零叁角贰分"},
      {1005, "壹仟零伍元整"},
      {6007.14, "陆仟零柒元壹角肆分"},
      {100000, "壹拾万元整"},
      {100000.1, "壹拾万元零壹角整"},
      {107000.53, "壹拾万柒仟元零伍角叁分"},
      {1010101.01, "壹佰零壹万零壹佰零壹元零壹分"},
      {10000000, "壹仟万元整"},
      {10001000, "壹仟万壹仟元整"},
      {10000100, "壹仟万零壹佰元整"},
      {100000000, "壹亿元整"},
      {100010000, "壹亿零壹万元整"},
      {100001000, "壹亿零壹仟元整"},
      {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {1000000000000, "壹万亿元整"},
      {-12.3, "负壹拾贰元叁角整"},
      {-1005, "负壹仟零伍元整"},
      // Half a fen rounds away from zero, also where the nearest double lies
      // just below the half.
      {0.005, "壹分"},
      {1.005, "壹元零壹分"},
      {2.675, "贰元陆角捌分"},
      {-2.675, "负贰元陆角捌分"},
      {0.994, "玖角玖分"},
      {0.995, "壹元整"},
  };
  for (const AmountCase& c : cases) {
    EXPECT_EQ(exporting::moneyToChineseCapitals(c.amount), QString::fromUtf8(c.words))
        << "amount " << c.amount;
  }
}

TEST(ChineseAmountTest, OutOfRangeGivesNothing) {
  EXPECT_EQ(exporting::moneyToChineseCapitals(1e16), "");
  EXPECT_EQ(exporting::moneyToChineseCapitals(NAN), "");
  EXPECT_EQ(exporting::moneyToChineseCapitals(INFINITY), "");
}

}  // namespace
}  // namespace sd
