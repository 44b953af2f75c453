/*
 * Checks what postLine() makes of an edited trade line, with goods stored in the test database and
 * a line set opened on the receipt's own statement. A test appends a row, types over fields with
 * typeInto(), which also raises the change flags of a LineEdit, and hands row, edit and
 * PickContext to postLine(). The post works on the line set in place, so the results are read back
 * from the same row. The flags and the remembered code decide whether a line is filled again,
 * recomputed or left alone, so an edit has to match what was typed.
 */
#include <cmath>
#include <optional>

#include "core/data/LineSet.h"
#include "core/document/windows/LineRules.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "purchase/ReceiptDocument.h"
#include "tests/support/DatabaseTest.h"

namespace sd::document {
namespace {

using namespace Qt::StringLiterals;

// The post of a receipt line by the line rules, on the receipt's own lines.
class TradeLineRulesTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    // With sp_ckb emptied no warehouse can be found by its name, which the test of the failing
    // cost price relies on.
    for (const char* sql : {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_ckb", "delete from sp_sp_dwb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // The goods are chosen to tell the outcomes apart. G1 costs 10.456, so a filled price must
    // come out as 10.46; G2 has spty 'Y' and is refused as stopped; G3 brings a discount of its
    // own, 0.9; G4 has spbdz 'Y', so its 0.5 must give way to 1.
    conn().exec(
        u"insert into sp_spb (spbh, spmc, spgg, spdwmc, spflbh, spflmc, sptxm, spjj, spsj, spzk, spbdz, spty) values "
        "('G1', '苹果', '大', '个', '0001', '水果', '690', 10.456, 20, null, 'N', 'N'), "
        "('G2', '旧梨', '', '个', '0001', '水果', '691', 2, 2, null, 'N', 'Y'), "
        "('G3', '白菜', '', '棵', '0002', '蔬菜', '692', 4, 5, 0.9, 'N', 'N'), "
        "('G4', '盐', '', '袋', '0002', '调料', '693', 3, 4, 0.5, 'Y', 'N')"_s);
    // 箱 belongs to G1 and 包 to G3, so 包 typed on a line of G1 is a known unit that still has to be
    // refused.
    conn().exec(u"insert into sp_sp_dwb (spbh, snone, dwmc, sntwo) values ('G1', 1, '箱', 12), ('G3', 1, '包', 6)"_s);
  }

  void SetUp() override {
    // The settings are shared by the whole process; without this an amount format set by one test
    // would round the amounts of the next.
    session::sysSettings() = session::defaultSystemSettings();
    goods::forgetCustomColumns();
    // The statement is opened without a document number and has to yield no rows: a later test
    // expects a row count of 0 once its own line is gone.
    lines.setQuery(conn(), purchase::purchaseReceipts().linesSql(true));
    lines.open();
  }

  // A posted line of G1 with a typed remark.
  int postedLine() {
    // The amount agrees with the values, 3 x 7 x 1 = 21, while the price of 7 differs from G1's
    // stored 10.456, so a line filled again by mistake shows at once. No djbh is given, which lets
    // a test see the post write it.
    return lines.appendRow({{u"spbh"_s, u"G1"_s},
                            {u"spmc"_s, u"苹果"_s},
                            {u"spdwmc"_s, u"个"_s},
                            {u"sptxm"_s, u"690"_s},
                            {u"sl"_s, 3.0},
                            {u"dj"_s, 7.0},
                            {u"zk"_s, 1.0},
                            {u"je"_s, 21.0},
                            {u"bz"_s, u"备注"_s}});
  }

  // Takes the fields by name, whatever columns the statement returns, so that a discarded edit can
  // be put back whole.
  QVariantMap valuesOf(int row) const {
    QVariantMap values;
    for (int c = 0; c < lines.fieldCount(); ++c) values.insert(lines.fieldName(c), lines.value(row, c));
    return values;
  }

  // The edit of a posted line whose fields are typed over as `typed` says.
  LineEdit typeInto(int row, const QVariantMap& typed) {
    // The snapshot has to be taken before the loop types anything; afterwards it would hold the
    // typed values, and a discarded edit could not return to the old ones.
    LineEdit edit{.rememberedCode = lines.value(row, u"spbh"_s).toString(), .original = valuesOf(row)};
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
      lines.setValue(row, it.key(), it.value());
      if (it.key() == u"spbh"_s) edit.codeChanged = true;
      // An amount or a remark raises no flag. That is how a typed amount survives the post:
      // without valuesChanged the line is not computed again.
      if (QStringList{u"sl"_s, u"dj"_s, u"zk"_s}.contains(it.key())) edit.valuesChanged = true;
      if (it.key() == u"spdwmc"_s) edit.unitChanged = true;
    }
    return edit;
  }

  // Quantity 2, default discount 0.8 and header discount 0.7 differ from one another and from G3's
  // own 0.9, so a result shows which source it came from. Price source 2 yields the goods' spjj;
  // discount source 3 yields the goods' own discount.
  static PickContext context(const QString& priceSource = u"2"_s, const QString& discountSource = u"1"_s) {
    return {.mode = PickMode::Priced,
            .priceSource = priceSource,
            .defaultQuantity = u"2"_s,
            .discountSource = discountSource,
            .defaultDiscount = u"0.8"_s,
            .headerDiscount = [] { return u"0.7"_s; }};
  }

  data::LineSet lines;
};

TEST_F(TradeLineRulesTest, PostingAChangedLineChecksRoundsAndComputesIt) {
  // A case lists just the fields it cares about: a null QVariant demands a null field, and an
  // empty map leaves the refusal as the sole check. The amount format comes last because most
  // cases keep its default.
  struct Case {
    const char* what;
    QVariantMap typed;
    PickContext context;
    QString refusal;       // empty: posted
    QVariantMap expected;  // values of the line afterwards
    QString amountFormat = u"0.##"_s;
  };
  // These are the values postedLine() wrote. Had the goods been filled in again, the price would
  // be 10.46 and the remark gone.
  const QVariantMap untouched{
      {u"spbh"_s, u"G1"_s}, {u"sl"_s, 3.0}, {u"dj"_s, 7.0}, {u"je"_s, 21.0}, {u"bz"_s, u"备注"_s}};
  // The first case rounds 10.456 to 10.46 and gets 2 x 10.46 x 0.85 = 17.782, kept as 17.78, or as
  // 18 without decimals. Changing to G3 gives 2 x 4 x 0.9 = 7.2, and G4 gives 2 x 3 x 1 = 6.
  // Blanks around a code do not make it another one, but " G1 " and "g1" differ: the lower-case
  // code refills the line and ends up as G1. A refused value stays as typed beside the old amount
  // of 21.
  const QList<Case> cases{
      {"typed values rounded, the amount from them",
       {{u"sl"_s, 2.0}, {u"dj"_s, 10.456}, {u"zk"_s, 0.85}},
       context(),
       {},
       {{u"sl"_s, 2.0}, {u"dj"_s, 10.46}, {u"zk"_s, 0.85}, {u"je"_s, 17.78}, {u"djbh"_s, u"CJ2501010001"_s}}},
      {"an amount without decimals",
       {{u"sl"_s, 2.0}, {u"dj"_s, 10.456}, {u"zk"_s, 0.85}},
       context(),
       {},
       {{u"je"_s, 18.0}},
       u"0"_s},
      {"the same code typed again changes nothing", {{u"spbh"_s, u" G1 "_s}}, context(), {}, untouched},
      {"another code brings its goods and resets the values",
       {{u"spbh"_s, u"G3"_s}},
       context(u"2"_s, u"3"_s),
       {},
       {{u"spbh"_s, u"G3"_s},
        {u"spmc"_s, u"白菜"_s},
        {u"spdwmc"_s, u"棵"_s},
        {u"sptxm"_s, u"692"_s},
        {u"spflbh"_s, u"0002"_s},
        {u"sl"_s, 2.0},
        {u"dj"_s, 4.0},
        {u"zk"_s, 0.9},
        {u"je"_s, 7.2},
        {u"bz"_s, QVariant()}}},
      {"goods that take no discount get 1 whatever the rule",
       {{u"spbh"_s, u"G4"_s}},
       context(u"2"_s, u"2"_s),
       {},
       {{u"zk"_s, 1.0}, {u"je"_s, 6.0}}},
      {"price source 7 gives price and amount 0",
       {{u"spbh"_s, u"G3"_s}},
       context(u"7"_s),
       {},
       {{u"dj"_s, 0.0}, {u"je"_s, 0.0}}},
      {"the fill's price is rounded too",
       {{u"spbh"_s, u"g1"_s}},
       context(),
       {},
       {{u"spbh"_s, u"G1"_s}, {u"dj"_s, 10.46}}},
      {"an emptied discount becomes 1", {{u"zk"_s, QVariant()}}, context(), {}, {{u"zk"_s, 1.0}, {u"je"_s, 21.0}}},
      {"a discount above 1", {{u"zk"_s, 1.2}}, context(), kDiscountAboveOne, {{u"zk"_s, 1.2}, {u"je"_s, 21.0}}},
      {"a negative discount", {{u"zk"_s, -0.1}}, context(), kNegativeDiscount, {}},
      {"a negative price", {{u"dj"_s, -1.0}}, context(), kNegativePrice, {}},
      // An amount typed over the one computed is the line's, rounded to
      // the amount format, whatever its quantity and price give.
      {"an amount typed over is kept", {{u"je"_s, 2000.0}}, context(), {}, {{u"sl"_s, 3.0}, {u"dj"_s, 7.0}, {u"je"_s, 2000.0}}},
      {"an amount typed over is rounded", {{u"je"_s, 20.456}}, context(), {}, {{u"je"_s, 20.46}}},
      {"an amount typed over is rounded to no decimals", {{u"je"_s, 20.456}}, context(), {}, {{u"je"_s, 20.0}}, u"0"_s},
      {"a negative amount typed over is kept", {{u"je"_s, -21.0}}, context(), {}, {{u"je"_s, -21.0}}},
      {"a quantity typed as NaN is not taken", {{u"sl"_s, u"nan"_s}}, context(), {}, {{u"sl"_s, 3.0}, {u"je"_s, 21.0}}},
      {"an amount beyond the numbers kept",
       {{u"sl"_s, 1e10}, {u"dj"_s, 1e10}},
       context(),
       kAmountTooLarge,
       {{u"sl"_s, 1e10}, {u"dj"_s, 1e10}, {u"je"_s, 21.0}}},
      // A code refused leaves nothing of the former goods beside it.
      {"an unknown code empties the line first",
       {{u"spbh"_s, u"NONE"_s}},
       context(),
       kNoGoodsOfCode,
       {{u"spbh"_s, u"NONE"_s}, {u"spmc"_s, QVariant()}, {u"spdwmc"_s, QVariant()}, {u"sptxm"_s, QVariant()},
        {u"sl"_s, QVariant()}, {u"dj"_s, QVariant()}, {u"je"_s, QVariant()}, {u"bz"_s, QVariant()}}},
      {"stopped goods empty the line first",
       {{u"spbh"_s, u"G2"_s}},
       context(),
       kGoodsStopped,
       {{u"spbh"_s, u"G2"_s}, {u"spmc"_s, QVariant()}, {u"sl"_s, QVariant()}, {u"je"_s, QVariant()}}},
      {"one of the goods' units", {{u"spdwmc"_s, u"箱"_s}}, context(), {}, {{u"spdwmc"_s, u"箱"_s}}},
      {"the stock unit chosen again", {{u"spdwmc"_s, u"个"_s}}, context(), {}, {{u"spdwmc"_s, u"个"_s}}},
      {"a unit only other goods have",
       {{u"spdwmc"_s, u"包"_s}},
       context(),
       unknownUnitMessage(u"G1"_s, u"包"_s),
       {{u"spdwmc"_s, u"包"_s}, {u"sl"_s, 3.0}}},
      {"a unit no goods have", {{u"spdwmc"_s, u"吨"_s}}, context(), unknownUnitMessage(u"G1"_s, u"吨"_s), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session::sysSettings().amountFormat = c.amountFormat;
    // The cases share one line set, so each appends its own row and goes by that row's index
    // instead of assuming the first.
    const int row = postedLine();
    LineEdit edit = typeInto(row, c.typed);
    const LinePost post = postLine(lines, row, edit, LineRules{}, c.context, u"CJ2501010001"_s, conn());
    EXPECT_EQ(post.kind, c.refusal.isEmpty() ? LinePost::Kind::Posted : LinePost::Kind::Refused);
    EXPECT_EQ(post.message, c.refusal);
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
      const QVariant value = lines.value(row, it.key());
      // Null needs its own test, since a null value also reads as 0 and as an empty text and would
      // pass the comparisons below.
      if (it.value().isNull()) {
        EXPECT_TRUE(value.isNull()) << it.key().toStdString();
      } else if (it.value().typeId() == QMetaType::Double) {
        // The amounts are products of binary fractions, so they are compared with the few units of
        // rounding error this macro allows.
        EXPECT_DOUBLE_EQ(value.toDouble(), it.value().toDouble()) << it.key().toStdString();
      } else {
        EXPECT_EQ(value.toString(), it.value().toString()) << it.key().toStdString();
      }
    }
    // A successful post must clear the flags; left raised, they would make the next post of the
    // same edit fill or compute the line again.
    if (c.refusal.isEmpty()) {
      EXPECT_FALSE(edit.codeChanged);
      EXPECT_FALSE(edit.valuesChanged);
      EXPECT_FALSE(edit.unitChanged);
    }
    session::sysSettings().amountFormat = u"0.##"_s;
  }
}

// A line emptied by a refused code holds no goods any more: the code it was
// edited from, typed again, fills it anew, as any other code would.
TEST_F(TradeLineRulesTest, TheFormerCodeTypedAfterARefusalFillsTheLineAgain) {
  const int row = postedLine();
  // This one edit serves both posts. The refusal must make it forget G1, or the second post would
  // take G1 for the unchanged code and leave the line empty.
  LineEdit edit = typeInto(row, {{u"spbh"_s, u"NONE"_s}});
  ASSERT_EQ(postLine(lines, row, edit, LineRules{}, context(), {}, conn()).message, kNoGoodsOfCode);
  ASSERT_TRUE(lines.value(row, u"spmc"_s).toString().isEmpty());
  // Typed by hand and not through typeInto(), which would build a new edit remembering NONE, so
  // that G1 would count as another code in any case.
  lines.setValue(row, u"spbh"_s, u"G1"_s);
  edit.codeChanged = true;
  ASSERT_EQ(postLine(lines, row, edit, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
  EXPECT_EQ(lines.value(row, u"spmc"_s).toString(), u"苹果"_s);
  EXPECT_EQ(lines.value(row, u"spdwmc"_s).toString(), u"个"_s);
  // The price is G1's stored 10.456 rounded, not the 7 the line had before the refusal.
  EXPECT_DOUBLE_EQ(lines.value(row, u"dj"_s).toDouble(), 10.46);
}

TEST_F(TradeLineRulesTest, NewLinesAreFilledByTheirCodeAndKeepTheirAmount) {
  // A code typed into a new line fills it; its amount is the fill's.
  int row = lines.appendRow({{u"spbh"_s, u"G1"_s}});
  // For a new line the remembered code is that of the line the cursor stood on. G1 differs from
  // G3, so the post fills the line.
  LineEdit added{.inserting = true, .rememberedCode = u"G3"_s, .codeChanged = true};
  ASSERT_EQ(postLine(lines, row, added, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
  EXPECT_EQ(lines.value(row, u"spmc"_s).toString(), u"苹果"_s);
  EXPECT_DOUBLE_EQ(lines.value(row, u"dj"_s).toDouble(), 10.46);
  EXPECT_DOUBLE_EQ(lines.value(row, u"je"_s).toDouble(), 20.92);  // 2 x 10.46, as the fill computes it

  // A new line with the code of the line the cursor stood on is not filled.
  row = lines.appendRow({{u"spbh"_s, u"G3"_s}});
  // Here the codes are equal, and that outweighs codeChanged: the post succeeds but brings neither
  // name nor unit.
  LineEdit same{.inserting = true, .rememberedCode = u"G3"_s, .codeChanged = true};
  ASSERT_EQ(postLine(lines, row, same, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
  EXPECT_TRUE(lines.value(row, u"spmc"_s).toString().isEmpty());
  EXPECT_TRUE(lines.value(row, u"spdwmc"_s).toString().isEmpty());

  // A picked line keeps its amount, rounded, while its quantity changes,
  // whatever its quantity and price give.
  for (const double je : {9.9977, 17.7777}) {
    // The values would give 5 x 4 x 1 = 20, so neither amount can be mistaken for a computed one.
    row = lines.appendRow({{u"spbh"_s, u"G3"_s},
                           {u"spmc"_s, u"白菜"_s},
                           {u"sl"_s, 5.0},
                           {u"dj"_s, 4.0},
                           {u"zk"_s, 1.0},
                           {u"je"_s, je}});
    // The raised valuesChanged would have a posted line computed again; with inserting set, the
    // amount that came with the line wins.
    LineEdit picked{.inserting = true, .rememberedCode = u"G3"_s, .valuesChanged = true};
    ASSERT_EQ(postLine(lines, row, picked, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
    // Rounded to cents by hand: 9.9977 becomes 10 and 17.7777 becomes 17.78.
    EXPECT_DOUBLE_EQ(lines.value(row, u"je"_s).toDouble(), std::round(je * 100) / 100);
  }
}

// A firm types the round total of a supplier's invoice over the amount the
// line computes: the line keeps it through posts that change no value, and
// takes the computed amount again once its quantity, price or discount
// changes.
TEST_F(TradeLineRulesTest, ATypedAmountIsKeptUntilTheValuesChangeAgain) {
  // The amount typed and the amount kept are separate fields because the last case types a
  // fraction of a cent that the post has to drop.
  struct Case {
    const char* what;
    double sl, dj, zk;
    double typed;
    double kept;
    QVariantMap changed;  // typed afterwards
    double computed;      // the amount then
  };
  // The computed amounts follow from the values after the change: 8 x 12.80 = 102.4, 4 x 3 = 12, 2
  // x 1.5 x 0.5 = 1.5, 1 x 0.65 = 0.65 and 12000 x 19789.41 x 0.85 = 201851982. In the last case
  // the line first computes 210262481.25, well away from the 210262500 typed over it.
  const Case cases[] = {
      {"7 at 12.80 typed 89", 7, 12.80, 1, 89, 89, {{u"sl"_s, 8.0}}, 102.4},
      {"4 at 2.5 typed 12", 4, 2.5, 1, 12, 12, {{u"dj"_s, 3.0}}, 12},
      {"2 at 1.5 typed 40", 2, 1.5, 1, 40, 40, {{u"zk"_s, 0.5}}, 1.5},
      {"1 at 0.6 typed 1", 1, 0.6, 1, 1, 1, {{u"dj"_s, 0.65}}, 0.65},
      {"12 500 at 19 789.41 less 15% typed to the cent", 12500, 19789.41, 0.85, 210262500.004, 210262500, {{u"sl"_s, 12000.0}},
       201851982},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = postedLine();
    // The values are posted first and the amount in an edit of its own; typed together,
    // valuesChanged would be raised and the post would compute over the typed amount.
    LineEdit values = typeInto(row, {{u"sl"_s, c.sl}, {u"dj"_s, c.dj}, {u"zk"_s, c.zk}});
    ASSERT_EQ(postLine(lines, row, values, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
    LineEdit amount = typeInto(row, {{u"je"_s, c.typed}});
    ASSERT_EQ(postLine(lines, row, amount, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
    EXPECT_DOUBLE_EQ(lines.value(row, u"je"_s).toDouble(), c.kept);
    // A remark raises no flag, so this post goes through the rules without a reason to compute and
    // must leave amount, quantity and price as they are.
    LineEdit remark = typeInto(row, {{u"bz"_s, u"按供应商发票金额"_s}});
    ASSERT_EQ(postLine(lines, row, remark, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
    EXPECT_DOUBLE_EQ(lines.value(row, u"je"_s).toDouble(), c.kept);
    EXPECT_DOUBLE_EQ(lines.value(row, u"sl"_s).toDouble(), c.sl);
    EXPECT_DOUBLE_EQ(lines.value(row, u"dj"_s).toDouble(), c.dj);
    // The changed quantity, price or discount raises valuesChanged, which ends the hold of the
    // typed amount.
    LineEdit again = typeInto(row, c.changed);
    ASSERT_EQ(postLine(lines, row, again, LineRules{}, context(), {}, conn()).kind, LinePost::Kind::Posted);
    EXPECT_DOUBLE_EQ(lines.value(row, u"je"_s).toDouble(), c.computed);
  }
}

TEST_F(TradeLineRulesTest, AFailingStockCostPriceDiscardsTheEdit) {
  // Price source 8 needs the warehouse's stock cost, and the name given matches no warehouse, so
  // the price lookup fails while the line is being filled.
  PickContext costs = context(u"8"_s);
  costs.warehouseName = u"没有的仓库"_s;
  const QString failure = u"执行语句时出现错误,无返回值!"_s;

  const int added = lines.appendRow({{u"spbh"_s, u"G3"_s}});
  // The remembered code is empty and so differs from G3; otherwise the line would not be filled
  // and the failing lookup not reached.
  LineEdit insert{.inserting = true, .codeChanged = true};
  const LinePost gone = postLine(lines, added, insert, LineRules{}, costs, {}, conn());
  EXPECT_EQ(gone.kind, LinePost::Kind::Discarded);
  EXPECT_EQ(gone.message, failure);
  // Discarding a new line removes its row, after which the index in added points at nothing.
  EXPECT_EQ(lines.rowCount(), 0);

  const int row = postedLine();
  // Two fields are typed so that the restore has to bring back the whole snapshot: the code, the
  // quantity and also the remark, which a change of goods empties.
  LineEdit edit = typeInto(row, {{u"spbh"_s, u"G3"_s}, {u"sl"_s, 9.0}});
  EXPECT_EQ(postLine(lines, row, edit, LineRules{}, costs, {}, conn()).kind, LinePost::Kind::Discarded);
  EXPECT_EQ(lines.value(row, u"spbh"_s).toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(lines.value(row, u"sl"_s).toDouble(), 3.0);
  EXPECT_EQ(lines.value(row, u"bz"_s).toString(), u"备注"_s);
}

}  // namespace
}  // namespace sd::document
