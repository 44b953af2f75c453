/*
 * Checks how a partner's agreed unit and price change the line that a goods pick writes, and how
 * rows that come from a stock list are picked. The tests without a fixture call lineValues and
 * lineKindMode directly and look at what they return. The fixture tests go through pickLine, which
 * works with the test database and writes into the record set that the context names as its
 * target. Tests that price a line first reset the global system settings, because those are shared
 * with other tests.
 */
#include <gtest/gtest.h>

#include "core/data/RecordSet.h"
#include "core/document/LinePick.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"

namespace sd::document {
namespace {

using Kind = PickOutcome::Kind;

// A row holding goods columns, as a partner's goods list or a stock list
// hands it to the line builder.
GoodsValues row(const QVariantMap& extra = {}) {
  // The price columns all differ, so the dj of a line shows which column it was taken from: 3.5
  // can come only from spsj. The goods' own zk of 0.8 differs from the default discount 0.9 for
  // the same reason.
  GoodsValues g{{"spbh", "G1"},     {"spmc", "苹果"}, {"spdwmc", "个"}, {"spflbh", "00000001"},
                {"spflmc", "水果"}, {"spgg", "大"},   {"sptxm", "690"}, {"spcbj", 1.5},
                {"spjj", 2.0},      {"spbj", 3.0},    {"spzdbj", 2.8},  {"sppfj", 2.6},
                {"spsj", 3.5},      {"spzk", 0.8},    {"spbdz", "N"},   {"spty", "N"}};
  // Runs after the defaults so that a key in extra replaces the default one, as {"spbdz", "Y"}
  // does for the goods without discount.
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) g.insert(it.key(), it.value());
  return g;
}

TEST(PartnerTermsTest, AnAgreedPriceTakesThePlaceOfThePriceSourceAndTheDiscount) {
  session::sysSettings() = session::defaultSystemSettings();
  struct Case {
    const char* why;
    PickMode mode;
    PartnerTerms terms;
    QString discountSource;
    QVariantMap extra;
    double dj;
    // An invalid QVariant stands for a line that has no zk at all, which is not the same as a
    // discount of 1.
    QVariant zk;
    // Quantity times price times discount: 2 * 3.5 * 0.9 = 6.3 without an agreed price, 2 * 5 * 1
    // = 10 with one.
    double je;
  };
  // Price source 6 (retail 3.5), quantity 2, default discount 0.9.
  const QList<Case> cases = {
      {"agreed price, discount 1 whatever the source", PickMode::Priced, {"箱", 5}, "2", {}, 5, 1.0, 10},
      {"the discount of the goods does not count either", PickMode::Priced, {"箱", 5}, "3", {}, 5, 1.0, 10},
      {"a negative agreed price is taken as it is", PickMode::Priced, {"箱", -2}, "2", {}, -2, 1.0, -4},
      {"no agreed price: price source and discount rule", PickMode::Priced, {"箱", 0}, "2", {}, 3.5, 0.9, 6.3},
      {"no agreed price, goods without discount", PickMode::Priced, {"箱", 0}, "2", {{"spbdz", "Y"}}, 3.5, 1.0, 7},
      {"stock line: no discount, quantity times price", PickMode::Stock, {"箱", 5}, "2", {}, 5, QVariant(), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PickContext context{.mode = c.mode,
                              .priceSource = "6",
                              .defaultQuantity = "2",
                              .discountSource = c.discountSource,
                              .defaultDiscount = "0.9"};
    const auto v = lineValues(context, row(c.extra), {}, {}, {}, c.terms);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->value("spdwmc").toString(), QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(v->value("dj").toDouble(), c.dj);
    // The key itself is looked for, because value() of a missing key also converts to 0 and would
    // hide the difference.
    EXPECT_EQ(v->contains("zk"), c.zk.isValid());
    if (c.zk.isValid()) {
      EXPECT_DOUBLE_EQ(v->value("zk").toDouble(), c.zk.toDouble());
    }
    EXPECT_DOUBLE_EQ(v->value("je").toDouble(), c.je);
  }
  // An empty trading unit is the line's unit too; without terms the goods' own.
  const PickContext priced{.mode = PickMode::Priced, .defaultQuantity = "1"};
  EXPECT_EQ(lineValues(priced, row(), {}, {}, {}, PartnerTerms{})->value("spdwmc").toString(), QString());
  EXPECT_EQ(lineValues(priced, row())->value("spdwmc").toString(), QStringLiteral("个"));
  // An empty default quantity writes no line, agreed price or not.
  const PickContext noQuantity{.mode = PickMode::Priced, .defaultQuantity = ""};
  EXPECT_FALSE(lineValues(noQuantity, row(), {}, {}, {}, PartnerTerms{"箱", 5}).has_value());
}

TEST(PartnerTermsTest, LineKindsName) {
  EXPECT_EQ(lineKindMode(1), PickMode::Priced);
  EXPECT_EQ(lineKindMode(2), PickMode::Stock);
  EXPECT_EQ(lineKindMode(4), PickMode::Stocktake);
  // Numbers between and around the known kinds, zero and a negative one included, give no mode, so
  // a caller has to test the result before dereferencing it.
  for (int other : {0, 3, 5, 99, -1}) EXPECT_FALSE(lineKindMode(other).has_value()) << other;
}

// Picks of rows that are not goods rows into a line set.
class RowPickTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    // Stock rows go first because they carry the codes of the warehouses and goods that are
    // deleted after them.
    for (const char* sql : {"delete from sp_spkcb", "delete from sp_ckb", "delete from sp_spb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    conn().exec("insert into sp_ckb (ckbh, ckmc) values ('C1', '总仓'), ('C2', '分仓')");
    conn().exec("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个')");
    // ckmc is a field here so that a value wrongly copied from a picked list row would have a
    // place to land and be noticed.
    lines.setFields({{"spbh", data::FieldKind::Text},
                     {"spdwmc", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real},
                     {"dj", data::FieldKind::Real},
                     {"zk", data::FieldKind::Real},
                     {"je", data::FieldKind::Real},
                     {"kcsl", data::FieldKind::Real},
                     {"pdsl", data::FieldKind::Real},
                     {"ckmc", data::FieldKind::Text}});
  }
  data::RecordSet lines;
};

TEST_F(RowPickTest, AnAgreedPriceNeedsNoStockCostPrice) {
  // Price source 8 for a warehouse that does not exist: the lookup fails...
  PickContext context{.mode = PickMode::Stock,
                      .priceSource = "8",
                      .defaultQuantity = "1",
                      .target = &lines,
                      .warehouseName = "没有的仓库"};
  // A price of 0 counts as no agreed price, so source 8 is consulted and its failure ends the pick
  // before a row is added.
  const PickOutcome failed = pickLine(context, row(), conn(), PartnerTerms{"箱", 0});
  EXPECT_EQ(failed.kind, Kind::Failed);
  EXPECT_EQ(failed.message, QStringLiteral("执行语句时出现错误,无返回值!"));
  EXPECT_EQ(lines.rowCount(), 0);
  // ...but is not asked where the partner's price stands.
  EXPECT_EQ(pickLine(context, row(), conn(), PartnerTerms{"箱", 4.5}).kind, Kind::Written);
  ASSERT_EQ(lines.rowCount(), 1);
  EXPECT_EQ(lines.value(0, "dj").toDouble(), 4.5);
  EXPECT_EQ(lines.value(0, "spdwmc").toString(), QStringLiteral("箱"));
}

TEST_F(RowPickTest, StocktakeLinesFromStockRowsCountTheStocktakesWarehouse) {
  // The warehouses differ in both quantity and cost price, so 7 and 2 on the line can come only
  // from C1, while 30 or 9 would give away the picked row's warehouse.
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('C1', 'G1', 7, 2), ('C2', 'G1', 30, 9)");
  // The row picked is the stock row of the other warehouse.
  const GoodsValues stockRow = row({{"ckmc", "分仓"}, {"sumkcsl", 30.0}});
  PickContext stocktake{.mode = *lineKindMode(4), .priceSource = "8", .target = &lines, .stocktakeWarehouseCode = "C1"};
  EXPECT_EQ(pickLine(stocktake, stockRow, conn()).kind, Kind::Written);
  ASSERT_EQ(lines.rowCount(), 1);
  EXPECT_EQ(lines.value(0, "kcsl").toDouble(), 7.0);
  EXPECT_EQ(lines.value(0, "pdsl").toDouble(), 7.0);
  EXPECT_EQ(lines.value(0, "dj").toDouble(), 2.0);
  // The list's own columns are not line values.
  EXPECT_TRUE(lines.value(0, "ckmc").isNull());
  // The same goods from another stock row: already counted.
  const PickOutcome again = pickLine(stocktake, row({{"ckmc", "总仓"}}), conn());
  // The goods code decides: another warehouse name in the picked row does not make it a new line.
  // Refused is a kind of its own, apart from the Failed of a lookup error.
  EXPECT_EQ(again.kind, Kind::Refused);
  EXPECT_EQ(again.message, QStringLiteral("网格中已经存在商品编号G1的信息了!"));
  EXPECT_EQ(lines.rowCount(), 1);
}

}  // namespace
}  // namespace sd::document
