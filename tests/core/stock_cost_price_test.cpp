/*
 * Asks the database for the cost price of a goods item by warehouse name and checks both halves of
 * the answer: a price text with an empty message, or "N" with a message that says why.
 */
#include "core/document/StockCostPrice.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd {
namespace {

class StockCostPriceTest : public test::DatabaseTest {
 protected:
  test::ScriptedMessagesScope messages;
};

TEST_F(StockCostPriceTest, PriceOrNWithTheMessage) {
  // The stock row below is keyed by warehouse code 01, while the calls pass the name 总仓, so the
  // answer depends on this row linking the two.
  conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"));
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', 'G1', '个')"));
  conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 3, 12.345)"));

  const auto price = [](const char* warehouse) {
    return document::stockCostPrice(conn(), QString::fromUtf8(warehouse), QStringLiteral("G1"));
  };
  EXPECT_EQ(price("总仓").price, QStringLiteral("12.345"));
  EXPECT_TRUE(price("总仓").message.isEmpty());

  const document::CostPriceAnswer missing = price("没有的仓库");
  EXPECT_EQ(missing.price, QStringLiteral("N"));
  EXPECT_EQ(missing.message, QStringLiteral("执行语句时出现错误,无返回值!"));

  // A failing call gives its cause in Chinese, not the server's text.
  conn().exec(QStringLiteral("alter function get_kcdj(citext, citext) rename to get_kcdj_gone"));
  // With the function renamed away, PostgreSQL answers 42883, its code for an undefined function.
  const document::CostPriceAnswer failed = price("总仓");
  EXPECT_EQ(failed.price, QStringLiteral("N"));
  EXPECT_EQ(failed.message, QStringLiteral("数据库拒绝了这个操作(错误代码 42883)"));
  conn().exec(QStringLiteral("alter function get_kcdj_gone(citext, citext) rename to get_kcdj"));
}

}  // namespace
}  // namespace sd
