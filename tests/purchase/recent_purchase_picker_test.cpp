/*
 * Drives the goods picker of a supplier's latest purchase prices from the receipt form's menu,
 * over receipts written straight to the database. Each test opens the form, names supplier V1,
 * queues a handler with the ModalDriver and then triggers the menu entry. The handler must be
 * queued first, because it does its work while the picker is open inside trigger(). What it picks
 * lands as lines in the form, and the checks after trigger() read unit, price, discount and amount
 * there.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "goods/LinePicker.h"
#include "goods/RecentLinePickers.h"
#include "tests/purchase/source_picker_fixture.h"
#include "tests/support/ModalDriver.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The supplier V1's receipts: G1 at 8 and then at 9 (the newest), G2 at 4 in
// 箱; lines that do not count: unaudited, void, a return, another supplier's
// and a negative quantity.
class RecentPurchasePickerTest : public SourcePickerFixture {
 protected:
  void SetUp() override {
    SourcePickerFixture::SetUp();
    receipt(u"CJ2603020001"_s);
    line(u"CJ2603020001"_s, "G1", 1, 8, 0.9, 7.2);
    line(u"CJ2603020001"_s, "G2", 1, 4, 1, 4);
    // Runs before the later G2 lines are stored, so only the counted one is changed to 箱.
    exec("update sp_cgjhjlb set spdwmc = '箱' where spbh = 'G2'");
    receipt(u"CJ2603020002"_s);
    line(u"CJ2603020002"_s, "G1", 1, 9, 0.8, 7.2);
    // Each line that must not count has a price of its own (100, 50, 60, 70, 30), so a wrong price
    // in the list tells which condition let it through.
    receipt(u"CJ2603020003"_s, "N");
    line(u"CJ2603020003"_s, "G1", 1, 100, 1, 100);
    receipt(u"CJ2603020004"_s, "Y", "Y");
    line(u"CJ2603020004"_s, "G2", 1, 50, 1, 50);
    receipt(u"CT2603020001"_s);
    line(u"CT2603020001"_s, "G2", 1, 60, 1, 60);
    receipt(u"CJ2603020005"_s, "Y", "N", "V3");
    line(u"CJ2603020005"_s, "G1", 1, 70, 1, 70);
    receipt(u"CJ2603020006"_s);
    line(u"CJ2603020006"_s, "G2", -1, 30, 1, -30);
    // Proposes the quantity 2, which is why a picked line has sl 2 although each purchase was of
    // 1.
    exec("insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('cgjhgl_sl', '数量', 'N', '2', '')");
  }
  void TearDown() override {
    // The picker goes first, while what the base fixture set up still stands.
    goods::freeLinePicker(goods::recentPurchasePicker());
    SourcePickerFixture::TearDown();
  }

  // "供应商--商品最近进货记录" of the receipt form's menu.
  QAction* entry() const { return form->lineEditor()->otherMenu()->actions().value(3); }
  // Only moves the current row; pickRow() is what takes it into the form.
  static void choose(goods::LinePicker& p, const char* spbh) {
    p.rows().setCurrentRow(p.rows().findRow(u"spbh"_s, QString::fromLatin1(spbh)));
  }
};

TEST_F(RecentPurchasePickerTest, ListsTheNewestLineOfEachGoodsAndPicksAtItsTerms) {
  openForm(receipts());
  // value(3) yields null for a menu with fewer entries, so this stops the test before the pointer
  // is used.
  ASSERT_TRUE(entry());
  EXPECT_EQ(entry()->text(), u"供应商--商品最近进货记录"_s);
  // No supplier is entered yet and no modal handler is queued, so the trigger has to end at this
  // message.
  messages->expectInformation(u"供应商编号不能为空!"_s);
  entry()->trigger();

  form->header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
  sd::test::ModalDriver driver;
  driver.whenShown<goods::LinePicker>([](goods::LinePicker& p) {
    EXPECT_EQ(p.objectName(), u"sp_gysspzjjhjlselect_frm"_s);
    EXPECT_EQ(p.grid().columnTitle(u"zjkdrq"_s), u"最近进货日期"_s);
    data::RecordSet& rows = p.rows();
    // One row per goods, although two of G1's receipts count.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"G1"_s);
    // Price and discount come from the same newest line: 9 at 0.8, neither the older 8 at 0.9 nor
    // a mean of 8.5.
    EXPECT_DOUBLE_EQ(rows.value(0, u"avgwqszjdj"_s).toDouble(), 9);
    EXPECT_DOUBLE_EQ(rows.value(0, u"zk"_s).toDouble(), 0.8);
    EXPECT_EQ(rows.value(1, u"spbh"_s).toString(), u"G2"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"avgwqszjdj"_s).toDouble(), 4);
    choose(p, "G1");
    p.pickRow();
    choose(p, "G2");
    p.pickRow();
    // Picking leaves the picker open for more goods, and rejecting it afterwards keeps the lines
    // already picked.
    p.reject();
  });
  entry()->trigger();
  ASSERT_EQ(formLines(), 2);
  EXPECT_EQ(formLine(0, "spbh").toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), 2);
  EXPECT_DOUBLE_EQ(formLine(0, "dj").toDouble(), 9);
  EXPECT_DOUBLE_EQ(formLine(0, "zk").toDouble(), 0.8);
  // 2 × 9 × 0.8 = 14.4.
  EXPECT_DOUBLE_EQ(formLine(0, "je").toDouble(), 14.4);
  EXPECT_EQ(formLine(1, "spdwmc").toString(), u"箱"_s);  // the unit of the price 4
  EXPECT_DOUBLE_EQ(formLine(1, "je").toDouble(), 8);
}

// The last price belongs to the unit the goods were bought in: G2 bought
// at 14 per 箱 of 12 个 is picked as a line in 箱 at 14, not in 个 at 14;
// a line without a unit stands for the goods' stock unit.
TEST_F(RecentPurchasePickerTest, APickedLineTakesTheUnitItsPriceBelongsTo) {
  exec("insert into sp_sp_dwb (spbh, snone, dwmc, sntwo) values ('G2', 1, '箱', 12)");
  exec("insert into sp_spb (spbh, spmc, spdwmc) values ('G3', '垫圈', '包')");
  receipt(u"CJ2603020007"_s);
  line(u"CJ2603020007"_s, "G2", 1, 14, 1, 14);
  line(u"CJ2603020007"_s, "G3", 1, 3, 1, 3);
  // Limited to this receipt; the null unit set next gives G3 nothing but its stock unit 包 to fall
  // back on.
  exec("update sp_cgjhjlb set spdwmc = '箱' where djbh = 'CJ2603020007' and spbh = 'G2'");
  exec("update sp_cgjhjlb set spdwmc = null where djbh = 'CJ2603020007' and spbh = 'G3'");
  openForm(receipts());
  form->header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
  // The order matters: goods are picked in this order, and the last loop compares form line `row`
  // with cases[row].
  const struct {
    const char* spbh;
    QString unit;
    double price;
  } cases[] = {{"G1", u"个"_s, 9}, {"G2", u"箱"_s, 14}, {"G3", u"包"_s, 3}};
  sd::test::ModalDriver driver;
  driver.whenShown<goods::LinePicker>([&cases](goods::LinePicker& p) {
    for (const auto& c : cases) {
      choose(p, c.spbh);
      p.pickRow();
    }
    // The list shows the unit of the latest price beside the stock unit.
    ASSERT_TRUE(p.rows().hasField(u"zjdwmc"_s));
    EXPECT_EQ(p.grid().columnTitle(u"zjdwmc"_s), u"最近单位"_s);
    for (const auto& c : cases) {
      const int row = p.rows().findRow(u"spbh"_s, QString::fromLatin1(c.spbh));
      EXPECT_EQ(p.rows().value(row, u"zjdwmc"_s).toString(), c.unit) << c.spbh;
    }
  });
  entry()->trigger();
  ASSERT_EQ(formLines(), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(cases[row].spbh);
    EXPECT_EQ(formLine(row, "spbh").toString(), QString::fromLatin1(cases[row].spbh));
    EXPECT_EQ(formLine(row, "spdwmc").toString(), cases[row].unit);
    EXPECT_DOUBLE_EQ(formLine(row, "dj").toDouble(), cases[row].price);
  }
  EXPECT_DOUBLE_EQ(formLine(1, "je").toDouble(), 28);  // 2 箱 at 14
}

TEST_F(RecentPurchasePickerTest, WithDiscountsHiddenInTheFormTheDiscountIsOne) {
  // This row is the difference from the first test: G1's latest discount is still 0.8, but the
  // picked line must not carry a discount the user cannot see.
  exec("insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('cgjhgl_zk', '折扣', 'N', '1', '1')");
  openForm(receipts());
  form->header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
  sd::test::ModalDriver driver;
  driver.whenShown<goods::LinePicker>([](goods::LinePicker& p) {
    EXPECT_FALSE(p.grid().isColumnShown(u"zk"_s));
    choose(p, "G1");
    p.pickRow();
    p.reject();
  });
  entry()->trigger();
  ASSERT_EQ(formLines(), 1);
  EXPECT_DOUBLE_EQ(formLine(0, "zk").toDouble(), 1);
  // 2 × 9 × 1 = 18, where the hidden discount would have given 14.4.
  EXPECT_DOUBLE_EQ(formLine(0, "je").toDouble(), 18);
}

}  // namespace
}  // namespace sd::purchase::test
