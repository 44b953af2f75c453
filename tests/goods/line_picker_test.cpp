/*
 * Drives the goods line pickers against a real database and checks the lines they append to a
 * target line set. A test inserts goods, partner or stock rows, hands a picker a context (line
 * kind, price source, quantity, discount rule, target), makes a row current and picks it. The
 * picker then works out unit, price, discount and amount and writes them to the target. Pickers
 * are shared instances that outlive a showing, so their list, tick box and context carry over
 * until they are freed. Expected messages and dialog callbacks have to be registered before the
 * call that raises them, because they are answered inside that call.
 */
#include <QCoreApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/data/LineSet.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/DataGrid.h"
#include "core/platform/DataFolder.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "goods/GoodsPicker.h"
#include "goods/LinePicker.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/StockPickers.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::goods {
namespace {

using document::PickContext;

// The line pickers filling a line set that stands for a document's lines.
class LinePickerTest : public sd::test::DatabaseTest {
 protected:
  // Resets what the tests share beyond the fixture object: the current user, the system settings,
  // the tables, the ini file and the custom column definitions.
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    // The row counts and code lists asserted below hold only if these tables contain nothing but
    // what SetUp and the test itself insert.
    for (const char* sql :
         {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_jmwgxslb", "delete from sp_sp_gysb",
          "delete from sp_sp_khb", "delete from sp_spkcb", "delete from sp_ckb", "delete from sp_flb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // These two categories become the two children of the root in a picker's category tree, in
    // code order.
    conn().exec("insert into sp_flb (flbh, flmc) values ('00000001', '水果'), ('00000002', '蔬菜')");
    // The three goods differ where the pickers branch: G1 is plain, G2 is stopped (spty 'Y') and
    // must be refused, G3 carries its own discount of 0.9. None has a stock row yet, so a test
    // that lists stock adds its own.
    conn().exec(
        "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, sptxm, spsj, spzk, spbdz, spty, spkcxx) values "
        "('G1', '苹果', '个', '00000001', '水果', '690', 3.5, null, 'N', 'N', 10), "
        "('G2', '旧梨', '个', '00000001', '水果', '691', 2, null, 'N', 'Y', 10), "
        "('G3', '白菜', '棵', '00000002', '蔬菜', '692', 2, 0.9, 'N', 'N', 5)");
    conn().exec("insert into sp_ckb (ckbh, ckmc) values ('C1', 'A仓'), ('C2', 'B仓')");
    // The continuous-pick ticks are kept in this file. Without it the box starts ticked, which the
    // first test relies on.
    QFile::remove(platform::dataFolder() + QStringLiteral("/ZuzAD.ini"));
    forgetCustomColumns();
    // The target's fields decide what a test can read back from an appended line; a test that
    // needs a further column adds the field before it picks.
    lines.setFields({{"spbh", data::FieldKind::Text},
                     {"spdwmc", data::FieldKind::Text},
                     {"sptxm", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real},
                     {"dj", data::FieldKind::Real},
                     {"zk", data::FieldKind::Real},
                     {"je", data::FieldKind::Real},
                     {"kcsl", data::FieldKind::Real}});
  }
  // Runs before the fixture's members are destroyed, so the pickers are gone while the line set
  // their context points to still exists. It also gives the next test pickers with a fresh list
  // and tick box.
  void TearDown() override {
    for (const LinePickerDescriptor* d :
         {&supplierGoodsPicker(), &customerGoodsPicker(), &stockAlarmPicker(), &stockPicker()}) {
      freeLinePicker(*d);
    }
    freeGoodsPicker();
  }

  // Line kind 1 gives lines with a discount, 2 stock lines without one, 4 stocktake lines. With
  // these defaults a goods of retail price 4 gives quantity 2, price 4, discount 0.9 and amount
  // 7.2. An empty quantity is passed to provoke a failing line.
  PickContext context(int lineKind, const QString& quantity = QStringLiteral("2")) {
    return {.lineKind = lineKind,
            .priceSource = QStringLiteral("6"),
            .defaultQuantity = quantity,
            .discountSource = QStringLiteral("2"),
            .defaultDiscount = QStringLiteral("0.9"),
            .target = &lines};
  }
  // The picker shown for this context, its current row on `code`.
  LinePicker& show(const LinePickerDescriptor& d, const PickContext& c, const QString& partner = {}) {
    // Hands back the existing picker if there is one. The context is set before showing so that
    // the list is read for the right partner and warehouse. The call does not wait for the picker
    // to close, so the test goes on to drive it directly.
    LinePicker& picker = obtainLinePicker(d);
    picker.setContext(c, partner);
    picker.show();
    return picker;
  }
  // pickRow works on the current row, so this comes before it. The first row with the code is
  // taken; where goods appear once per warehouse, that is the row of the first warehouse listed.
  static void choose(LinePicker& picker, const QString& code) {
    picker.rows().setCurrentRow(picker.rows().findRow(QStringLiteral("spbh"), code));
  }
  // Values are collected in row order, so comparing the result checks the sorting as well as the
  // content.
  static QStringList codes(LinePicker& picker, const QString& field = QStringLiteral("spbh")) {
    QStringList list;
    for (int r = 0; r < picker.rows().rowCount(); ++r) list << picker.rows().value(r, field).toString();
    return list;
  }
  // Finds "[section]" and returns the one character after the next "bs=", so "[kcbj]" followed by
  // "bs=0" gives "0". A missing file or section gives an empty string. The section must have a bs
  // entry of its own, since the search does not stop at the next header.
  QString iniValue(const QString& section) {
    QFile f(platform::dataFolder() + QStringLiteral("/ZuzAD.ini"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype at = text.indexOf(QLatin1Char('[') + section + QLatin1Char(']'));
    return at < 0 ? QString() : text.mid(at).section(QStringLiteral("bs="), 1, 1).left(1);
  }

  // Picks within one test accumulate here, which is why the expected row count grows from step to
  // step.
  data::RecordSet lines;
  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

TEST_F(LinePickerTest, APartnersGoodsBecomeLinesOnItsTerms) {
  // G1 also has a record for S2, with another unit and price, to show that the partner selects the
  // record. G3 and G2 have price 0, which counts as no agreed price.
  conn().exec(
      "insert into sp_sp_gysb (spbh, gysbh, jydw, spdj, gyslh) values "
      "('G1', 'S1', '箱', 12, 'L-01'), ('G3', 'S1', '', 0, 'L-03'), ('G2', 'S1', '件', 0, 'L-02'), "
      "('G1', 'S2', '袋', 8, 'X-1')");
  LinePicker& picker = show(supplierGoodsPicker(), context(1), QStringLiteral("S1"));
  EXPECT_EQ(codes(picker), (QStringList{"G1", "G2", "G3"}));  // S1's records only
  EXPECT_TRUE(picker.continuousBox()->isChecked());

  choose(picker, QStringLiteral("G1"));
  picker.pickRow();  // agreed unit and price; discount 1
  choose(picker, QStringLiteral("G3"));
  picker.pickRow();  // no agreed price: retail price and the default discount; the empty unit
  ASSERT_EQ(lines.rowCount(), 2);
  // The unit comes from the partner's record, not from the goods, whose own unit is 个.
  EXPECT_EQ(lines.value(0, "spdwmc").toString(), QStringLiteral("箱"));
  EXPECT_EQ(lines.value(0, "dj").toDouble(), 12.0);
  EXPECT_EQ(lines.value(0, "zk").toDouble(), 1.0);
  // Quantity 2 times agreed price 12 times discount 1 gives 24. The default discount of 0.9 is not
  // applied on top of an agreed price.
  EXPECT_EQ(lines.value(0, "je").toDouble(), 24.0);
  // The partner's record has no barcode; this one comes from the goods.
  EXPECT_EQ(lines.value(0, "sptxm").toString(), QStringLiteral("690"));
  // An empty unit in the record is taken over as it is; the goods' own 棵 does not replace it.
  EXPECT_EQ(lines.value(1, "spdwmc").toString(), QString());
  EXPECT_EQ(lines.value(1, "dj").toDouble(), 2.0);
  EXPECT_EQ(lines.value(1, "zk").toDouble(), 0.9);
  // 2 times retail price 2 times 0.9 is 3.6, compared with tolerance because 0.9 has no exact
  // binary form.
  EXPECT_DOUBLE_EQ(lines.value(1, "je").toDouble(), 3.6);
  EXPECT_TRUE(picker.isVisible());

  // Stopped goods: a message, no line, the picker stays.
  choose(picker, QStringLiteral("G2"));
  // Stopped goods are still listed, so the refusal happens at the pick and not in the query.
  messages->expectInformation(QStringLiteral("此商品信息已停用!"));
  picker.pickRow();
  EXPECT_EQ(lines.rowCount(), 2);
  EXPECT_TRUE(picker.isVisible());

  // An empty default quantity: the line fails, the picker stays.
  picker.setContext(context(1, QString()), QStringLiteral("S1"));
  choose(picker, QStringLiteral("G1"));
  // Only the start of the text is checked; what follows it is left open.
  messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("添加商品信息时出现错误!"));
  picker.pickRow();
  EXPECT_EQ(lines.rowCount(), 2);
  EXPECT_TRUE(picker.isVisible());

  // Stock lines have no discount; unticked, a pick closes the picker.
  picker.setContext(context(2), QStringLiteral("S1"));
  // The click stores the new state at once, before the picker closes, as the next line reads it
  // back from the file.
  picker.continuousBox()->click();
  EXPECT_EQ(iniValue(QStringLiteral("gys_spgl")), QStringLiteral("0"));
  EXPECT_TRUE(continuousPick(QStringLiteral("kh_spgl")));  // each member keeps its own
  choose(picker, QStringLiteral("G1"));
  picker.pickRow();
  EXPECT_FALSE(picker.isVisible());
  ASSERT_EQ(lines.rowCount(), 3);
  // The discount is left null rather than set to 1, so a stock line can be told from an
  // undiscounted one. The amount is plain 2 times 12.
  EXPECT_TRUE(lines.value(2, "zk").isNull());
  EXPECT_EQ(lines.value(2, "je").toDouble(), 24.0);

  // A kind these pickers do not append: nothing, yet the close rule.
  LinePicker& again = show(supplierGoodsPicker(), context(4), QStringLiteral("S1"));
  choose(again, QStringLiteral("G1"));
  // The box is still unticked from the step above, so the picker closes although no line was
  // added.
  again.pickRow();
  EXPECT_EQ(lines.rowCount(), 3);
  EXPECT_FALSE(again.isVisible());

  // Another partner lists its own records.
  show(supplierGoodsPicker(), context(1), QStringLiteral("S2"));
  // The same picker object serves both partners, so the earlier reference shows the new list.
  EXPECT_EQ(codes(again, QStringLiteral("gyslh")), (QStringList{"X-1"}));
}

// The partner check comes before the picker is created, and its message depends on both the picker
// and the line kind.
TEST_F(LinePickerTest, AnEmptyPartnerIsRefusedBeforeThePickerShows) {
  struct Case {
    const LinePickerDescriptor* picker;
    int lineKind;
    const char* message;
  };
  // For suppliers the wording changes with the line kind; for customers it is the same for kinds 1
  // and 2.
  for (const Case& c :
       {Case{&supplierGoodsPicker(), 1, "供应商编号不能为空!"}, Case{&customerGoodsPicker(), 1, "客户编号不能为空!"},
        Case{&supplierGoodsPicker(), 2, "往来单位编号不能为空!"},
        Case{&customerGoodsPicker(), 2, "客户编号不能为空!"}}) {
    messages->expectInformation(QString::fromUtf8(c.message));
    // Two blanks count as empty, so the partner is judged after trimming.
    EXPECT_FALSE(runLinePicker(*c.picker, context(c.lineKind), QStringLiteral("  ")));
    // No form is registered under the class name, so the refusal left no picker behind.
    EXPECT_EQ(dictionary::globalForm(c.picker->className), nullptr);
  }
}

TEST_F(LinePickerTest, APartnersGoodsAreSearchedByCategoryPartNumberAndEveryBarcode) {
  // K2's record for G3 shares goods and unit with K1's. It would turn up in the searches below if
  // one of them dropped the partner condition.
  conn().exec(
      "insert into sp_sp_khb (spbh, khbh, jydw, spdj, khlh) values "
      "('G1', 'K1', '盒', 0, 'K-01'), ('G3', 'K1', '棵', 0, 'K-03'), ('G3', 'K2', '棵', 0, 'K-99')");
  conn().exec("insert into sp_sp_txmb (spbh, sptxm) values ('G1', 'EXTRA-7')");
  LinePicker& picker = show(customerGoodsPicker(), context(1), QStringLiteral("K1"));
  // The text sits in the middle of EXTRA-7, so the search matches any part of a barcode. G1's main
  // barcode is 690 and cannot match.
  picker.searchBox(2)->setText(QStringLiteral("TRA-"));  // an extra barcode only
  picker.quickFind();
  EXPECT_EQ(codes(picker), (QStringList{"G1"}));
  // Emptied so that the part number alone decides the next result.
  picker.searchBox(2)->clear();
  picker.searchBox(3)->setText(QStringLiteral("-0"));  // part number: K-99 is another customer's
  picker.quickFind();
  EXPECT_EQ(codes(picker, QStringLiteral("khlh")), (QStringList{"K-01", "K-03"}));

  QTreeWidgetItem* root = picker.tree().topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  picker.showSubtree(root->child(1));  // 蔬菜
  EXPECT_EQ(codes(picker), (QStringList{"G3"}));
  // The root stands for all categories, yet G2 stays out because K1 has no record for it.
  picker.showSubtree(root);
  EXPECT_EQ(codes(picker), (QStringList{"G1", "G3"}));

  // The filter keeps the partner, and lists by trading unit.
  modals.whenShown<dictionary::FilterDialog>([&picker](dictionary::FilterDialog& filter) {
    // apply filters the list while the dialog stays open, so the result is checked inside the
    // callback; reject then lets find return. K-99 has the same unit but belongs to K2.
    filter.comboBox(QStringLiteral("b.jydw"))->setEditText(QStringLiteral("棵"));
    filter.apply();
    EXPECT_EQ(codes(picker, QStringLiteral("khlh")), (QStringList{"K-03"}));
    filter.reject();
  });
  picker.find();

  // "商品信息&B" browses goods without picking, then reads the list again.
  modals.whenShown<GoodsPicker>([this](GoodsPicker& goods) {
    EXPECT_FALSE(goods.browser().offers(ui::ListCommand::Pick));
    // The name is changed while the goods browser is open, so only a fresh read after it closes
    // can show the new one.
    conn().exec("update sp_spb set spmc = '红白菜' where spbh = 'G3'");
    goods.reject();
  });
  picker.browseGoods();
  // One row, not two: the reread keeps the trading unit filter applied above.
  EXPECT_EQ(codes(picker, QStringLiteral("spmc")), (QStringList{"红白菜"}));
  // The goods browser is freed when browsing ends, so a later use cannot inherit its mode without
  // picking.
  EXPECT_EQ(dictionary::globalForm(goodsDescriptor().pickerClass()), nullptr);

  // Closing frees the filter dialog.
  picker.reject();
  EXPECT_EQ(dictionary::globalForm(customerGoodsPicker().filterClass), nullptr);
}

TEST_F(LinePickerTest, TheOpeningListHoldsAHundredRowsAndAPartnerChangeReloadsIt) {
  // The 120 records exceed the opening limit by 20, all for one goods, told apart by part numbers
  // 001 to 120.
  conn().exec(
      "insert into sp_sp_gysb (spbh, gysbh, jydw, spdj, gyslh) "
      "select 'G1', 'S9', '个', 0, lpad(n::text, 3, '0') from generate_series(1, 120) n");
  conn().exec("insert into sp_sp_gysb (spbh, gysbh, jydw, spdj, gyslh) values ('G3', 'S8', '个', 0, 'only')");
  LinePicker& picker = show(supplierGoodsPicker(), context(1), QStringLiteral("S9"));
  EXPECT_EQ(picker.rows().rowCount(), 100);
  picker.showAll();
  EXPECT_EQ(picker.rows().rowCount(), 120);
  // The same partner keeps the list as it is; another one reloads.
  picker.setContext(context(1), QStringLiteral("S9"));
  // A reload would have cut the list back to 100 rows, so 120 proves that none took place.
  EXPECT_EQ(picker.rows().rowCount(), 120);
  // A different partner reloads within setContext itself, without another showing.
  picker.setContext(context(1), QStringLiteral("S8"));
  EXPECT_EQ(codes(picker, QStringLiteral("gyslh")), (QStringList{"only"}));
}

TEST_F(LinePickerTest, TheAlarmListsGoodsBelowTheirLowerLimitOverAllWarehouses) {
  // The goods from SetUp have limits above 0 and no stock, so they would all be listed as alarms.
  conn().exec("delete from sp_spb");
  conn().exec(
      "insert into sp_spb (spbh, spmc, spdwmc, spsj, spty, spkcxx) values "
      "('A1', '刚好', '个', 1, 'N', 10), ('A2', '差一点', '个', 4, 'N', 10), ('A3', '无库存', '个', 1, 'N', 5), "
      "('A4', '负库存', '个', 1, 'N', 0), ('A5', '零库存', '个', 1, 'N', 0), ('A6', '无下限', '个', 1, 'N', null), "
      "('A7', '停用', '个', 1, 'Y', 5)");
  // Stock is summed over warehouses and compared with the limit. A1 has 4 + 6 = 10, not below 10;
  // A2 has 5 + 4.5 = 9.5 and is listed. A3 and A7 have no row, so 0 is below 5. A4 has -1, below
  // 0, while A5 has exactly 0. A6 has no limit and stays out even at -3.
  conn().exec(
      "insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'A1', 4), ('C2', 'A1', 6), ('C1', 'A2', 5), "
      "('C2', 'A2', 4.5), ('C1', 'A4', -1), ('C1', 'A5', 0), ('C1', 'A6', -3)");
  LinePicker& picker = show(stockAlarmPicker(), context(1));
  // Equal to the limit is no alarm; no stock row is stock 0; a limit of 0 alarms only below 0.
  EXPECT_EQ(codes(picker), (QStringList{"A2", "A3", "A4", "A7"}));
  EXPECT_EQ(picker.rows().value(0, QStringLiteral("sumkcsl")).toDouble(), 9.5);
  EXPECT_EQ(picker.rows().value(1, QStringLiteral("sumkcsl")).toDouble(), 0.0);
  // The footer adds up the listed rows: 9.5 + 0 - 1 + 0 = 8.5.
  EXPECT_EQ(picker.grid().footerText(QStringLiteral("sumkcsl"), 1), QStringLiteral("8.5"));
  // The stock is the figure the list is about: bold, and nothing else.
  for (const QString& field : picker.grid().columns()) {
    EXPECT_EQ(picker.grid().isColumnBold(field), field == QStringLiteral("sumkcsl")) << field.toStdString();
  }

  // The caller's quantity, not the shortfall; price source and discount rule.
  choose(picker, QStringLiteral("A2"));
  picker.pickRow();
  ASSERT_EQ(lines.rowCount(), 1);
  // The shortfall of A2 would be 10 - 9.5 = 0.5; the line takes the context's 2 instead.
  EXPECT_EQ(lines.value(0, "sl").toDouble(), 2.0);
  EXPECT_EQ(lines.value(0, "dj").toDouble(), 4.0);
  EXPECT_EQ(lines.value(0, "zk").toDouble(), 0.9);
  // 2 times 4 times 0.9 is 7.2.
  EXPECT_DOUBLE_EQ(lines.value(0, "je").toDouble(), 7.2);
  choose(picker, QStringLiteral("A7"));
  messages->expectInformation(QStringLiteral("此商品信息已停用!"));
  picker.pickRow();
  EXPECT_EQ(lines.rowCount(), 1);

  // The list is not read again between uses; "全部&A" reads it.
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'A3', 5)");
  // The new stock lifts A3 to its limit of 5. It should leave the list, but closing and showing
  // again does not read the database, so four rows remain until showAll.
  picker.reject();
  LinePicker& again = show(stockAlarmPicker(), context(2));
  EXPECT_EQ(again.rows().rowCount(), 4);
  again.showAll();
  EXPECT_EQ(codes(again), (QStringList{"A2", "A4", "A7"}));
  // Another line kind appends nothing; unticked, the picker closes all the same.
  again.continuousBox()->click();
  choose(again, QStringLiteral("A2"));
  again.pickRow();
  EXPECT_EQ(lines.rowCount(), 1);
  EXPECT_FALSE(again.isVisible());
  // The alarm picker stores its tick under its own section, apart from those of the partner
  // pickers.
  EXPECT_EQ(iniValue(QStringLiteral("kcbj")), QStringLiteral("0"));
}

TEST_F(LinePickerTest, StockRowsPerWarehouseBecomePricedStockOrStocktakeLines) {
  // One retail price for all goods makes the amounts below depend only on quantity and discount.
  conn().exec("update sp_spb set spsj = 10, spkcxx = 0");
  // Zero and negative stock rows are listed too. G2 has no stock row and therefore does not
  // appear.
  conn().exec(
      "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('C1', 'G1', 7, 2), ('C2', 'G1', 3, 2.5), "
      "('C1', 'G3', 0, 1), ('C2', 'G3', -2, 1)");
  PickContext all = context(1);
  LinePicker& picker = show(stockPicker(), all);
  EXPECT_EQ(codes(picker), (QStringList{"G1", "G3", "G1", "G3"}));
  EXPECT_EQ(codes(picker, QStringLiteral("ckmc")), (QStringList{"A仓", "A仓", "B仓", "B仓"}));
  // The last row is G3 in B仓, with the stock of that warehouse alone and not a sum over both.
  EXPECT_EQ(picker.rows().value(3, QStringLiteral("sumkcsl")).toDouble(), -2.0);
  picker.reject();

  // The caller's warehouse, read again at every showing.
  PickContext inB = context(1);
  inB.warehouseName = QStringLiteral("B仓");
  // Source 3 takes the discount from the goods, where the default context uses its own fixed 0.9.
  inB.discountSource = QStringLiteral("3");
  show(stockPicker(), inB);
  EXPECT_EQ(codes(picker, QStringLiteral("ckmc")), (QStringList{"B仓", "B仓"}));
  // The goods' own discount 0.9, quantity 2, retail 10: 18; without discount: 20.
  choose(picker, QStringLiteral("G3"));
  picker.pickRow();
  // This flag switches the discount off for the goods, so the next line gets 1.0 despite the
  // stored 0.9. The picker is closed and shown again so that the row is read with the flag set.
  conn().exec("update sp_spb set spbdz = 'Y' where spbh = 'G3'");
  picker.reject();
  show(stockPicker(), inB);
  choose(picker, QStringLiteral("G3"));
  picker.pickRow();
  ASSERT_EQ(lines.rowCount(), 2);
  EXPECT_DOUBLE_EQ(lines.value(0, "je").toDouble(), 18.0);
  EXPECT_EQ(lines.value(1, "zk").toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(lines.value(1, "je").toDouble(), 20.0);

  // Stock lines: quantity times price, no discount.
  picker.setContext(context(2));
  choose(picker, QStringLiteral("G1"));
  picker.pickRow();
  EXPECT_TRUE(lines.value(2, "zk").isNull());
  // 2 times the retail price of 10; the row's stock cost of 2.5 plays no part.
  EXPECT_DOUBLE_EQ(lines.value(2, "je").toDouble(), 20.0);

  // Stocktake lines count the stocktake's warehouse, whatever the row; a
  // second pick of the goods is refused.
  data::RecordSet counted;
  // A stocktake line is checked through its goods code and counted stock alone, so the target
  // needs just these fields.
  counted.setFields({{"spbh", data::FieldKind::Text}, {"kcsl", data::FieldKind::Real}});
  PickContext stocktake = context(4);
  stocktake.target = &counted;
  stocktake.stocktakeWarehouseCode = QStringLiteral("C1");
  picker.setContext(stocktake);
  choose(picker, QStringLiteral("G1"));  // the row of B仓
  picker.pickRow();
  ASSERT_EQ(counted.rowCount(), 1);
  // The current row belongs to B仓 and shows 3, but the stocktake is for C1, where G1 has 7.
  EXPECT_EQ(counted.value(0, "kcsl").toDouble(), 7.0);
  // The duplicate is recognised by goods code in the target, and the message names that code.
  messages->expectInformation(QStringLiteral("网格中已经存在商品编号G1的信息了!"));
  picker.pickRow();
  EXPECT_EQ(counted.rowCount(), 1);
}

// "全部&A" over many stock rows shows the first thousand at once and reads the
// rest in the list's order (warehouse, then goods) while the operator looks.
TEST_F(LinePickerTest, TheStockListReadsPageByPageInItsOrder) {
  // Codes are padded to four digits so that text order equals number order. With two warehouses
  // this makes 1600 stock rows, more than one page of 1000.
  conn().exec("insert into sp_spb (spbh, spmc, spdwmc) select 'P' || lpad(i::text, 4, '0'), '件' || i, '个' "
              "from generate_series(1, 800) i");
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) select c, spbh, 1, 1 from sp_spb, "
              "(values ('C1'), ('C2')) w(c) where spbh like 'P%'");
  LinePicker& picker = show(stockPicker(), context(1));
  EXPECT_EQ(picker.rows().rowCount(), 100);
  picker.showAll();
  EXPECT_EQ(picker.rows().rowCount(), 1000);
  // The remaining 600 rows arrive through the event loop. The loop is bounded, so if they never
  // come the comparison below fails instead of the test hanging.
  for (int i = 0; i < 100 && picker.rows().rowCount() < 1600; ++i) QCoreApplication::processEvents();
  QStringList expected;
  // The first page ends inside B仓, after 800 rows of A仓 and 200 of B仓. The next one has to
  // continue at P0201 of B仓.
  for (const QString& warehouse : {QStringLiteral("A仓"), QStringLiteral("B仓")}) {
    for (int i = 1; i <= 800; ++i) expected << warehouse + QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
  }
  QStringList shown;
  for (int r = 0; r < picker.rows().rowCount(); ++r) {
    shown << picker.rows().value(r, QStringLiteral("ckmc")).toString() +
                 picker.rows().value(r, QStringLiteral("spbh")).toString();
  }
  // Comparing the whole sequence catches a row lost, repeated or misplaced where two pages meet.
  EXPECT_EQ(shown, expected);
}

TEST_F(LinePickerTest, TheStockFilterStartsWithTheCallersWarehouseAndRefusesMalformedLists) {
  // One row in A仓 and two in B仓, so the counts 1 and 3 tell which warehouses a filter let through.
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'G1', 7), ('C2', 'G1', 3), ('C2', 'G3', 1)");
  PickContext inA = context(1);
  inA.warehouseName = QStringLiteral("A仓");
  LinePicker& picker = show(stockPicker(), inA);
  modals.whenShown<dictionary::FilterDialog>([this, &picker](dictionary::FilterDialog& filter) {
    // The boxes are looked up by the qualified column name that the condition uses.
    QLineEdit* warehouse = filter.textBox(QStringLiteral("d.ckmc"));
    ASSERT_NE(warehouse, nullptr);
    EXPECT_EQ(warehouse->text(), QStringLiteral("A仓"));
    EXPECT_EQ(filter.pickButton(QStringLiteral("d.ckmc"))->text(), QStringLiteral("多仓库"));
    // A list of several warehouses needs a slash at both ends as well as between the names. This
    // one lacks the outer two and is refused, leaving the previous list in place.
    warehouse->setText(QStringLiteral("A仓/B仓"));
    messages->expectInformation(QStringLiteral("仓库名称不规范!"));
    filter.apply();
    EXPECT_EQ(picker.rows().rowCount(), 1);  // unchanged
    warehouse->setText(QStringLiteral("/A仓/B仓/"));
    filter.apply();
    EXPECT_EQ(picker.rows().rowCount(), 3);
    warehouse->clear();  // all warehouses
    // Only 白菜 (G3) contains this character, and its only stock is in B仓. That row could not appear
    // if the caller's A仓 still applied.
    filter.textBox(QStringLiteral("hh.spmc"))->setText(QStringLiteral("白"));
    filter.apply();
    EXPECT_EQ(codes(picker, QStringLiteral("ckmc")), (QStringList{"B仓"}));
    filter.reject();
  });
  picker.find();
  // Each use starts with a new dialog on the warehouse of that use.
  picker.reject();
  PickContext inB = context(1);
  inB.warehouseName = QStringLiteral("B仓");
  show(stockPicker(), inB);
  modals.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& filter) {
    EXPECT_EQ(filter.textBox(QStringLiteral("d.ckmc"))->text(), QStringLiteral("B仓"));
  });
  picker.find();
}

// The stock picker has no rights of its own: every operator sees the cost and
// purchase prices, whatever his goods rights; only a saved layout hides them.
TEST_F(LinePickerTest, TheStockPickerShowsCostsToEveryOperator) {
  for (const char* rights : {"", "03a3f1k4z_2/", "03a3f1k2z_2/"}) {
    SCOPED_TRACE(rights);
    // The operator is set before the picker is obtained, so the columns are built for him.
    session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QString::fromLatin1(rights)};
    LinePicker& picker = obtainLinePicker(stockPicker());
    QStringList shown;
    for (const QString& field : picker.grid().columns()) {
      if (picker.grid().isColumnShown(field)) shown << field;
    }
    // Only the first twelve shown columns are compared, in order; the cost and purchase prices
    // spcbj and spjj are among them.
    EXPECT_EQ(shown.mid(0, 12), (QStringList{"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc", "spcbj", "spjj",
                                             "spbj", "spzdbj", "sppfj", "spsj"}));
    // Without this the next round would get the picker built for the previous operator.
    freeLinePicker(stockPicker());
  }
  // The saved layout sets both visibility and order: spjj is hidden, and spcbj, named first, moves
  // ahead of spbh.
  conn().exec("insert into sp_jmwgxslb (jmbh, nr) values ('sp_spkc2_frm', ';spcbj/000801;spjj/000800;ckmc/001001')");
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), {}};
  LinePicker& picker = obtainLinePicker(stockPicker());
  EXPECT_TRUE(picker.grid().isColumnShown(QStringLiteral("spcbj")));
  EXPECT_FALSE(picker.grid().isColumnShown(QStringLiteral("spjj")));
  EXPECT_EQ(picker.grid().columns().first(), QStringLiteral("spcbj"));
}

TEST_F(LinePickerTest, UserDefinedColumnsShownInDocumentsAreListedAndCopied) {
  // The columns are added to the goods table itself, so the definitions inserted next refer to
  // fields that exist.
  conn().exec("alter table sp_spb add column zd0001 double precision, add column zd0002 citext");
  // The two definitions differ in zdjzbxs: zd0001 with 'N' is listed by the picker, zd0002 with
  // 'Y' is not.
  conn().exec(
      "insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, zdjzbxs) values "
      "('zd0001', '重量', '数字', 'float', 8, 70, 1, 'N'), ('zd0002', '产地', '文字(100以内)', 'nvarchar', 100, 90, 2, "
      "'Y')");
  conn().exec("update sp_spb set zd0001 = 1.5, zd0002 = '山东' where spbh = 'G1'");
  forgetCustomColumns();
  // The value is copied into a target field of the same name, which the fixture's line set does
  // not have by default.
  lines.addField(QStringLiteral("zd0001"), data::FieldKind::Real);
  LinePicker& picker = show(stockAlarmPicker(), context(1));
  EXPECT_TRUE(picker.grid().hasColumn(QStringLiteral("zd0001")));
  EXPECT_FALSE(picker.rows().hasField(QStringLiteral("zd0002")));
  // G1 is in the alarm list because it has no stock and a limit of 10.
  choose(picker, QStringLiteral("G1"));
  picker.pickRow();
  ASSERT_EQ(lines.rowCount(), 1);
  EXPECT_EQ(lines.value(0, "zd0001").toDouble(), 1.5);
  // The picker was built with the extra column, so it is freed before that column is dropped.
  // SetUp does not undo definitions or table columns, hence the cleanup here, ending with the
  // cached definitions.
  freeLinePicker(stockAlarmPicker());
  conn().exec("delete from sp_sp_columnb");
  conn().exec("alter table sp_spb drop column zd0001, drop column zd0002");
  forgetCustomColumns();
}

// A stand-in for a document entry form with a partner, a warehouse and a
// discount box: its menu entry hands a line picker this form's arguments.
class LinePickForm : public QWidget {
 public:
  LinePickForm() {
    lines.setFields({{"spbh", data::FieldKind::Text},
                     {"spdwmc", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real},
                     {"dj", data::FieldKind::Real},
                     {"zk", data::FieldKind::Real},
                     {"je", data::FieldKind::Real}});
  }
  // The context handed to a picker points to this form's lines and its discount callback captures
  // the form. The pickers are therefore freed before the members go.
  ~LinePickForm() override {
    for (const LinePickerDescriptor* d :
         {&supplierGoodsPicker(), &customerGoodsPicker(), &stockAlarmPicker(), &stockPicker()}) {
      freeLinePicker(*d);
    }
  }
  // Runs the picker to its end and returns its result. With quantity 1 and price source 6, the
  // line's price is the agreed or the retail one.
  bool pick(const LinePickerDescriptor& d, int lineKind) {
    PickContext context{.lineKind = lineKind,
                        .priceSource = QStringLiteral("6"),
                        .defaultQuantity = QStringLiteral("1"),
                        .discountSource = QStringLiteral("4"),
                        .target = &lines,
                        .warehouseName = warehouse};
    // Passed as a function, so the picker gets the discount the form holds when it asks, not the
    // one at opening. The form must outlive its use.
    context.headerDiscount = [this] { return discount; };
    return runLinePicker(d, context, partner);
  }
  QString partner;
  QString warehouse;
  QString discount;
  data::LineSet lines;
};

TEST_F(LinePickerTest, EachMemberFillsAFormsLinesWithTheFormsOwnArguments) {
  // G1 gets an agreed price of 30 from the supplier but 0 from the customer, so the second falls
  // back to the retail price of 3.5. Its stock of 1 + 2 = 3 is below the limit of 10, which puts
  // it in the alarm list as well.
  conn().exec("insert into sp_sp_gysb (spbh, gysbh, jydw, spdj) values ('G1', 'S1', '箱', 30)");
  conn().exec("insert into sp_sp_khb (spbh, khbh, jydw, spdj) values ('G1', 'K1', '盒', 0)");
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'G1', 1), ('C2', 'G1', 2)");
  struct Case {
    const LinePickerDescriptor* picker;
    const char* partner;
    const char* warehouse;
    int lineKind;
    const char* unit;
    double dj;
    // An invalid value stands for a discount that must be null on the line.
    QVariant zk;
  };
  const QList<Case> cases = {
      {&supplierGoodsPicker(), "S1", "", 1, "箱", 30, 1.0},   // agreed price: discount 1
      {&customerGoodsPicker(), "K1", "", 1, "盒", 3.5, 0.5},  // the header's discount
      {&stockAlarmPicker(), "", "", 1, "个", 3.5, 0.5},
      {&stockPicker(), "", "B仓", 2, "个", 3.5, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picker->className.toStdString());
    LinePickForm form;
    form.partner = QString::fromUtf8(c.partner);
    form.warehouse = QString::fromUtf8(c.warehouse);
    form.discount = QStringLiteral("0.5");
    // Registered first because form.pick does not return until the picker has closed. The callback
    // runs within this round, so holding the case by reference is enough.
    modals.whenShown<LinePicker>([&c](LinePicker& picker) {
      // The object name is the class name without its first letter.
      EXPECT_EQ(picker.objectName(), c.picker->className.mid(1));
      EXPECT_EQ(picker.windowTitle(), c.picker->caption);
      ASSERT_GE(picker.rows().rowCount(), 1);
      // Only a picker with a warehouse condition is held to the form's warehouse: G1 has stock in
      // both, and just the row of B仓 may be listed.
      if (!c.picker->warehouseCondition.isEmpty()) {
        EXPECT_EQ(picker.rows().rowCount(), 1);
        EXPECT_EQ(picker.rows().value(0, QStringLiteral("ckmc")).toString(), QStringLiteral("B仓"));
      }
      picker.rows().setCurrentRow(picker.rows().findRow(QStringLiteral("spbh"), QStringLiteral("G1")));
      // Left ticked, the box would keep the picker open after the pick and form.pick would not
      // return.
      picker.continuousBox()->setChecked(false);
      picker.pickRow();  // one line, then the picker closes
    });
    EXPECT_TRUE(form.pick(*c.picker, c.lineKind));
    ASSERT_EQ(form.lines.rowCount(), 1);
    EXPECT_EQ(form.lines.value(0, "spbh").toString(), QStringLiteral("G1"));
    EXPECT_EQ(form.lines.value(0, "spdwmc").toString(), QString::fromUtf8(c.unit));
    EXPECT_EQ(form.lines.value(0, "dj").toDouble(), c.dj);
    EXPECT_EQ(form.lines.value(0, "zk").isNull(), !c.zk.isValid());
    if (c.zk.isValid()) {
      EXPECT_EQ(form.lines.value(0, "zk").toDouble(), c.zk.toDouble());
    }
    // The appended line is marked as new in the form's line set.
    EXPECT_EQ(form.lines.rowState(0), data::RowState::New);
  }
}

}  // namespace
}  // namespace sd::goods
