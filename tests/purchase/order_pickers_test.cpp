// The pickers on the road requisition -> order -> receipt: the requisition
// picker and the order copy picker of the order form, the order picker of
// the receipt form.

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "core/document/PostingService.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/platform/PickerOptions.h"
#include "purchase/OrderDocument.h"
#include "purchase/RequisitionDocument.h"
#include "tests/purchase/source_picker_fixture.h"
#include "tests/support/ModalDriver.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;

using document::SourcePicker;
using ui::ListCommand;

// Drives the pickers through the form's own menu: runEntry() registers a handler with the modal
// driver, triggers the entry, and the handler works on the picker while it is open. What was
// picked is then read back from the form with formLine() and header().
class OrderPickersTest : public SourcePickerFixture {
 protected:
  // The entries of the form's "其它信息&B" menu.
  QStringList menu() const {
    QStringList texts;
    for (const QAction* a : form->lineEditor()->otherMenu()->actions()) texts << a->text();
    return texts;
  }
  // Runs the menu's entry `text` with `use` on the picker it shows.
  void runEntry(const QString& text, const std::function<void(SourcePicker&)>& use) {
    QAction* entry = nullptr;
    for (QAction* a : form->lineEditor()->otherMenu()->actions()) {
      if (a->text() == text) entry = a;
    }
    // A fatal assertion returns from runEntry() only, so the calling test goes on with its own
    // checks even when the entry is missing.
    ASSERT_TRUE(entry) << text.toStdString();
    // Registered before the trigger, since the picker runs modally and the code after the trigger
    // gets its turn only once the picker has closed. The handler holds `use` by reference, so it
    // has to run before runEntry() returns.
    driver.whenShown<SourcePicker>([&use](SourcePicker& p) {
      use(p);
      // Closes a picker that `use` left open, so that the trigger below can return.
      p.reject();
    });
    entry->trigger();
  }
  // Keeps the row order, so comparing the result with a list checks count and order as well as the
  // numbers.
  static QStringList numbers(const data::RecordSet& rows) {
    QStringList list;
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, u"djbh"_s).toString();
    return list;
  }
  QString header(const char* column) const { return form->header()->text(QString::fromLatin1(column)); }

  sd::test::ModalDriver driver;
};

TEST_F(OrderPickersTest, RequisitionLinesBecomeOrderLinesWithWhatRemainsAndTheirLink) {
  document(purchaseRequisitions(), u"CS2603020001"_s);
  // Of 20 ordered at price 8 and discount 0.9, 5 are already executed, which leaves 15. The stored
  // amount 150 is deliberately not 20 * 8 * 0.9 = 144, so a copied or prorated amount would show.
  const qlonglong part = line(requisitionPicker(), u"CS2603020001"_s, "G1", 20, 8, 0.9, 150, 5);
  const qlonglong whole = line(requisitionPicker(), u"CS2603020001"_s, "G2", 4, 5, 1, 20);
  document(purchaseRequisitions(), u"CS2603020002"_s, "N");
  openForm(purchaseOrders());
  // Compares the whole list, so an added, missing or reordered entry fails here.
  EXPECT_EQ(menu(), (QStringList{u"采购申请"_s, u"采购订单"_s, u"供应商--商品关联"_s, u"库存报警信息"_s,
                                 u"采购计划分析表"_s}));

  runEntry(u"采购申请"_s, [](SourcePicker& p) {
    EXPECT_EQ(p.objectName(), u"sp_cgsqglselect_frm"_s);
    EXPECT_EQ(p.windowTitle(), u"采购申请管理"_s);
    EXPECT_EQ(numbers(p.headerRows()), QStringList{u"CS2603020001"_s});  // audited and open only
    EXPECT_EQ(p.browser().linesGrid().columnTitle(u"ddsl"_s), u"已订数量"_s);
    p.pickAll();
  });
  ASSERT_EQ(formLines(), 2);
  const struct {
    const char* spbh;
    double sl;
    double je;
    qlonglong ydid;
  } expected[] = {{"G1", 15, 108, part}, {"G2", 4, 20, whole}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(formLine(i, "spbh").toString(), QString::fromLatin1(expected[i].spbh));
    EXPECT_DOUBLE_EQ(formLine(i, "sl").toDouble(), expected[i].sl);
    EXPECT_DOUBLE_EQ(formLine(i, "je").toDouble(), expected[i].je);
    EXPECT_EQ(formLine(i, "yddh").toString(), u"CS2603020001"_s);
    EXPECT_EQ(formLine(i, "ydid").toLongLong(), expected[i].ydid);
  }
  // The requisition's supplier and terms, not its department.
  EXPECT_EQ(header("wldwbh"), u"V1"_s);
  EXPECT_EQ(header("hsl"), u"17"_s);

  // Once the order is audited nothing remains of the requisition, which is
  // complete and refused.
  ASSERT_TRUE(form->saveDocument());
  // Posting works on the stored document by its number, so the form has to be saved first.
  const QString order = form->header()->number();
  ASSERT_TRUE(document::postDocument(conn(), *purchaseOrders().kind, document::DocumentOperation::Audit, order).ok());
  // 5 were executed before and the order adds 15 and 4, which gives 24, the full 20 + 4
  // requisitioned.
  EXPECT_EQ(conn().scalar(u"select sum(ddsl) from sp_cgsqjlb where djbh = 'CS2603020001'"_s).toDouble(), 24);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_cgddjlb where djbh = ? and yddh = 'CS2603020001'"_s, {order})
                .toInt(),
            2);
  openForm(purchaseOrders());
  runEntry(u"采购申请"_s, [this](SourcePicker& p) {
    // The requisition is complete by now and the picker's opening list holds open ones only, so
    // the list is switched before selecting.
    p.showRecent();
    select(p, u"CS2603020001"_s);
    EXPECT_DOUBLE_EQ(p.browser().lines().value(0, u"hssl"_s).toDouble(), 0);
    EXPECT_EQ(p.headerRows().value(p.headerRows().currentRow(), u"sfone"_s).toString(), u"Y"_s);
    // The expected message is scripted before pickAll(), which raises it during the call.
    messages->expectInformation(u"此单据已经处于完成状态了!"_s);
    p.pickAll();
  });
  EXPECT_EQ(formLines(), 0);
}

TEST_F(OrderPickersTest, OrderLinesBecomeReceiptLinesWithWhatRemainsAndTheirLink) {
  document(purchaseOrders(), u"CD2603020001"_s);
  const qlonglong id = line(orderPicker(), u"CD2603020001"_s, "G1", 10, 8, 0.9, 75, 4);
  line(orderPicker(), u"CD2603020001"_s, "G2", 3, 5, 1, 15, 3);
  // Audited but void, so the order picker must not list it.
  document(purchaseOrders(), u"CD2603020002"_s, "Y", "Y");
  openForm(purchaseReceipts());

  // The order picker and the order copy picker share "连续选择".
  platform::setPickerOption(u"cgddgl"_s, u"bs"_s, false);
  runEntry(u"采购订单"_s, [](SourcePicker& p) {
    EXPECT_EQ(p.objectName(), u"sp_cgddglselect_frm"_s);
    EXPECT_EQ(p.windowTitle(), u"采购订单管理"_s);
    EXPECT_FALSE(p.continuousBox()->isChecked());
    EXPECT_EQ(numbers(p.headerRows()), QStringList{u"CD2603020001"_s});
    EXPECT_EQ(p.browser().linesGrid().columnTitle(u"jhsl"_s), u"已进数量"_s);
    select(p, u"CD2603020001"_s);
    p.pickAll();
    // With continuous selection off, pickAll() closes the picker itself; this is checked before
    // runEntry() rejects it.
    EXPECT_FALSE(p.isVisible());
  });
  SourcePicker copyPicker(orderCopyPicker());
  EXPECT_FALSE(copyPicker.continuousBox()->isChecked());
  ASSERT_EQ(formLines(), 1);  // the received line is left out
  EXPECT_EQ(formLine(0, "spbh").toString(), u"G1"_s);
  // 10 ordered less 4 received leaves 6, and 6 * 8 * 0.9 = 43.2; a share of the stored 75 would be
  // 45.
  EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), 6);
  EXPECT_DOUBLE_EQ(formLine(0, "je").toDouble(), 43.2);
  EXPECT_EQ(formLine(0, "yddh").toString(), u"CD2603020001"_s);
  EXPECT_EQ(formLine(0, "ydid").toLongLong(), id);
  EXPECT_EQ(header("wldwbh"), u"V1"_s);
}

// An order moves no stock: a line with a negative quantity or amount is
// taken like any other, by pick and by pick all.
TEST_F(OrderPickersTest, TheOrderPickerTakesNegativeLines) {
  document(purchaseOrders(), u"CD2603020001"_s);
  line(orderPicker(), u"CD2603020001"_s, "G1", -2, 8, 1, -16);
  line(orderPicker(), u"CD2603020001"_s, "G2", -3, 5, 1, -15);
  openForm(purchaseReceipts());
  SourcePicker& p = picker(orderPicker());
  // Keeps the picker open through the three picks that follow.
  p.continuousBox()->setChecked(true);
  p.omitCompletedBox()->setChecked(false);  // nothing of -2 remains to be done
  select(p, u"CD2603020001"_s, 0);
  p.pick();
  select(p, u"CD2603020001"_s, 1);
  p.pick();
  p.pickAll();
  // Two lines from the single picks and two more from pickAll(): a source line taken again is
  // appended, not merged with the earlier one.
  ASSERT_EQ(formLines(), 4);
  EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), -2);
  EXPECT_DOUBLE_EQ(formLine(1, "je").toDouble(), -15);
}

TEST_F(OrderPickersTest, TheOrderCopyPickerCopiesAnyOrderAsEnteredWithoutALink) {
  document(purchaseOrders(), u"CD2603020001"_s, "Y", "Y", "V3");  // void
  // Fully received, 10 of 10, so a picker going by what remains would bring nothing. The amount
  // 72.04 differs from 10 * 8 * 0.9 = 72, which shows whether the stored amount is copied or
  // recomputed.
  line(orderPicker(), u"CD2603020001"_s, "G1", 10, 8, 0.9, 72.04, 10);
  document(purchaseOrders(), u"CD2603020002"_s, "N");
  openForm(purchaseOrders());
  // The same order is copied twice into one form, and the second copy adds its line beside the
  // first.
  for (int time = 0; time < 2; ++time) {
    runEntry(u"采购订单"_s, [](SourcePicker& p) {
      EXPECT_EQ(p.objectName(), u"sp_cgddglselect_cgdd_frm"_s);
      for (ListCommand c : {ListCommand::Unfinished, ListCommand::Audit, ListCommand::Complete, ListCommand::View}) {
        EXPECT_FALSE(p.offers(c));
      }
      EXPECT_EQ(p.headerRows().rowCount(), 2);  // every state
      select(p, u"CD2603020001"_s);
      p.pick();
    });
  }
  ASSERT_EQ(formLines(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(formLine(i, "sl").toDouble(), 10);
    EXPECT_DOUBLE_EQ(formLine(i, "je").toDouble(), 72.04);
    EXPECT_DOUBLE_EQ(formLine(i, "zk").toDouble(), 0.9);
    // Both halves of the link stay unset, the source number as well as the source line's id.
    EXPECT_TRUE(formLine(i, "yddh").toString().isEmpty());
    EXPECT_TRUE(formLine(i, "ydid").isNull());
  }
  EXPECT_EQ(header("wldwbh"), u"V3"_s);
}

}  // namespace
}  // namespace sd::purchase::test

namespace sd::purchase::test {
namespace {

// "审核&W" audits the source document: an operator sees it only with the
// source kind's audit right. "完成&H" needs no right.
TEST_F(OrderPickersTest, AuditNeedsTheSourceKindsAuditRightCompleteNone) {
  // The current user is shared session state. It is put back at the end, and the checks between
  // are non-fatal, so a failed one does not skip that.
  const session::User administrator = session::curUser();
  for (const bool granted : {false, true}) {
    SCOPED_TRACE(granted);
    session::curUser() = {u"0007"_s, u"王五"_s, granted ? purchaseOrders().auditRight() : QString()};
    // Built anew in each pass, after the user has been switched, so that it is set up under that
    // user's rights.
    SourcePicker picker(orderPicker());
    // The picker is never shown, so isVisible() would be false for both buttons; isVisibleTo()
    // tells whether the button would appear if the picker were shown.
    EXPECT_EQ(picker.button(ui::ListCommand::Audit)->isVisibleTo(&picker), granted);
    EXPECT_TRUE(picker.button(ui::ListCommand::Complete)->isVisibleTo(&picker));
  }
  session::curUser() = administrator;
}

}  // namespace
}  // namespace sd::purchase::test
