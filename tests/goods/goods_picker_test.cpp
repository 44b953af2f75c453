/*
 * Operates the goods picker as a clerk would and checks what arrives in the target lines or in the
 * shared goodsPick() record. The picker is one shared object: obtainGoodsPicker() hands it out,
 * setContext() says where picks go and in which mode, and pickGoods() acts on the current row of
 * its list. Dialogs block their caller, so a handler is registered with the modal driver, and an
 * expected message with the scripted messages, before the step that raises it. User, options file,
 * picker and pick record outlive a test, so the fixture resets them.
 */
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "core/data/RecordSet.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/grid/DataGrid.h"
#include "core/platform/DataFolder.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "goods/BarcodeChecklist.h"
#include "tests/support/OperatorScreen.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsEntryForm.h"
#include "goods/GoodsPick.h"
#include "goods/GoodsSidePages.h"
#include "goods/GoodsPicker.h"
#include "tests/goods/pick_test_form.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::goods {
namespace {

using document::PickContext;
using document::PickMode;
using ui::ListCommand;

// The goods picker filling a line set that stands for a document's lines.
class GoodsPickerTest : public sd::test::DatabaseTest {
 protected:
  // Seeds one item that can be sold, G1 at 3.5 with barcode 690, and one stopped item, G2 with
  // spty 'Y' and no barcode.
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* sql : {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_jmwgxslb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, spty) values "
                               "('G1', '苹果', '个', '690', 3.5, 'N'), ('G2', '旧梨', '个', '', 2, 'Y')"));
    // Continuous picking is remembered from one picker to the next. Without the file the box
    // starts ticked, which the first test relies on.
    QFile::remove(platform::dataFolder() + QStringLiteral("/ZuzAD.ini"));
    forgetCustomColumns();
    lines.setFields({{"spbh", data::FieldKind::Text}, {"sptxm", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real}, {"dj", data::FieldKind::Real}, {"je", data::FieldKind::Real}});
  }
  // Picker and pick record are shared, so both go after each test. Freeing the picker here also
  // comes before the fixture's lines are destroyed, whose address its context was given.
  void TearDown() override {
    freeGoodsPicker();
    goodsPick() = {};
  }

  // The picker shown for a pick into the lines, with its list on `code`.
  GoodsPicker& show(PickMode mode, bool single = false, const QString& code = QStringLiteral("G1")) {
    GoodsPicker& picker = obtainGoodsPicker();
    // The default quantity of 2 is what the expected amounts rest on: 2 x 3.5 = 7 for G1.
    PickContext context{.mode = mode, .priceSource = "6", .defaultQuantity = "2", .target = &lines};
    // The context goes in before the picker is shown, since it decides whether the box for
    // continuous picking is visible.
    picker.setContext(context, single);
    picker.show();
    // The list has to be filled before a row can be looked up; pickGoods() then works on the row
    // made current here.
    picker.browser().showAll();
    data::RecordSet& rows = picker.browser().rows();
    rows.setCurrentRow(rows.findRow(QStringLiteral("spbh"), code));
    return picker;
  }

  data::RecordSet lines;
  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

// Follows the number of lines through four ways to pick: continuous (2), stopped goods (still 2),
// box unticked (3) and a single pick (4).
TEST_F(GoodsPickerTest, LinesComeOneAtATimeOrContinuouslyAndStoppedGoodsAreRefused) {
  GoodsPicker& picker = show(PickMode::Priced);
  EXPECT_TRUE(picker.continuousBox()->isVisible());
  EXPECT_TRUE(picker.continuousBox()->isChecked());  // no options file yet
  picker.pickGoods();
  picker.pickGoods();
  EXPECT_TRUE(picker.isVisible());
  ASSERT_EQ(lines.rowCount(), 2);
  EXPECT_EQ(lines.value(0, "dj").toDouble(), 3.5);
  // Quantity 2 from the context times the price 3.5.
  EXPECT_EQ(lines.value(0, "je").toDouble(), 7.0);

  // Stopped goods: a message, no line, the picker stays.
  picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("spbh"), QStringLiteral("G2")));
  messages->expectInformation(QStringLiteral("此商品信息已停用!"));
  picker.pickGoods();
  EXPECT_EQ(lines.rowCount(), 2);
  EXPECT_TRUE(picker.isVisible());

  // Unticked (and remembered), one pick closes the picker.
  picker.continuousBox()->click();
  // The choice is read back through the free function and not from the box, which shows that the
  // click stored it.
  EXPECT_FALSE(continuousPick(QStringLiteral("sp")));
  // The current row is still the stopped G2, so it has to go back to G1 for a line to be added.
  picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("spbh"), QStringLiteral("G1")));
  picker.pickGoods();
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(lines.rowCount(), 3);

  // A single pick hides the box and closes after the line; the box is back
  // for the next caller.
  GoodsPicker& again = show(PickMode::Priced, true);
  EXPECT_FALSE(again.continuousBox()->isVisible());
  // Ticked although hidden: a single pick must close the picker even when the box says to go on.
  again.continuousBox()->setChecked(true);
  again.pickGoods();
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(lines.rowCount(), 4);
}

// In Choose mode the result goes to goodsPick() and the target lines stay untouched. pickerStatus
// tells the caller how the picker ended: 2 for a chosen item, 1 for none.
TEST_F(GoodsPickerTest, ChoosingFillsTheRecordAndStatusTellsWhetherAnItemWasChosen) {
  GoodsPicker& picker = show(PickMode::Choose);
  EXPECT_FALSE(picker.continuousBox()->isVisible());
  picker.pickGoods();
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(goodsPick().pickerStatus, 2);
  EXPECT_EQ(goodsPick().spbh, QStringLiteral("G1"));
  EXPECT_EQ(goodsPick().spsj, QStringLiteral("3.5"));
  // The context names the lines as target in this mode too, yet nothing may be added to them.
  EXPECT_EQ(lines.rowCount(), 0);
  // Closed without a choice: 1. A stopped item may be chosen.
  GoodsPicker& closed = show(PickMode::Choose);
  closed.reject();
  EXPECT_EQ(goodsPick().pickerStatus, 1);
  // The same G2 is refused with a message in Priced mode; here it is accepted without one.
  GoodsPicker& stopped = show(PickMode::Choose, false, QStringLiteral("G2"));
  stopped.pickGoods();
  EXPECT_EQ(goodsPick().spbh, QStringLiteral("G2"));
}

// Once an item has extra barcodes, a label pick asks which of them to use and adds one line per
// ticked code. The checklist is opened twice, first to sort and leave, then to choose and confirm.
TEST_F(GoodsPickerTest, LabelsOfGoodsWithExtraBarcodesAreChosenInTheChecklist) {
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('G1', 'B1'), ('G1', 'B2')"));
  GoodsPicker& picker = show(PickMode::Labels);
  // The barcode title sorts, once one way and then the other; the ticks'
  // title sorts nothing. Leaving the checklist adds nothing and keeps the
  // picker.
  modals.whenShown<BarcodeChecklist>([](BarcodeChecklist& list) {
    // Lets the dialog finish its layout, since the clicks below depend on the positions of the
    // column titles.
    QApplication::processEvents();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("选择条码"));
    // Reads the codes in their present row order, so the sorting can be compared as one string.
    const auto order = [&list] {
      QStringList codes;
      for (int r = 0; r < list.rows().rowCount(); ++r) codes << list.rows().value(r, "txm").toString();
      return codes.join(u' ');
    };
    grid::DataGrid& grid = list.grid();
    EXPECT_EQ(grid.columnTitle("txm"), QStringLiteral("条码"));
    EXPECT_EQ(grid.columnTitle("checkbox"), QStringLiteral("选择"));
    EXPECT_EQ(grid.footerText("txm", 0), QStringLiteral("记录数"));
    // Three codes: the item's own 690 plus B1 and B2 from sp_sp_txmb.
    EXPECT_EQ(grid.footerText("txm", 1), QStringLiteral("3"));
    list.grab().save(sd::test::OperatorScreen::shotFolder() + QStringLiteral("/barcode-checklist.png"));
    QHeaderView* titles = grid.horizontalHeader();
    const auto clickTitle = [&](const char* field) {
      // The field index serves as the section number, which holds as long as the grid keeps its
      // columns in field order.
      const int section = list.rows().fieldIndex(QString::fromLatin1(field));
      // Apart enough not to make a double click.
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                        QPoint(titles->sectionViewportPosition(section) + 5, titles->height() / 2),
                        QApplication::doubleClickInterval() + 50);
    };
    EXPECT_EQ(order(), QStringLiteral("690 B1 B2"));
    clickTitle("checkbox");
    EXPECT_EQ(order(), QStringLiteral("690 B1 B2"));
    // Two clicks are needed: the first sorts upwards, which equals the starting order and would
    // prove nothing, the second reverses it.
    clickTitle("txm");
    clickTitle("txm");
    EXPECT_EQ(order(), QStringLiteral("B2 B1 690"));
    // Checked again in reversed order, where a sort caused by the ticks' title could not be
    // mistaken for the starting order.
    clickTitle("checkbox");
    EXPECT_EQ(order(), QStringLiteral("B2 B1 690"));
    list.reject();
  });
  picker.pickGoods();
  EXPECT_EQ(lines.rowCount(), 0);
  EXPECT_TRUE(picker.isVisible());
  // The goods barcode starts ticked; an empty choice is refused.
  modals.whenShown<BarcodeChecklist>([this](BarcodeChecklist& list) {
    // The second checklist starts afresh with 690 on top and ticked; the sorting of the first is
    // not carried over.
    EXPECT_EQ(list.rows().value(0, "txm").toString(), QStringLiteral("690"));
    EXPECT_TRUE(list.rows().value(0, "checkbox").toBool());
    EXPECT_FALSE(list.rows().value(1, "checkbox").toBool());
    list.tickAll(false);
    messages->expectInformation(QStringLiteral("请至少选择一个条码!"));
    list.confirm();
    EXPECT_TRUE(list.isVisible());
    // With no tick left, inverting ticks all three. Taking B1 off again leaves 690 and B2, the two
    // lines expected below.
    list.invert();
    list.rows().setValue(1, "checkbox", false);
    list.confirm();
  });
  picker.continuousBox()->setChecked(true);
  picker.pickGoods();
  ASSERT_EQ(lines.rowCount(), 2);
  EXPECT_EQ(lines.value(0, "sptxm").toString(), QStringLiteral("690"));
  EXPECT_EQ(lines.value(1, "sptxm").toString(), QStringLiteral("B2"));
  // Every chosen barcode gets the full default quantity of 2; it is not divided among them.
  EXPECT_EQ(lines.value(1, "sl").toDouble(), 2.0);
}

// Rights are checked on what the picker offers: cost columns and the lower tabs 1 and 2 are hidden
// for the ordinary operator, while the selling price stays. Browse mode drops the Pick command.
TEST_F(GoodsPickerTest, OperatorsWhoMayNotMaintainGoodsSeeNoCostsOrPartnersAndBrowsingPicksNothing) {
  // The user is set before the picker is obtained, as the columns are checked without any further
  // call.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QString()};
  GoodsPicker& picker = obtainGoodsPicker();
  EXPECT_FALSE(picker.browser().grid().isColumnShown(QStringLiteral("spcbj")));
  EXPECT_FALSE(picker.browser().grid().isColumnShown(QStringLiteral("spjj")));
  EXPECT_TRUE(picker.browser().grid().isColumnShown(QStringLiteral("spsj")));
  EXPECT_FALSE(picker.browser().lowerTabs()->isTabVisible(1));
  EXPECT_FALSE(picker.browser().lowerTabs()->isTabVisible(2));
  // The picker is shared, so the one made for this operator has to go before the administrator
  // asks for one.
  freeGoodsPicker();

  session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
  GoodsPicker& browse = obtainGoodsPicker(PickMode::Browse);
  EXPECT_FALSE(browse.browser().offers(ListCommand::Pick));
  EXPECT_TRUE(browse.browser().grid().isColumnShown(QStringLiteral("spcbj")));
}

// "查看&V" in the picker shows what a picking clerk reads and no more: no
// cost or purchase price (neither box nor caption, and no box holds their
// figures), no customer or supplier page; the form opens on its first page
// shown, whose own boxes stand below the tabs; the other boxes keep their
// lines. The same holds for the next item stepped to.
TEST_F(GoodsPickerTest, ItsViewShowsNoPurchaseCostsAndOpensOnItsFirstShownPage) {
  // Both items get the same figures because the view steps from one to the other. 7.25 and 8.75
  // occur nowhere else in the seeded data, so meeting either in a box means a cost was shown.
  conn().exec(QStringLiteral("update sp_spb set spcbj = 7.25, spjj = 8.75, spbj = 4.5 where spbh in ('G1', 'G2')"));
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('G1', '6901234567892')"));
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  GoodsPicker& picker = show(PickMode::Priced);
  // Shows that the handler ran. Had the form never opened, all checks inside it would be skipped
  // and the test would pass unnoticed.
  bool looked = false;
  modals.whenShown<GoodsEntryForm>([&looked](GoodsEntryForm& f) {
    looked = true;
    // The first pass checks the item opened, the second the one stepped to, where hidden boxes or
    // pages could come back.
    for (int step = 0; step < 2; ++step) {
      SCOPED_TRACE(step);
      QApplication::processEvents();
      for (const QString& column : {QStringLiteral("spcbj"), QStringLiteral("spjj")}) {
        EXPECT_FALSE(f.fields()->box(column)->isVisible()) << column.toStdString();
        EXPECT_FALSE(f.fields()->label(column)->isVisible()) << column.toStdString();
      }
      EXPECT_TRUE(f.fields()->box(QStringLiteral("spbj"))->isVisible());
      // Looks through every visible line edit, not just the two cost boxes, to catch a cost that
      // turns up under another name.
      for (const QLineEdit* box : f.findChildren<QLineEdit*>()) {
        if (!box->isVisible()) continue;
        EXPECT_NE(box->text(), QStringLiteral("7.25")) << box->objectName().toStdString();
        EXPECT_NE(box->text(), QStringLiteral("8.75")) << box->objectName().toStdString();
      }
      const QTabWidget* tabs = f.pages();
      EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(&f.customers())));
      EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(&f.suppliers())));
      EXPECT_TRUE(tabs->isTabVisible(tabs->currentIndex()));
      // With customers and suppliers hidden, the barcode page is the first one left and must be in
      // front.
      EXPECT_EQ(tabs->currentWidget(), &f.barcodes());
      EXPECT_TRUE(f.barcodes().isVisible());
      EXPECT_FALSE(f.customers().isVisible());
      EXPECT_FALSE(f.suppliers().isVisible());
      // The stock unit, the category and the prices shown on one line, the
      // limits, the reasonable stock and the default supplier on the next.
      const auto centreY = [&f](const QString& column) {
        // Centres are mapped to the form because boxes may have different parents, and centres
        // compare well even when box heights differ.
        const QWidget* box = f.fields()->box(column);
        return box->mapTo(&f, box->rect().center()).y();
      };
      const int second = centreY(QStringLiteral("spdwmc"));
      for (const char* column : {"spflmc", "spbj", "spzdbj", "sppfj", "spsj"}) {
        EXPECT_EQ(centreY(QString::fromLatin1(column)), second) << column;
      }
      const int third = centreY(QStringLiteral("spkcxx"));
      EXPECT_GT(third, second);
      for (const char* column : {"spkcsx", "sphlkcl", "mrgysbh", "mrgysmc"}) {
        EXPECT_EQ(centreY(QString::fromLatin1(column)), third) << column;
      }
      EXPECT_LT(centreY(QStringLiteral("spgg")), second);
      EXPECT_GT(centreY(QStringLiteral("spzk")), third);
      // G1 may stand at either end of the list, so the step goes forward if it can and back
      // otherwise. The second pass does not step again.
      if (step == 0) (f.nextButton()->isEnabled() ? f.nextButton() : f.previousButton())->click();
    }
  });
  // The handler registered above runs while this call has the form open, so looked can be read
  // right after it.
  picker.browser().view();
  EXPECT_TRUE(looked);
}

// Goes through a form's own button instead of setContext(), to show that the form passes its
// header discount to the shared picker on each pick.
TEST_F(GoodsPickerTest, AFormGetsItsLinesThroughThePickerWithItsOwnHeader) {
  test::PickTestForm form(PickMode::Priced);
  form.discount->setText(QStringLiteral("0.5"));
  modals.whenShown<GoodsPicker>([](GoodsPicker& picker) {
    picker.browser().showAll();
    picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("spbh"), QStringLiteral("G1")));
    // Unticked so that one pick closes the picker and the button's click returns.
    picker.continuousBox()->setChecked(false);
    picker.pickGoods();  // one line, then the picker closes
  });
  form.goodsButton->click();
  ASSERT_EQ(form.lines.rowCount(), 1);
  EXPECT_EQ(form.lines.value(0, "zk").toDouble(), 0.5);   // the header discount of this form
  EXPECT_EQ(form.lines.value(0, "je").toDouble(), 1.75);  // 3.5 x 0.5 x 1
  EXPECT_EQ(form.lines.rowState(0), data::RowState::New);
  // Another form's arguments never reach this one's next pick.
  test::PickTestForm other(PickMode::Priced);
  // A different discount makes a mix-up visible: if these arguments stayed in the picker, the
  // first form's next line would carry 0.1.
  other.discount->setText(QStringLiteral("0.1"));
  modals.whenShown<GoodsPicker>([](GoodsPicker& picker) { picker.reject(); });
  other.goodsButton->click();
  modals.whenShown<GoodsPicker>([](GoodsPicker& picker) {
    picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("spbh"), QStringLiteral("G1")));
    picker.pickGoods();
  });
  form.goodsButton->click();
  ASSERT_EQ(form.lines.rowCount(), 2);
  // The first form's 0.5 is back although the other form used the picker in between, so the
  // context is set anew for each opening.
  EXPECT_EQ(form.lines.value(1, "zk").toDouble(), 0.5);
}

}  // namespace
}  // namespace sd::goods
