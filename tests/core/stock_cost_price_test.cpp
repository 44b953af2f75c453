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
  conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"));
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', 'G1', '个')"));
  conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 3, 12.345)"));

  EXPECT_EQ(document::stockCostPrice(conn(), QStringLiteral("总仓"), QStringLiteral("G1")),
            QStringLiteral("12.345"));

  messages->expectInformation(QStringLiteral("执行语句时出现错误,无返回值!"));
  EXPECT_EQ(document::stockCostPrice(conn(), QStringLiteral("没有的仓库"), QStringLiteral("G1")),
            QStringLiteral("N"));

  // A failing call shows the database's own text.
  messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("ERROR"));
  conn().exec(QStringLiteral("alter function get_kcdj(citext, citext) rename to get_kcdj_gone"));
  EXPECT_EQ(document::stockCostPrice(conn(), QStringLiteral("总仓"), QStringLiteral("G1")),
            QStringLiteral("N"));
  conn().exec(QStringLiteral("alter function get_kcdj_gone(citext, citext) rename to get_kcdj"));
}

}  // namespace
}  // namespace sd
