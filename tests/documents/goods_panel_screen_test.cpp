// The goods information panel as an operator meets it on the screen a new
// operator has (OperatorScreen: the main window at 1366×768 with its
// navigation bar and every panel shown), over a firm's month: in the reports
// and the lists it shows the goods of the row last clicked, and the arrow
// keys that browse the rows and a new reading of them leave it as it is; in
// the entry forms Tab goes past it from the header to the lines; the
// pickers' panels go with a click as before.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/GoodsPanel.h"
#include "goods/LinePicker.h"
#include "purchase/OrderDocument.h"
#include "requisitions/RequisitionDocuments.h"
#include "stock/InternalDocuments.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/FirmScreens.h"
#include "tests/support/GridGestures.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::goods_panel_screen_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class GoodsPanelScreenTest : public test::FirmSuite {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    firm_ = seedFirmSuite();
    // Documents of further kinds, of the firm's goods with their long names.
    test::seedLongDocument(conn(), firm_, purchase::purchaseOrders(), firm_.suppliers.at(0), 6);
    test::seedLongDocument(conn(), firm_, purchase::purchaseOrders(), firm_.suppliers.at(1), 4);
    test::seedLongDocument(conn(), firm_, stock::stockAdjustments(), firm_.suppliers.at(0), 5);
    test::seedLongDocument(conn(), firm_, stock::stockAdjustments(), firm_.suppliers.at(1), 3);
    test::seedLongDocument(conn(), firm_, requisitions::useRequisitions(), firm_.customers.at(0), 5);
    test::seedLongDocument(conn(), firm_, requisitions::useRequisitions(), firm_.customers.at(1), 3);
    // Goods structures: each of the first four goods made of the next two.
    for (int k = 0; k < 4; ++k) {
      const QString code = u"GZ-2026-000%1"_s.arg(k + 1);
      conn().exec(u"insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values (?, ?, '盒', 1)"_s, {code, firm_.goods.at(k)});
      conn().exec(u"insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values (?, ?, '盒', 2), (?, ?, '盒', 3)"_s,
                  {code, firm_.goods.at(k + 1), code, firm_.goods.at(k + 2)});
    }
  }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData GoodsPanelScreenTest::firm_;

QString goodsOf(const data::RecordSet& rows, int row) {
  return rows.isOpen() && row >= 0 && row < rows.rowCount() ? rows.value(row, u"spbh"_s).toString() : QString();
}

// The first row from `from` on that holds goods other than `other` (any
// goods when `other` is empty); -1 when none.
int rowOfOtherGoods(const data::RecordSet& rows, int from, const QString& other) {
  for (int row = from; row < rows.rowCount(); ++row) {
    const QString code = goodsOf(rows, row);
    if (!code.isEmpty() && code != other) return row;
  }
  return -1;
}

// Where a window shows goods rows and how it reads them again.
struct GoodsRows {
  grid::DataGrid* grid = nullptr;
  data::RecordSet* rows = nullptr;
  goods::GoodsPanel* panel = nullptr;
  std::function<void()> readAgain;
};

GoodsRows goodsRowsOf(QWidget* window) {
  GoodsRows found;
  if (auto* report = qobject_cast<ReportWindow*>(window)) {
    ReportPage& page = report->page(0);
    found.grid = &page.grid();
    found.rows = &page.rows();
    found.panel = qobject_cast<goods::GoodsPanel*>(page.goodsPanel());
    found.readAgain = [&page] {
      page.showAll();
      test::settle(page);
    };
  } else if (auto* list = qobject_cast<DocumentListWindow*>(window)) {
    found.grid = &list->linesGrid();
    found.rows = &list->lines();
    found.panel = qobject_cast<goods::GoodsPanel*>(list->goodsPanel());
    // Another document chosen with the keys: its lines are read.
    found.readAgain = [list] {
      grid::DataGrid& headers = list->headerGrid();
      test::clickCell(headers, 0, u"djbh"_s);
      test::pressKey(Qt::Key_Down);
    };
  } else if (auto* master = qobject_cast<dictionary::MasterListWindow*>(window)) {
    dictionary::MasterBrowser& browser = master->browser();
    found.grid = &browser.grid();
    found.rows = &browser.rows();
    found.panel = qobject_cast<goods::GoodsPanel*>(browser.goodsPanel());
    found.readAgain = [&browser] {
      browser.showAll();
      QApplication::processEvents();
    };
  }
  return found;
}

// Reports, the stock query and the lists, over the firm's rows: opened and
// read, the panel shows nothing; a click on a row shows its goods; the arrow
// keys move the current row to rows of other goods and the panel stays; the
// rows read again (a report's query, another document's lines) leave it as
// it was; a click on the row the keys reached shows that row's goods.
TEST_F(GoodsPanelScreenTest, ReportsAndListsChangeThePanelOnAClickOnly) {
  const struct {
    const char* action;
    const char* shot;  // the screenshot's name, for a look at the screen
  } windows[] = {
      {"kcgl_spkc", "panel-stock-query"},           // 商品库存信息
      {"cggl_cgjhmx", "panel-receipt-detail"},      // 采购进货明细表
      {"xsgl_xschhz", nullptr},                     // 销售出货汇总表
      {"cggl_cgddzxmx", nullptr},                   // 采购订单执行明细表
      {"cwgl_khdzmx", "panel-customer-statement"},  // 客户对帐明细表: document rows, then their goods
      {"cggl_cgjhgl", "panel-receipt-list"},        // 采购进货管理
      {"xsgl_xschgl", nullptr},                     // 销售出货管理
      {"kcgl_kctzgl", nullptr},                     // 库存调整管理
      {"kcgl_lydgl", nullptr},                      // 领用单管理
      {"kcgl_spgzb", "panel-structure-list"},       // 商品构造表
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.action);
    test::OperatorScreen screen;
    QWidget* window = screen.open(QString::fromUtf8(w.action));
    ASSERT_TRUE(window);
    GoodsRows g = goodsRowsOf(window);
    ASSERT_TRUE(g.grid && g.rows && g.panel);
    ASSERT_TRUE(g.panel->isVisible());
    // A report reads its rows from its query; a list has read its newest
    // documents and the first one's lines as it opened.
    if (qobject_cast<ReportWindow*>(window) || qobject_cast<dictionary::MasterListWindow*>(window)) g.readAgain();
    QApplication::processEvents();
    EXPECT_EQ(g.panel->code(), QString()) << "the rows read showed goods before any click";

    const int clicked = rowOfOtherGoods(*g.rows, 0, {});
    ASSERT_GE(clicked, 0);
    const QString clickedGoods = goodsOf(*g.rows, clicked);
    const int reached = rowOfOtherGoods(*g.rows, clicked + 1, clickedGoods);
    ASSERT_GT(reached, clicked) << "no row of other goods to move to";
    test::clickCell(*g.grid, clicked, u"spbh"_s);
    QApplication::processEvents();
    EXPECT_EQ(g.rows->currentRow(), clicked);
    EXPECT_EQ(g.panel->code(), clickedGoods);
    EXPECT_EQ(g.panel->infoBox(u"spmc"_s)->text(), g.rows->value(clicked, u"spmc"_s).toString());

    // Down to a row of other goods, and Up and Down again.
    for (int row = clicked; row < reached; ++row) test::pressKey(Qt::Key_Down);
    test::pressKey(Qt::Key_Up);
    test::pressKey(Qt::Key_Down);
    ASSERT_EQ(g.rows->currentRow(), reached);
    EXPECT_EQ(g.panel->code(), clickedGoods) << "the arrow keys changed the panel";

    // The rows read again.
    g.readAgain();
    QApplication::processEvents();
    EXPECT_EQ(g.panel->code(), clickedGoods) << "reading the rows again changed the panel";
    if (w.shot) screen.shoot(QString::fromUtf8(w.shot));

    // A click on a row of other goods shows them.
    const int next = rowOfOtherGoods(*g.rows, 0, clickedGoods);
    ASSERT_GE(next, 0);
    test::clickCell(*g.grid, next, u"spbh"_s);
    QApplication::processEvents();
    EXPECT_EQ(g.panel->code(), goodsOf(*g.rows, next));
    EXPECT_EQ(g.panel->infoBox(u"spmc"_s)->text(), g.rows->value(next, u"spmc"_s).toString());
  }
}

// Whether the focus widget `w` is `box` or inside it.
bool isIn(const QWidget* w, const QWidget* box) { return w && box && (w == box || box->isAncestorOf(w)); }

// A widget as a stop of the keyboard reads: its name, or its class.
QString stopName(const QWidget* w) {
  if (!w) return u"nothing"_s;
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The entry forms opened with "添加&N" from their lists: the operator
// enters two lines by their codes, clicks the header's last box (the
// remark 备注, or the amount paid now of the payment row that follows it)
// and presses Tab: the keyboard goes to the line boxes (商品编号%, 条码%)
// and on to the first cell of the grid's current line, never into the goods
// panel beside the grid. In the grid the panel goes with the keys, as an
// entry form's does.
TEST_F(GoodsPanelScreenTest, TabGoesFromTheHeaderToTheLinesPastThePanel) {
  const struct {
    const char* action;
    const char* lastBox;  // the column of the header's last box
  } forms[] = {{"cggl_cgjhgl", "cxyje"},
               {"xsgl_xschgl", "cxyje"},
               {"kcgl_kctzgl", "bz"},
               {"kcgl_lydgl", "bz"},
               {"kcgl_zzycxgl", "bz"}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.action);
    test::OperatorScreen screen;
    auto* list = screen.openAs<DocumentListWindow>(QString::fromUtf8(f.action));
    ASSERT_TRUE(list);
    test::ModalDriver driver;
    bool reached = false;
    driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
      QApplication::processEvents();
      LineEditor& editor = *form.lineEditor(0);
      auto* panel = qobject_cast<goods::GoodsPanel*>(editor.panel());
      ASSERT_TRUE(panel && panel->isVisible());
      QLineEdit* code = editor.codeBox();
      for (int goods : {3, 4}) {
        test::click(code, code->rect().center());
        code->selectAll();
        test::typeText(firm_.goods.at(goods));
        test::pressKey(Qt::Key_Return);
      }
      ASSERT_EQ(editor.lines().rowCount(), 2) << messages->pending();
      QWidget* last = form.header()->box(QString::fromUtf8(f.lastBox));
      ASSERT_TRUE(last && last->isVisible());
      test::click(last, last->rect().center());
      ASSERT_TRUE(isIn(QApplication::focusWidget(), last));
      QStringList stops;
      for (int k = 0; k < 8 && !isIn(QApplication::focusWidget(), &editor.grid()); ++k) {
        test::pressKey(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_FALSE(isIn(focus, panel)) << "Tab stopped in the panel on " << stopName(focus).toStdString();
        if (!isIn(focus, &editor.grid())) stops << stopName(focus);
      }
      EXPECT_EQ(stops.join(u' ').toStdString(),
                (stopName(editor.codeBox()) + u' ' + stopName(editor.barcodeBox())).toStdString());
      ASSERT_TRUE(isIn(QApplication::focusWidget(), &editor.grid()));
      const QModelIndex cell = editor.grid().currentIndex();
      EXPECT_EQ(cell.row(), 1);
      EXPECT_EQ(cell.column(), editor.grid().modelColumn(editor.grid().columns().value(0)));
      // Up to the first line: the panel shows its goods.
      test::pressKey(Qt::Key_Up);
      EXPECT_EQ(editor.lines().currentRow(), 0);
      EXPECT_EQ(panel->code(), firm_.goods.at(3));
      // Shift+Tab from the header's first box goes round to the grid of the
      // last lines, not to the panel.
      QWidget* first = form.header()->box(u"kdrq"_s);
      ASSERT_TRUE(first && first->isVisible());
      test::click(first, first->rect().center());
      ASSERT_TRUE(isIn(QApplication::focusWidget(), first));
      test::pressKey(Qt::Key_Backtab);
      EXPECT_TRUE(isIn(QApplication::focusWidget(), &form.lineEditor(form.lineSetCount() - 1)->grid()))
          << stopName(QApplication::focusWidget()).toStdString();
      form.grab().save(test::OperatorScreen::shotFolder() + u"/panel-entry-"_s + QString::fromUtf8(f.action) +
                       u".png"_s);
      reached = true;
      if (form.saveButton()->isEnabled()) messages->expectQuestion(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes);
      form.quitButton()->click();
    });
    QToolButton* add = list->button(ui::ListCommand::Add);
    ASSERT_TRUE(add);
    test::click(add, add->rect().center());
    EXPECT_TRUE(reached);
    EXPECT_EQ(driver.pending(), 0);
  }
}

// The stock picker of a receipt's entry form ("其它信息&B", "商品库存信息")
// keeps its panel as before: listed, it shows nothing; a click on a stock
// row shows its goods, the arrow keys leave them, a click on another row
// shows that row's.
TEST_F(GoodsPanelScreenTest, TheStockPickersPanelGoesWithAClick) {
  test::OperatorScreen screen;
  auto* list = screen.openAs<DocumentListWindow>(u"cggl_cgjhgl"_s);
  ASSERT_TRUE(list);
  test::ModalDriver driver;
  bool picked = false;
  driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
    QApplication::processEvents();
    QToolButton* other = nullptr;
    for (QToolButton* b : form.lineEditor()->findChildren<QToolButton*>()) {
      if (b->text() == u"其它信息&B"_s && b->isVisible()) other = b;
    }
    ASSERT_TRUE(other);
    driver.whenShown<goods::LinePicker>([&](goods::LinePicker& picker) {
      QApplication::processEvents();
      EXPECT_EQ(picker.windowTitle(), u"商品库存信息"_s);
      data::RecordSet& rows = picker.rows();
      goods::GoodsPanel* panel = picker.panel();
      ASSERT_TRUE(panel && panel->isVisible());
      EXPECT_EQ(panel->code(), QString());
      const int clicked = rowOfOtherGoods(rows, 0, {});
      ASSERT_GE(clicked, 0);
      const QString clickedGoods = goodsOf(rows, clicked);
      const int reached = rowOfOtherGoods(rows, clicked + 1, clickedGoods);
      ASSERT_GT(reached, clicked);
      test::clickCell(picker.grid(), clicked, u"spbh"_s);
      EXPECT_EQ(panel->code(), clickedGoods);
      for (int row = clicked; row < reached; ++row) test::pressKey(Qt::Key_Down);
      ASSERT_EQ(rows.currentRow(), reached);
      EXPECT_EQ(panel->code(), clickedGoods);
      test::clickCell(picker.grid(), reached, u"spbh"_s);
      EXPECT_EQ(panel->code(), goodsOf(rows, reached));
      EXPECT_EQ(panel->infoBox(u"spmc"_s)->text(), rows.value(reached, u"spmc"_s).toString());
      picker.grab().save(test::OperatorScreen::shotFolder() + u"/panel-stock-picker.png"_s);
      picked = true;
      test::pressKey(Qt::Key_Escape);
    });
    // The menu entry clicked once the menu is up.
    QTimer menuWatch;
    menuWatch.setInterval(20);
    QObject::connect(&menuWatch, &QTimer::timeout, [&menuWatch] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions()) {
        if (a->text() != u"商品库存信息"_s) continue;
        menuWatch.stop();
        test::click(menu, menu->actionGeometry(a).center());
        return;
      }
    });
    menuWatch.start();
    test::click(other, other->rect().center());
    menuWatch.stop();
    EXPECT_TRUE(picked);
    form.quitButton()->click();
  });
  QToolButton* add = list->button(ui::ListCommand::Add);
  ASSERT_TRUE(add);
  test::click(add, add->rect().center());
  EXPECT_EQ(driver.pending(), 0);
  EXPECT_TRUE(picked);
}

}  // namespace
}  // namespace sd::document::goods_panel_screen_test
