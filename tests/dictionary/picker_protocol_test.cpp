/*
 * Checks how a picker hands its choice to the form that opened it, through a record holding a name
 * and a status. Showing the picker sets the status to 0, a pick sets it to 2, and closing without
 * a pick sets it to 1; the name changes only with a pick. The picker is hidden rather than
 * destroyed when it closes, so its rows, filter and current row carry over to the next showing
 * until freePicker() is called. The last test follows the same exchange through pickIntoCombo().
 */
#include <QComboBox>
#include <QToolButton>

#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/FilterDialog.h"
#include "core/grid/DataGrid.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace sd::dictionary::test {
namespace {

class PickerProtocolTest : public DictionaryTest {
 protected:
  // Declared first, since `d` is initialised from it.
  const DictionaryMember& member = basic::paymentMethods();
  const DictionaryDescriptor& d = member.descriptor();
  // Refers to the record kept by the dictionary member itself, the one the picker writes to. It
  // outlives the fixture, so a test should not count on its starting values.
  FlatPick& pick = basic::paymentMethods().pick();
};

TEST_F(PickerProtocolTest, StatusCountsShowPickAndCloseAndTheNameStaysUntilTheNextPick) {
  fill(d, {QStringLiteral("现金"), QStringLiteral("转账"), QStringLiteral("支票")});
  DictionaryPicker& picker = obtainPicker(member);
  EXPECT_EQ(&obtainPicker(member), &picker);  // one instance per process
  EXPECT_EQ(picker.objectName(), QStringLiteral("sp_zffsselect_frm"));
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("支付方式"));
  EXPECT_EQ(picker.browser().grid().columnTitle(QStringLiteral("zffs")), QStringLiteral("支付方式"));

  // Neither value is one the picker would set here, so the checks below show exactly which field
  // showing it touches.
  pick = {QStringLiteral("旧值"), 7};
  picker.show();
  EXPECT_EQ(pick.pickerStatus, 0);
  EXPECT_EQ(pick.name, QStringLiteral("旧值"));  // showing changes nothing else
  picker.browser().rows().setCurrentRow(2);      // list order: 现金 支票 转账
  picker.browser().button(ui::ListCommand::Pick)->click();
  EXPECT_EQ(pick.pickerStatus, 2);
  EXPECT_EQ(pick.name, QStringLiteral("转账"));
  EXPECT_FALSE(picker.isVisible());  // hidden, not freed
  EXPECT_EQ(globalForm(d.pickerClass()), &picker);

  // Shown again: status 0, the list still on its row, the record on its pick.
  picker.show();
  EXPECT_EQ(pick.pickerStatus, 0);
  EXPECT_EQ(picker.browser().rows().currentRow(), 2);
  EXPECT_EQ(pick.name, QStringLiteral("转账"));
  // Any close without a pick leaves status 1: "退出&Q", Escape, the close box.
  for (const auto& close : std::initializer_list<std::function<void()>>{
           [&] { picker.browser().button(ui::ListCommand::Quit)->click(); },
           [&] { key(&picker.browser().grid(), Qt::Key_Escape); }, [&] { picker.close(); }}) {
    // Showing resets the status to 0, so the 1 found below comes from this close and not from the
    // one before.
    picker.show();
    close();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(pick.pickerStatus, 1);
  }
  // Three closes without a pick have left the earlier name in place, so a caller must look at the
  // status to know whether it is new.
  EXPECT_EQ(pick.name, QStringLiteral("转账"));

  // A double click picks too; Enter in the grid does not.
  picker.show();
  picker.browser().rows().setCurrentRow(0);
  // The status would be 2 and the picker hidden if Enter picked; it is still on screen, so the
  // double click below does the picking.
  key(&picker.browser().grid(), Qt::Key_Return);
  EXPECT_TRUE(picker.isVisible());
  Q_EMIT picker.browser().grid().doubleClicked(picker.browser().grid().model()->index(0, 0));
  EXPECT_EQ(pick.pickerStatus, 2);
  EXPECT_EQ(pick.name, QStringLiteral("现金"));

  // The form that used it frees it; the next use creates it anew.
  freePicker(member);
  EXPECT_EQ(globalForm(d.pickerClass()), nullptr);
  EXPECT_NE(&obtainPicker(member), nullptr);
}

TEST_F(PickerProtocolTest, PickInAnEmptyListStaysOpenAndTheCallerSeesStatusOne) {
  fill(d, {});
  DictionaryPicker& picker = obtainPicker(member);
  picker.show();
  messages->expectInformation(QStringLiteral("没有选中数据!"));
  picker.pick();
  EXPECT_TRUE(picker.isVisible());
  // The refused pick leaves the record as showing set it. Only closing the picker turns the status
  // to 1.
  EXPECT_EQ(pick.pickerStatus, 0);
  picker.reject();
  EXPECT_EQ(pick.pickerStatus, 1);
}

TEST_F(PickerProtocolTest, PickerKeepsItsFilterAndFreesTheSharedFilterDialogOnClose) {
  fill(d, {QStringLiteral("现金"), QStringLiteral("转账"), QStringLiteral("支票")});
  DictionaryPicker& picker = obtainPicker(member);
  picker.show();
  // The callback filters the picker's rows down to "转账", the one name that contains "转".
  whenShown<FilterDialog>([](FilterDialog& f) {
    f.box(0)->setText(QStringLiteral("转"));
    f.apply();
  });
  picker.browser().find();
  // The filter dialog outlives find() and is freed when the picker closes, although the picker
  // itself is only hidden.
  EXPECT_NE(globalForm(d.filterClass()), nullptr);
  picker.reject();
  EXPECT_EQ(globalForm(d.filterClass()), nullptr);
  picker.show();
  // Shown again without a new query: the filtered row is still there even though the dialog that
  // set the filter is gone.
  EXPECT_EQ(names(picker.browser().rows(), d), QStringList{QStringLiteral("转账")});
  picker.reject();
}

TEST_F(PickerProtocolTest, ComboTakesThePickAndReloadsItsItemsEitherWay) {
  fill(d, {QStringLiteral("现金"), QStringLiteral("转账")});
  QComboBox combo;
  // Editable, so the combo can hold a text that is not among its items.
  combo.setEditable(true);
  combo.setEditText(QStringLiteral("手写"));

  // Closed without a pick: the text stays, the items show what the picker changed.
  whenShown<DictionaryPicker>([](DictionaryPicker&) {
    // Adds a row behind the picker's back while it is open. The combo can only learn of it by
    // reading the table again afterwards.
    conn().exec(QStringLiteral("insert into sp_zffsb (zffs) values ('支票')"));
  });
  EXPECT_FALSE(pickIntoCombo(basic::paymentMethods(), combo));
  EXPECT_EQ(combo.currentText(), QStringLiteral("手写"));
  // The combo started without items, so the three are the two filled names and the inserted one.
  // In name order "支票" comes second.
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(1), QStringLiteral("支票"));

  whenShown<DictionaryPicker>([](DictionaryPicker& p) {
    // Row 1 is "转账" here, though the table now has "支票" in between: the picker still holds the two
    // rows it loaded before the insert.
    p.browser().rows().setCurrentRow(1);
    p.pick();
  });
  EXPECT_TRUE(pickIntoCombo(basic::paymentMethods(), combo));
  EXPECT_EQ(combo.currentText(), QStringLiteral("转账"));
  EXPECT_EQ(pick.pickerStatus, 2);
}

}  // namespace
}  // namespace sd::dictionary::test
