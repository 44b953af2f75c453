/*
 * Checks how picked goods become the lines of a document. lineValues computes the fields of one
 * line from a PickContext and the goods' values, and returns nothing when a number it needs cannot
 * be read. pickLine fills the target record set, or reports that it refused, failed or needs a
 * choice of barcodes; labelLines then writes a line for each chosen barcode. The tests of
 * lineValues set the number formats first, because amounts are computed from rounded quantities
 * and prices. The tests of pickLine work on a real record set and on emptied barcode and stock
 * tables.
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

// Builds the goods G1, whose prices all differ, so that the expected dj shows which price field
// was read. Entries of extra override these values or add fields such as zd0001. The invalid
// QVariant in spzk stands for goods without a discount of their own.
GoodsValues goods(const QVariantMap& extra = {}) {
  GoodsValues g{{"spbh", "G1"},     {"spmc", "苹果"},     {"spdwmc", "个"}, {"spflbh", "00000001"},
                {"spflmc", "水果"}, {"spgg", "大"},       {"sptxm", "690"}, {"spcbj", 1.5},
                {"spjj", 2.125},    {"spbj", 3.0},        {"spzdbj", 2.8},  {"sppfj", 2.6},
                {"spsj", 3.5},      {"spzk", QVariant()}, {"spbdz", "N"},   {"spty", "N"}};
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) g.insert(it.key(), it.value());
  return g;
}

class LineValuesTest : public ::testing::Test {
 protected:
  // The settings are shared through the session, so each test resets them before it sets the
  // formats. Quantities round to whole numbers, prices and amounts to at most two decimals.
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().qtyFormat = QStringLiteral("0");
    session::sysSettings().priceFormat = QStringLiteral("0.##");
    session::sysSettings().amountFormat = QStringLiteral("0.##");
  }
};

TEST_F(LineValuesTest, PricesDiscountsAndAmountsFollowTheirSources) {
  struct Case {
    const char* why;
    PickMode mode;
    QString priceSource;
    QString discountSource;
    QString quantity;
    QVariantMap goodsExtra;
    QString header;  // the caller's header discount box
    QString defaultDiscount;
    QVariant dj;
    QVariant zk;
    double je;
  };
  // Price source 1 reads spcbj (1.5), 2 reads spjj (2.125), 3 reads spbj (3.0) and 6 reads spsj
  // (3.5). The amount is price x (discount x quantity), so the default discount case gives 3 x
  // (0.9 x 3) = 8.1. The stock line has no zk and ignores the header's 0.5: 3.5 x 2 = 7.
  const QList<Case> cases = {
      // q = round(1.5) = 2, p = round(2.125) = 2.13: je 4.26; sl and dj keep what was written.
      {"purchase price, rounding ties away from zero",
       PickMode::Priced,
       "2",
       "1",
       "1.5",
       {},
       "",
       "0.9",
       2.125,
       1.0,
       4.26},
      {"cost price", PickMode::Priced, "1", "1", "1", {}, "", "0.9", 1.5, 1.0, 1.5},
      {"retail price on a stock line", PickMode::Stock, "6", "3", "2", {}, "0.5", "0.9", 3.5, QVariant(), 7.0},
      {"price source 7 is 0", PickMode::Priced, "7", "1", "5", {}, "", "0.9", 0.0, 1.0, 0.0},
      {"an unknown price source writes no price", PickMode::Priced, "9", "1", "5", {}, "", "0.9", QVariant(), 1.0, 0.0},
      {"the default discount", PickMode::Priced, "3", "2", "3", {}, "", "0.9", 3.0, 0.9, 8.1},
      {"goods without discount ignore every source",
       PickMode::Priced,
       "3",
       "2",
       "3",
       {{"spbdz", "Y"}},
       "0.5",
       "0.9",
       3.0,
       1.0,
       9.0},
      {"source 3: the goods' own discount first",
       PickMode::Priced,
       "3",
       "3",
       "1",
       {{"spzk", 0.8}},
       "0.9",
       "0.9",
       3.0,
       0.8,
       2.4},
      {"source 3: then the header box", PickMode::Priced, "3", "3", "1", {}, "0.9", "0.9", 3.0, 0.9, 2.7},
      {"source 3: then 1", PickMode::Priced, "3", "3", "1", {}, "", "0.9", 3.0, 1.0, 3.0},
      {"source 4: the header box first", PickMode::Priced, "3", "4", "1", {{"spzk", 0.8}}, "0.9", "0.9", 3.0, 0.9, 2.7},
      {"source 4: then the goods' own", PickMode::Priced, "3", "4", "1", {{"spzk", 0.8}}, "", "0.9", 3.0, 0.8, 2.4},
      // 9.99 x (0.85 x 3) = 25.4745, written 25.47
      {"discounted amount", PickMode::PricedReplace, "3", "2", "3", {{"spbj", 9.99}}, "", "0.85", 9.99, 0.85, 25.47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PickContext context{.mode = c.mode,
                        .priceSource = c.priceSource,
                        .defaultQuantity = c.quantity,
                        .discountSource = c.discountSource,
                        .defaultDiscount = c.defaultDiscount};
    // The context takes the header discount as a callback instead of a value. The closure owns a
    // copy of the text.
    context.headerDiscount = [h = c.header] { return h; };
    const auto v = lineValues(context, goods(c.goodsExtra));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->value("sl").toDouble(), c.quantity.toDouble());
    // An invalid dj in the table only asks that the line has no valid price, whereas an invalid zk
    // asks that the field is absent altogether.
    EXPECT_EQ(v->value("dj").isValid(), c.dj.isValid());
    if (c.dj.isValid()) {
      EXPECT_DOUBLE_EQ(v->value("dj").toDouble(), c.dj.toDouble());
    }
    EXPECT_EQ(v->contains("zk"), c.zk.isValid());
    if (c.zk.isValid()) {
      EXPECT_DOUBLE_EQ(v->value("zk").toDouble(), c.zk.toDouble());
    }
    EXPECT_DOUBLE_EQ(v->value("je").toDouble(), c.je);
    // The code must stay text, since a detour through a number would turn 00000001 into 1.
    EXPECT_EQ(v->value("spflbh").toString(), QStringLiteral("00000001"));
  }
}

TEST_F(LineValuesTest, FormatsOfTheOtherLinesAndValuesThatAreNoNumbers) {
  // A typed barcode replaces the goods barcode on priced and stock lines only.
  PickContext priced{.mode = PickMode::Priced, .barcode = QStringLiteral("999")};
  EXPECT_EQ(lineValues(priced, goods())->value("sptxm").toString(), QStringLiteral("999"));
  PickContext structure{.mode = PickMode::Structure, .barcode = QStringLiteral("999")};
  const auto s = lineValues(structure, goods());
  EXPECT_EQ(s->value("sptxm").toString(), QStringLiteral("690"));
  // This context sets no default quantity, and the line then starts at 0.
  EXPECT_EQ(s->value("sl").toDouble(), 0.0);
  EXPECT_FALSE(s->contains("spflbh"));
  EXPECT_FALSE(s->contains("dj"));

  // Label lines: the chosen barcode, the default quantity, no discount or amount.
  PickContext labels{
      .mode = PickMode::Labels, .priceSource = QStringLiteral("6"), .defaultQuantity = QStringLiteral("2")};
  // The optional arguments are, in order, the cost price of a stock line as text, the book values
  // and the barcode chosen for a label.
  const auto l = lineValues(labels, goods(), {}, {}, QStringLiteral("EXTRA1"));
  EXPECT_EQ(l->value("sptxm").toString(), QStringLiteral("EXTRA1"));
  EXPECT_EQ(l->value("sl").toDouble(), 2.0);
  EXPECT_EQ(l->value("dj").toDouble(), 3.5);
  EXPECT_FALSE(l->contains("je"));
  EXPECT_FALSE(l->contains("zk"));

  // Stocktake: book values, counted = book, amounts at the line's price
  // (opening amount at the opening price); price source 8 takes the book price.
  PickContext stocktake{.mode = PickMode::Stocktake, .priceSource = QStringLiteral("8")};
  // The prices 1.255 and 2.005 lie halfway between two cents, but as doubles both are slightly too
  // small. Rounding the raw binary value would give 1.25 and 2.00, and so amounts of 5 and 20
  // instead of 5.04 and 20.1.
  const BookValues book{.kcsl = 10, .qcsl = 4, .qcdj = 1.255, .rksl = 8, .cksl = 2, .kcdj = 2.005};
  const auto t = lineValues(stocktake, goods(), {}, book);
  // The price itself stays unrounded; only the amounts use 2.01.
  EXPECT_DOUBLE_EQ(t->value("dj").toDouble(), 2.005);
  EXPECT_DOUBLE_EQ(t->value("pdsl").toDouble(), 10);
  EXPECT_DOUBLE_EQ(t->value("kcje").toDouble(), 20.1);  // 2.01 x 10
  EXPECT_DOUBLE_EQ(t->value("pdje").toDouble(), 20.1);
  EXPECT_DOUBLE_EQ(t->value("qcje").toDouble(), 5.04);  // 1.26 x 4
  EXPECT_DOUBLE_EQ(t->value("rkje").toDouble(), 16.08);
  EXPECT_DOUBLE_EQ(t->value("ckje").toDouble(), 4.02);
  EXPECT_EQ(t->value("bz").toString(), QString());
  // Without a book row everything is 0.
  const auto empty = lineValues(stocktake, goods());
  for (const char* f : {"kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj", "pdsl", "sysl", "kcje", "pdje", "syje", "dj"}) {
    EXPECT_EQ(empty->value(f).toDouble(), 0.0) << f;
  }

  // A default quantity, a header discount or a stock cost price that is no
  // number writes no line.
  PickContext badQuantity{.mode = PickMode::Priced, .defaultQuantity = QStringLiteral("abc")};
  EXPECT_FALSE(lineValues(badQuantity, goods()).has_value());
  PickContext badHeader{.mode = PickMode::Priced, .discountSource = QStringLiteral("4")};
  badHeader.headerDiscount = [] { return QStringLiteral("九折"); };
  EXPECT_FALSE(lineValues(badHeader, goods()).has_value());
  PickContext costPrice{.mode = PickMode::Stock, .priceSource = QStringLiteral("8")};
  // On a stock line, source 8 takes the price from the third argument, so an unreadable text there
  // stops the line even though the goods are complete.
  EXPECT_FALSE(lineValues(costPrice, goods(), QStringLiteral("N")).has_value());
  EXPECT_DOUBLE_EQ(lineValues(costPrice, goods(), QStringLiteral("4.5"))->value("dj").toDouble(), 4.5);
}

// Picks into a line set standing for a document's lines.
class PickLineTest : public test::DatabaseTest {
 protected:
  // Extra barcodes left in sp_sp_txmb would make a label pick ask instead of write, and rows left
  // in sp_spkcb would give a stocktake other book values.
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    conn().exec("delete from sp_sp_txmb");
    conn().exec("delete from sp_spkcb");
    // The set lacks some of the fields that lineValues produces, such as spflbh, and a pick must
    // still succeed.
    lines.setFields({{"id", data::FieldKind::Integer},
                     {"spbh", data::FieldKind::Text},
                     {"spmc", data::FieldKind::Text},
                     {"sptxm", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real},
                     {"dj", data::FieldKind::Real},
                     {"zk", data::FieldKind::Real},
                     {"je", data::FieldKind::Real},
                     {"kcsl", data::FieldKind::Real},
                     {"bz", data::FieldKind::Text},
                     {"zd0001", data::FieldKind::Text}});
    // Registers zd0001 as a custom goods column, whose value the first test expects on the line.
    session::customGoodsColumns() = {{.zdbh = "zd0001", .zdmc = "产地", .zdjzbxs = "N"}};
  }
  // The column list belongs to the session and outlives the fixture, so an entry left here would
  // reach later tests.
  void TearDown() override { session::customGoodsColumns().clear(); }
  data::RecordSet lines;
};

TEST_F(PickLineTest, AppendsReplacesAndRefuses) {
  PickContext priced{.mode = PickMode::Priced, .defaultQuantity = "1", .target = &lines};
  EXPECT_EQ(pickLine(priced, goods({{"zd0001", "山东"}}), conn()).kind, Kind::Written);
  EXPECT_EQ(pickLine(priced, goods(), conn()).kind, Kind::Written);  // the same goods twice: two lines
  ASSERT_EQ(lines.rowCount(), 2);
  EXPECT_EQ(lines.value(0, "zd0001").toString(), QStringLiteral("山东"));
  // A written line becomes the current one. The replaces below depend on this, as they work on row
  // 1.
  EXPECT_EQ(lines.currentRow(), 1);

  // Stopped goods are refused.
  const PickOutcome stopped = pickLine(priced, goods({{"spty", "Y"}}), conn());
  EXPECT_EQ(stopped.kind, Kind::Refused);
  EXPECT_EQ(stopped.message, kGoodsStopped);
  EXPECT_EQ(lines.rowCount(), 2);

  // A replace empties the current line first, unless the caller is editing it.
  lines.setValue(1, "bz", "旧备注");
  PickContext replace{.mode = PickMode::PricedReplace, .defaultQuantity = "3", .target = &lines};
  EXPECT_EQ(pickLine(replace, goods({{"spbh", "G2"}}), conn()).kind, Kind::Written);
  EXPECT_EQ(lines.rowCount(), 2);
  EXPECT_EQ(lines.value(1, "spbh").toString(), QStringLiteral("G2"));
  EXPECT_TRUE(lines.value(1, "bz").isNull());
  lines.setValue(1, "bz", "正在编辑");
  replace.targetEditing = true;
  pickLine(replace, goods({{"spbh", "G3"}}), conn());
  EXPECT_EQ(lines.value(1, "bz").toString(), QStringLiteral("正在编辑"));

  // A replace on no lines appends one.
  data::RecordSet none;
  none.setFields({{"spbh", data::FieldKind::Text}});
  PickContext replaceNone{.mode = PickMode::StockReplace, .defaultQuantity = "1", .target = &none};
  EXPECT_EQ(pickLine(replaceNone, goods(), conn()).kind, Kind::Written);
  EXPECT_EQ(none.rowCount(), 1);

  // A header discount that is no number writes nothing.
  PickContext badHeader{.mode = PickMode::Priced, .discountSource = "4", .target = &lines};
  badHeader.headerDiscount = [] { return QStringLiteral("x"); };
  const PickOutcome failed = pickLine(badHeader, goods(), conn());
  EXPECT_EQ(failed.kind, Kind::Failed);
  EXPECT_EQ(failed.message, kPickFailed);
  // Still two lines: a failed pick leaves no empty or half-filled line behind.
  EXPECT_EQ(lines.rowCount(), 2);
}

TEST_F(PickLineTest, StocktakesReadTheBookAndRefuseGoodsTheyHave) {
  // Only G1 in warehouse C1 has a book row. Price source 8 then takes its kcdj, so dj becomes 2.
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('C1', 'G1', 7, 2)");
  PickContext stocktake{
      .mode = PickMode::Stocktake, .priceSource = "8", .target = &lines, .stocktakeWarehouseCode = "C1"};
  EXPECT_EQ(pickLine(stocktake, goods(), conn()).kind, Kind::Written);
  EXPECT_EQ(lines.value(0, "kcsl").toDouble(), 7.0);
  EXPECT_EQ(lines.value(0, "dj").toDouble(), 2.0);
  // Besides testing goods without a book row, this pick moves the current line to row 1, which
  // gives the later check for row 0 its meaning.
  pickLine(stocktake, goods({{"spbh", "G2"}}), conn());
  EXPECT_EQ(lines.value(1, "kcsl").toDouble(), 0.0);  // no book row in the warehouse
  // The same goods again (in other letters): refused, its line becomes current.
  const PickOutcome again = pickLine(stocktake, goods({{"spbh", "g1"}}), conn());
  EXPECT_EQ(again.kind, Kind::Refused);
  // The message quotes the code as it was picked, g1, and not as the line holds it, G1.
  EXPECT_EQ(again.message, QStringLiteral("网格中已经存在商品编号g1的信息了!"));
  EXPECT_EQ(lines.currentRow(), 0);
  EXPECT_EQ(lines.rowCount(), 2);
  // A stocktake replace makes no such test.
  stocktake.mode = PickMode::StocktakeReplace;
  // The refusal has made row 0 current, so G1 is written over G1 here, which an appending
  // stocktake pick would refuse.
  EXPECT_EQ(pickLine(stocktake, goods({{"spbh", "G1"}}), conn()).kind, Kind::Written);
}

TEST_F(PickLineTest, LabelsWithExtraBarcodesAskForThemFirst) {
  PickContext labels{.mode = PickMode::Labels, .priceSource = "6", .defaultQuantity = "2", .target = &lines};
  EXPECT_EQ(pickLine(labels, goods(), conn()).kind, Kind::Written);  // no extra barcodes: one label at once
  ASSERT_EQ(lines.rowCount(), 1);
  EXPECT_EQ(lines.value(0, "sptxm").toString(), QStringLiteral("690"));

  // Inserted as B2 before B1, to show that the extra barcodes are offered in sorted order, after
  // the goods' own one.
  conn().exec("insert into sp_sp_txmb (spbh, sptxm) values ('G1', 'B2'), ('G1', 'B1')");
  const PickOutcome ask = pickLine(labels, goods(), conn());
  EXPECT_EQ(ask.kind, Kind::NeedsBarcodes);
  EXPECT_EQ(ask.barcodes, (QStringList{"690", "B1", "B2"}));
  // Goods without a barcode of their own offer just the extra ones, with no empty entry in front.
  EXPECT_EQ(pickLine(labels, goods({{"sptxm", ""}}), conn()).barcodes, (QStringList{"B1", "B2"}));
  // This is the caller's step after NeedsBarcodes. The lines follow the order of the choice, not
  // of the offer, and each gets the full default quantity.
  labelLines(labels, goods(), {"B2", "690"});
  // One line from the first pick and two from the choice: the two picks that asked for barcodes
  // wrote none.
  ASSERT_EQ(lines.rowCount(), 3);
  EXPECT_EQ(lines.value(1, "sptxm").toString(), QStringLiteral("B2"));
  EXPECT_EQ(lines.value(2, "sl").toDouble(), 2.0);
  EXPECT_EQ(lines.value(2, "dj").toDouble(), 3.5);
}

}  // namespace
}  // namespace sd::document
