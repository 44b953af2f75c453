/*
 * Runs the settings dialog of the purchase documents against a real database and checks what it
 * shows, refuses and stores. Most tests take the same path: open() builds and loads a dialog, the
 * test changes its controls, queues the message it expects, calls confirm() and compares the rows
 * of sp_kdszb. Messages have to be queued before confirm(), since the dialog asks for its answer
 * while confirm() is still running. The lookup rows are inserted once for the suite, while the
 * settings rows are wiped before each test. Two tests build dialogs of several document kinds
 * directly, to compare their captions and the order of their rows.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "core/document/windows/EntrySettingsDialog.h"
#include "core/session/SystemSettings.h"
#include "purchase/OrderDocument.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/RequisitionDocument.h"
#include "purchase/ReturnDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SettingsCaptions.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::EntrySettingsDialog;
using document::SettingKind;
using ui::Answer;

const QString kSaved = u"数据保存成功!"_s;

// The receipt's settings dialog over its rows of sp_kdszb.
class EntrySettingsDialogTest : public sd::test::DatabaseTest {
 protected:
  // The base set-up comes first because conn() is used right after it. Handlers and suppliers get
  // one usable entry (P1, S1) and one stopped entry (P2, S2), so both outcomes of a code check can
  // be tested.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    // These three tables are emptied so that each list holds exactly the one value inserted below.
    // The refusal cases rely on it: 外仓, 赊账 and 美元 must not be found.
    for (const char* sql : {"delete from sp_ckb", "delete from sp_jzfsb", "delete from sp_bbyhlb"}) conn().exec(sql);
    conn().exec(u"insert into sp_ryb (rybh, ryxm, ryty) values ('P1', '张三', 'N'), ('P2', '李四', 'Y')"_s);
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '甲供应商', 'N'), ('S2', '乙供应商', 'Y')"_s);
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('C1', '总仓')"_s);
    conn().exec(u"insert into sp_jzfsb (jzfs) values ('现金')"_s);
    conn().exec(u"insert into sp_bbyhlb (bbmc) values ('人民币')"_s);
  }

  // With no stored rows a dialog starts from its defaults, so a test sees only rows it wrote
  // itself.
  void SetUp() override { conn().exec(u"delete from sp_kdszb"_s); }

  // A dialog set up as "设置&H" shows it.
  std::unique_ptr<EntrySettingsDialog> open() {
    auto dialog = std::make_unique<EntrySettingsDialog>(purchaseReceipts());
    // Connected before setUp() so that a report made while loading would be recorded too. The
    // tests expect none: told gains one entry per successful save. The lambda holds the fixture's
    // pointer, so the dialog must not outlive the test.
    dialog->discountsShown = [this](bool shown) { told << shown; };
    EXPECT_TRUE(dialog->setUp());
    return dialog;
  }

  // The stored rows as "key mc bt sz cs", in key order.
  static QStringList rows() {
    QStringList list;
    // Nulls become '-' so that each row keeps five visible words and an unset value can be told
    // from a stored one. Sorting by key makes the result independent of the order of writing,
    // which the last test checks separately through id.
    for (const db::Row& r : conn().query(u"select gjz, mc, bt, coalesce(sz, '-'), coalesce(cs, '-') from sp_kdszb "
                                         "order by gjz"_s)) {
      QStringList values;
      for (int i = 0; i < 5; ++i) values << r.value(i).toString();
      list << values.join(u' ');
    }
    return list;
  }

  sd::test::ScriptedMessagesScope messages;
  // Collects the reports of all dialogs opened by one test, in the order of their saves.
  QList<bool> told;
};

TEST_F(EntrySettingsDialogTest, ShowsTheKindsWordsAndSavingTheDefaultsLeavesNoRow) {
  // Old rows of items now at their defaults go, a currency too when the
  // program works with a single currency.
  conn().exec(
      u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_bbmc', '交易币别', 'N', '人民币'), "
      "('cgjhgl_dj', '单价', 'N', '9'), ('cgjhgl_bcwdjh', '保存完单据后', 'N', '7')"_s);
  // Set before the dialog is opened, because the currency controls are expected to be hidden as
  // soon as it is set up.
  session::sysSettings().multiCurrencyEnabled = 0;
  auto dialog = open();
  EXPECT_EQ(dialog->objectName(), u"sp_cgjhglsz_frm"_s);
  EXPECT_EQ(dialog->windowTitle(), u"设置"_s);
  EXPECT_EQ(dialog->requiredBox(SettingKind::Partner)->text(), u"供应商"_s);
  // isHidden() is asked rather than isVisible(), as this dialog is never shown and isVisible()
  // would be false for every control in it.
  EXPECT_TRUE(dialog->requiredBox(SettingKind::Currency)->isHidden());
  EXPECT_TRUE(dialog->listBox(SettingKind::Currency)->isHidden());
  EXPECT_EQ(dialog->discountRule(u"4"_s)->text(), u"优先使用供应商折扣"_s);
  EXPECT_EQ(dialog->voucherRule(u"1"_s)->text(), u"审核采购进货时,自动生成已审核的付款单"_s);
  EXPECT_EQ(dialog->voucherRule(u"2"_s)->text(), u"审核采购进货时,自动生成未审核的付款单"_s);
  EXPECT_EQ(dialog->voucherOff()->text(), u"关闭付款管理"_s);
  EXPECT_EQ(dialog->priceChoice(u"8"_s)->text(), u"库存成本价"_s);
  // Unknown stored values show the defaults.
  EXPECT_EQ(dialog->valueBox(SettingKind::Quantity)->text(), u"0"_s);
  // The stored price source '9' and after-save choice '7' match no button, so the dialog falls
  // back to '2' and '3'. The other groups have no row at all and show '1'.
  EXPECT_TRUE(dialog->priceChoice(u"2"_s)->isChecked());
  EXPECT_TRUE(dialog->discountRule(u"1"_s)->isChecked());
  EXPECT_TRUE(dialog->voucherRule(u"1"_s)->isChecked());
  EXPECT_TRUE(dialog->cursorChoice(u"1"_s)->isChecked());
  EXPECT_TRUE(dialog->afterSaveChoice(u"3"_s)->isChecked());
  // The discount box belongs to rule 2, the uniform discount, and stays disabled while rule 1 is
  // chosen.
  EXPECT_FALSE(dialog->discountBox()->isEnabled());

  // The groups follow their switches.
  dialog->discountRule(u"2"_s)->setChecked(true);
  EXPECT_TRUE(dialog->discountBox()->isEnabled());
  // Rule 2 is still checked here, so it is the switch alone that disables the box.
  dialog->hideDiscounts()->setChecked(true);
  EXPECT_FALSE(dialog->discountRules()->isEnabled());
  EXPECT_FALSE(dialog->discountBox()->isEnabled());
  // From here the controls go back to their defaults. Anything left changed would be saved as a
  // row and the check for an empty table below would fail.
  dialog->hideDiscounts()->setChecked(false);
  dialog->discountRule(u"1"_s)->setChecked(true);
  dialog->voucherOff()->setChecked(true);
  EXPECT_FALSE(dialog->voucherRules()->isEnabled());
  dialog->voucherOff()->setChecked(false);
  EXPECT_TRUE(dialog->voucherRules()->isEnabled());

  messages->expectInformation(kSaved);
  dialog->confirm();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(rows(), QStringList{});
  // A single entry although the switch was toggled twice: the callback reports saves, not clicks.
  EXPECT_EQ(told, QList<bool>{true});
}

// Whether the title strip of a group box holds blue text.
bool titleIsBlue(QGroupBox* group) {
  // grab() renders the group box off screen, so the colour is read from the painted pixels and not
  // from a palette or style sheet.
  const QImage image = group->grab().toImage();
  // Only the top strip is scanned, one line of text plus four pixels, so that blue elsewhere in
  // the group does not count as a blue title.
  const int strip = group->fontMetrics().height() + 4;
  for (int y = 0; y < std::min(strip, image.height()); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // One matching pixel is enough. Pure blue (0, 0, 255) passes, a grey such as (160, 160, 160)
      // fails on red and green, and black fails on blue.
      if (c.blue() > 150 && c.red() < 90 && c.green() < 90) return true;
    }
  }
  return false;
}

// The group titles are blue; a rule group switched off by its box turns grey.
TEST_F(EntrySettingsDialogTest, GroupTitlesAreBlueAndASwitchedOffRuleGroupGrey) {
  auto dialog = open();
  // Needed for the loop below, which skips invisible groups; without show() it would skip all of
  // them and check nothing.
  dialog->show();
  const QList<QGroupBox*> groups = dialog->findChildren<QGroupBox*>();
  // Guards against a search that finds few or no groups, which would let the loop pass without
  // testing anything.
  ASSERT_GE(groups.size(), 5);
  for (QGroupBox* group : groups) {
    if (!group->isVisible() || group->title().isEmpty()) continue;
    EXPECT_TRUE(titleIsBlue(group)) << group->title().toStdString();
  }
  const struct {
    QCheckBox* off;
    QGroupBox* group;
  } switches[] = {{dialog->hideDiscounts(), dialog->discountRules()}, {dialog->voucherOff(), dialog->voucherRules()}};
  // Each switch is turned on and off again, which proves that the blue returns and leaves the
  // dialog unchanged for the next pair.
  for (const auto& s : switches) {
    SCOPED_TRACE(s.group->title().toStdString());
    s.off->setChecked(true);
    EXPECT_FALSE(titleIsBlue(s.group));
    s.off->setChecked(false);
    EXPECT_TRUE(titleIsBlue(s.group));
  }
}

// Three saves in a row. The first stores values away from their defaults, the second switches
// discounts and vouchers off over them, and the third returns the discounts to their default.
// After the first two, a new dialog must show what was stored.
TEST_F(EntrySettingsDialogTest, WhatIsSavedIsShownAgainAndReadByTheEntryForm) {
  auto dialog = open();
  dialog->requiredBox(SettingKind::Handler)->setChecked(true);
  dialog->valueBox(SettingKind::Handler)->setText(u"P1"_s);
  dialog->listBox(SettingKind::Warehouse)->setEditText(u"总仓"_s);
  dialog->valueBox(SettingKind::Partner)->setText(u"S1"_s);
  // Only the tick is set, without a value, so the row is stored with bt 'Y' and a null sz, listed
  // as "Y - -".
  dialog->requiredBox(SettingKind::Contact)->setChecked(true);
  dialog->valueBox(SettingKind::TaxRate)->setText(u"13"_s);
  dialog->listBox(SettingKind::Settlement)->setEditText(u"现金"_s);
  dialog->requiredBox(SettingKind::Currency)->setChecked(true);
  // Saved with two decimals, the half rounded up: 2.505 is stored and shown again as 2.51.
  dialog->valueBox(SettingKind::Quantity)->setText(u"2.505"_s);
  dialog->priceChoice(u"8"_s)->setChecked(true);
  dialog->discountRule(u"2"_s)->setChecked(true);
  dialog->discountBox()->setText(u"0.85"_s);
  dialog->voucherRule(u"2"_s)->setChecked(true);
  dialog->cursorChoice(u"2"_s)->setChecked(true);
  dialog->afterSaveChoice(u"2"_s)->setChecked(true);
  messages->expectInformation(kSaved);
  dialog->confirm();
  EXPECT_EQ(dialog->nameBox(SettingKind::Partner)->text(), u"甲供应商"_s);
  // bt carries the required tick for ordinary items, but for discount and payment it says whether
  // they are in use. The discount row fills both value columns: rule 2 in sz and the discount 0.85
  // in cs.
  EXPECT_EQ(rows(), (QStringList{
                        u"cgjhgl_bbmc 交易币别 Y - -"_s,
                        u"cgjhgl_bcwdjh 保存完单据后 N 2 -"_s,
                        u"cgjhgl_ckmc 入库仓库 N 总仓 -"_s,
                        u"cgjhgl_cw 付款 Y 2 -"_s,
                        u"cgjhgl_dj 单价 N 8 -"_s,
                        u"cgjhgl_gbwz 光标位置 N 2 -"_s,
                        u"cgjhgl_hsl 税率(%) N 13 -"_s,
                        u"cgjhgl_jbr 经办人 Y P1 -"_s,
                        u"cgjhgl_jzfs 结帐方式 N 现金 -"_s,
                        u"cgjhgl_lxr 联系人 Y - -"_s,
                        u"cgjhgl_sl 数量 N 2.51 -"_s,
                        u"cgjhgl_wldw 供应商 N S1 -"_s,
                        u"cgjhgl_zk 折扣 Y 2 0.85"_s,
                    }));
  // Reads the rows through readEntrySettings() instead of the dialog, so a key or code changed on
  // only one side is noticed. Voucher rule 2 must arrive as voucherUnaudited.
  const document::EntrySettings read = document::readEntrySettings(
      conn(), purchaseReceipts().settingsPrefix(), purchaseReceipts().settings, document::allPriceSources());
  EXPECT_EQ(read.defaultDiscount, u"0.85"_s);
  EXPECT_TRUE(read.voucherUnaudited);
  EXPECT_EQ(read.defaultQuantity, u"2.51"_s);

  // A new dialog shows the same, the names looked up.
  dialog = open();
  EXPECT_TRUE(dialog->requiredBox(SettingKind::Handler)->isChecked());
  EXPECT_FALSE(dialog->requiredBox(SettingKind::Partner)->isChecked());
  EXPECT_EQ(dialog->nameBox(SettingKind::Handler)->text(), u"张三"_s);
  EXPECT_EQ(dialog->nameBox(SettingKind::Partner)->text(), u"甲供应商"_s);
  EXPECT_EQ(dialog->listBox(SettingKind::Warehouse)->currentText(), u"总仓"_s);
  EXPECT_EQ(dialog->valueBox(SettingKind::Quantity)->text(), u"2.51"_s);
  EXPECT_TRUE(dialog->priceChoice(u"8"_s)->isChecked());
  EXPECT_TRUE(dialog->discountRule(u"2"_s)->isChecked());
  EXPECT_EQ(dialog->discountBox()->text(), u"0.85"_s);
  EXPECT_TRUE(dialog->discountBox()->isEnabled());
  EXPECT_TRUE(dialog->voucherRule(u"2"_s)->isChecked());
  EXPECT_TRUE(dialog->cursorChoice(u"2"_s)->isChecked());
  EXPECT_TRUE(dialog->afterSaveChoice(u"2"_s)->isChecked());

  // Hidden discounts and no voucher; then discounts shown without a rule.
  dialog->hideDiscounts()->setChecked(true);
  dialog->voucherOff()->setChecked(true);
  messages->expectInformation(kSaved);
  dialog->confirm();
  // Switching off also resets the details: rule 2 with 0.85 becomes rule 1 with 1, and voucher
  // rule 2 becomes 1. The two filters are joined with the discount first, which is not the key
  // order of rows().
  const QStringList hidden = rows().filter(u"cgjhgl_zk"_s) + rows().filter(u"cgjhgl_cw"_s);
  EXPECT_EQ(hidden, (QStringList{u"cgjhgl_zk 折扣 N 1 1"_s, u"cgjhgl_cw 付款 N 1 -"_s}));
  dialog = open();
  EXPECT_TRUE(dialog->hideDiscounts()->isChecked());
  EXPECT_FALSE(dialog->voucherRules()->isEnabled());
  dialog->hideDiscounts()->setChecked(false);
  dialog->discountRule(u"1"_s)->setChecked(true);
  messages->expectInformation(kSaved);
  dialog->confirm();
  EXPECT_TRUE(rows().filter(u"cgjhgl_zk"_s).isEmpty());
  // One entry for each of the three saves; opening the dialogs in between added none.
  EXPECT_EQ(told, (QList<bool>{true, false, true}));
}

// Each case changes a fresh dialog over an empty table and expects exactly one message. The limits
// are inclusive: a tax rate of 1000 and a quantity of 1000000 are saved, 1000.5 and 1000001 are
// refused. An empty quantity is accepted and leaves no row, whereas an empty uniform discount is
// refused.
TEST_F(EntrySettingsDialogTest, ChecksRefuseInTheirOrderAndWriteNothing) {
  using Fill = std::function<void(EntrySettingsDialog&)>;
  const auto text = [](SettingKind kind, const QString& value) -> Fill {
    // Captured by value, because the parameters are gone by the time the case runs.
    return [kind, value](EntrySettingsDialog& d) { d.valueBox(kind)->setText(value); };
  };
  const auto uniform = [](const QString& value) -> Fill {
    return [value](EntrySettingsDialog& d) {
      // Rule 2 has to be chosen first, as the discount box is out of use under rule 1.
      d.discountRule(u"2"_s)->setChecked(true);
      d.discountBox()->setText(value);
    };
  };
  const auto listed = [](SettingKind kind, const QString& value) -> Fill {
    return [kind, value](EntrySettingsDialog& d) { d.listBox(kind)->setEditText(value); };
  };
  struct Case {
    const char* what;
    Fill fill;
    QString message;      // empty: saved
    QString stored = {};  // the row then kept ("key bt sz cs")
  } cases[] = {
      {"unknown handler", text(SettingKind::Handler, u"P9"_s), u"人员信息中没有这个人员编号!"_s},
      {"stopped handler", text(SettingKind::Handler, u"P2"_s), u"这个人员信息已经被停用,不能再用!"_s},
      {"unknown warehouse", listed(SettingKind::Warehouse, u"外仓"_s), u"没有这个入库仓库,请从下拉框中选择!"_s},
      {"unknown supplier", text(SettingKind::Partner, u"S9"_s), u"供应商信息中没有这个供应商编号!"_s},
      {"stopped supplier", text(SettingKind::Partner, u"S2"_s), u"这个供应商编号已经被停用,不能再用!"_s},
      {"negative tax rate", text(SettingKind::TaxRate, u"-1"_s), u"税率(%)不能小于零!"_s},
      {"tax rate above 1000", text(SettingKind::TaxRate, u"1000.5"_s), u"税率(%)不能大于1000!"_s},
      {"tax rate not a number", text(SettingKind::TaxRate, u"1o"_s), u"您输入的不是小数类型的税率(%)!"_s},
      {"tax rate 1000", text(SettingKind::TaxRate, u"1000"_s), {}, u"cgjhgl_hsl N 1000 -"_s},
      {"unknown settlement", listed(SettingKind::Settlement, u"赊账"_s), u"没有这个结帐方式,请从下拉框中选择!"_s},
      {"unknown currency", listed(SettingKind::Currency, u"美元"_s), u"没有这个交易币别,请从下拉框中选择!"_s},
      {"quantity 1000000", text(SettingKind::Quantity, u"1000000"_s), {}, u"cgjhgl_sl N 1000000 -"_s},
      {"quantity 1000001", text(SettingKind::Quantity, u"1000001"_s), u"输入的数量太大了!"_s},
      {"quantity -1000001", text(SettingKind::Quantity, u"-1000001"_s), u"输入的数量太小了!"_s},
      {"quantity not a number", text(SettingKind::Quantity, u"2x"_s), u"您输入的不是小数类型的数量!"_s},
      {"quantity empty", text(SettingKind::Quantity, {}), {}, {}},
      {"discount above 1", uniform(u"1.2"_s), u"折扣应在0到1之间,不能大于1!"_s},
      {"discount below 0", uniform(u"-0.1"_s), u"折扣应在0到1之间,不能小于零!"_s},
      {"discount empty", uniform({}), u"折扣不能为空!"_s},
      {"discount not a number", uniform(u"0.8a"_s), u"折扣应在0到1之间,您输入的不是小数类型的折扣!"_s},
      {"discount 0.85", uniform(u"0.85"_s), {}, u"cgjhgl_zk Y 2 0.85"_s},
      {"the first refusal wins",
       [](EntrySettingsDialog& d) {
         // Both fields are wrong and the quantity is filled in first, yet the tax rate's message
         // is expected: the order of the checks decides, not the order of typing.
         d.valueBox(SettingKind::Quantity)->setText(u"1000001"_s);
         d.valueBox(SettingKind::TaxRate)->setText(u"-1"_s);
       },
       u"税率(%)不能小于零!"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conn().exec(u"delete from sp_kdszb"_s);
    auto dialog = open();
    c.fill(*dialog);
    messages->expectInformation(c.message.isEmpty() ? kSaved : c.message);
    dialog->confirm();
    // A QDialog's result is Rejected from the start, so this shows that a refusal did not accept
    // the dialog, not that it was closed.
    EXPECT_EQ(dialog->result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    QStringList kept;
    for (const QString& row : rows()) {
      QStringList parts = row.split(u' ');
      // "cgjhgl_hsl 税率(%) N 1000 -" becomes "cgjhgl_hsl N 1000 -". Splitting at blanks works only
      // while keys, captions and values contain none.
      parts.removeAt(1);  // the caption
      kept << parts.join(u' ');
    }
    EXPECT_EQ(kept, c.stored.isEmpty() ? QStringList{} : QStringList{c.stored});
  }
}

// Answering No must write nothing and keep the typed -3, which the second attempt saves without
// entering it again. On Yes the question comes first and the success message after it, so they are
// queued in that order.
TEST_F(EntrySettingsDialogTest, ANegativeQuantityIsSavedOnlyAfterYes) {
  auto dialog = open();
  dialog->valueBox(SettingKind::Quantity)->setText(u"-3"_s);
  messages->expectQuestion(u"输入的数量为负数,代表商品出库,是否真的要保存?"_s, Answer::No);
  sd::test::pressKey(dialog->valueBox(SettingKind::Quantity), Qt::Key_Return);  // Enter saves
  EXPECT_EQ(rows(), QStringList{});
  messages->expectQuestion(u"输入的数量为负数,代表商品出库,是否真的要保存?"_s, Answer::Yes);
  messages->expectInformation(kSaved);
  dialog->confirm();
  EXPECT_EQ(rows(), QStringList{u"cgjhgl_sl 数量 N -3 -"_s});
}

// Shows that a save is all or nothing. Quantity 0 is the default and would remove the stored 5,
// and price source 1 would add a row; both must be undone when the cursor row fails.
TEST_F(EntrySettingsDialogTest, AFailedWriteKeepsTheRowsAndTheDialog) {
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_sl', '数量', 'N', '5')"_s);
  // Makes the database itself refuse the cursor row, which is written after the quantity and price
  // rows, so the failure comes in the middle of the save.
  conn().exec(u"alter table sp_kdszb add constraint test_no_cursor check (gjz <> 'cgjhgl_gbwz')"_s);
  auto dialog = open();
  dialog->valueBox(SettingKind::Quantity)->setText(u"0"_s);
  dialog->priceChoice(u"1"_s)->setChecked(true);
  dialog->cursorChoice(u"2"_s)->setChecked(true);
  messages->expectStartingWith(ui::MessageKind::Information, u"保存数据时出现错误!"_s);
  dialog->confirm();
  // The table is shared with the other tests, and those that save cursor choice 2 would fail if
  // the constraint stayed.
  conn().exec(u"alter table sp_kdszb drop constraint test_no_cursor"_s);
  EXPECT_EQ(rows(), QStringList{u"cgjhgl_sl 数量 N 5 -"_s});
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog->cursorChoice(u"2"_s)->isChecked());
}

using sd::test::defaultCaptions;

// In the defaults of the purchase kinds the quantity follows the supplier's
// code and name, ahead of the tax rate and the two lists.
TEST_F(EntrySettingsDialogTest, TheDefaultQuantityFollowsTheSupplier) {
  const QStringList tail = {u"供应商编号"_s, u"供应商名称"_s, u"数量"_s, u"税率%"_s, u"结帐方式"_s, u"交易币别"_s};
  // Only the captions between handler and supplier differ by kind: a warehouse, a department, or
  // nothing for orders.
  for (const auto& [d, lead] :
       {std::pair{&purchaseReceipts(), QStringList{u"入库仓库"_s}},
        std::pair{&purchaseRequisitions(), QStringList{u"申请部门"_s}}, std::pair{&purchaseOrders(), QStringList{}}}) {
    SCOPED_TRACE(d->name.toStdString());
    // setUp() is not called, since the captions are already in place after construction.
    EntrySettingsDialog dialog(*d);
    EXPECT_EQ(defaultCaptions(dialog), (QStringList{u"经办人编号"_s, u"经办人姓名"_s} + lead + tail));
  }
}

// Though its box stands beside the supplier, the default quantity's row is
// written after the currency's: every row of a kind, each set away from its
// default, is written in the kind's order.
TEST_F(EntrySettingsDialogTest, TheRowsAreWrittenInTheKindsOrder) {
  // Currency has to be enabled, or its row would be missing from the expected order.
  session::sysSettings().multiCurrencyEnabled = 1;
  // Key endings without the prefix, in the order of writing. Receipts and returns add the payment
  // row cw; requisitions have none and use sqbm in place of ckmc.
  const QStringList terms{u"wldw"_s, u"lxr"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"sl"_s, u"dj"_s, u"zk"_s};
  const QStringList last{u"gbwz"_s, u"bcwdjh"_s};
  const struct {
    const document::DocumentDescriptor* kind;
    QStringList order;
  } kinds[] = {
      {&purchaseReceipts(), QStringList{u"jbr"_s, u"ckmc"_s} + terms + QStringList{u"cw"_s} + last},
      {&purchaseReturns(), QStringList{u"jbr"_s, u"ckmc"_s} + terms + QStringList{u"cw"_s} + last},
      {&purchaseRequisitions(), QStringList{u"jbr"_s, u"sqbm"_s} + terms + last},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind->name.toStdString());
    conn().exec(u"delete from sp_kdszb"_s);
    EntrySettingsDialog dialog(*k.kind);
    ASSERT_TRUE(dialog.setUp());
    for (const SettingKind kind :
         {SettingKind::Handler, SettingKind::TreePicked, SettingKind::Partner, SettingKind::Contact,
          SettingKind::TaxRate, SettingKind::Settlement, SettingKind::Currency}) {
      // Kinds differ in their items, so a control may be null and is then skipped.
      if (QCheckBox* tick = dialog.requiredBox(kind)) tick->setChecked(true);
    }
    if (QComboBox* warehouse = dialog.listBox(u"ckmc"_s)) warehouse->setEditText(u"总仓"_s);
    dialog.valueBox(SettingKind::Quantity)->setText(u"2"_s);
    // An item at its default leaves no row and would drop out of the comparison, so each choice
    // here avoids it: price source 1 instead of 2, cursor 2 instead of 1, after-save 1 instead of
    // 3.
    dialog.priceChoice(u"1"_s)->setChecked(true);
    dialog.hideDiscounts()->setChecked(true);
    if (dialog.voucherOff()) dialog.voucherOff()->setChecked(true);
    dialog.cursorChoice(u"2"_s)->setChecked(true);
    dialog.afterSaveChoice(u"1"_s)->setChecked(true);
    messages->expectInformation(kSaved);
    dialog.confirm();
    // Confirms that the success message was really shown; a save that ended silently would leave
    // it pending.
    EXPECT_EQ(messages->pending(), 0);
    QStringList written;
    // Sorted by id, which stands for the order of insertion, unlike rows(), which sorts by key.
    for (const db::Row& r : conn().query(u"select gjz from sp_kdszb order by id"_s)) written << r.value(0).toString();
    QStringList expected;
    // For receipts the prefix "cgjhgl_" and the ending "jbr" give "cgjhgl_jbr".
    for (const QString& suffix : k.order) expected << k.kind->settingsPrefix() + suffix;
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
}  // namespace sd::purchase::test
