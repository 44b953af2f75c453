// Reports and lists on a 1366×768 screen, in the main window with its
// navigation bar: the goods panel shows the goods of the current line as soon
// as the rows are read and wherever a key moves the line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/document/windows/DocumentListWindow.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "finance/FinanceWindows.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsWindows.h"
#include "purchase/PurchaseWindows.h"
#include "purchase/ReceiptDocument.h"
#include "sales/SalesWindows.h"
#include "sales/ShipmentDocument.h"
#include "stock/StockWindows.h"
#include "tests/documents/stored_documents.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::report_screen_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class ReportScreenTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    goods::registerGoodsWindows();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    finance::registerFinanceWindows();
    stock::registerStockWindows();
    conn().exec(u"insert into sp_spb (spbh, spmc, spgg) values ('G1', '十字槽盘头自攻螺钉', 'M4×20'), "
                "('G2', '六角法兰面螺母', 'M8')"_s);
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('V1', '甲公司')"_s);
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓')"_s);
    for (const DocumentDescriptor* d : {&purchase::purchaseReceipts(), &sales::salesShipments()}) {
      test::storeTwoLineDocument(conn(), *d);
      // Audited, with long names and large amounts, as a firm's are.
      conn().exec(u"update "_s + d->lineTable() +
                  u" set spmc = case spbh when 'G1' then '十字槽盘头自攻螺钉' else '六角法兰面螺母' end, "
                  "spgg = 'M4×20', sl = 12345, dj = 1234.56, je = 15240643.2"_s);
      conn().exec(u"update "_s + d->headerTable() + u" set sfsh = 'Y', ze = 30481286.4"_s);
    }

    // The stock history of the receipt's lines, newest first.
    conn().exec(u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl) "
                "values ('G2', '2026-03-05 10:00', '01', '总仓', 'CJ2603050001', '2026-03-05', '采购进货', '审核', "
                "0, 12345, 0, 12345), ('G1', '2026-03-05 10:00', '01', '总仓', 'CJ2603050001', '2026-03-05', "
                "'采购进货', '审核', 0, 12345, 0, 12345)"_s);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().goodsPanelEnabled = 1;
  }

  // The main window at 1366×768 with the window of an action open in it.
  QWidget* open(ui::MainWindow& main, const QString& action) {
    main.resize(1366, 768);
    main.show();
    main.runAction(action);
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
  }

  test::ScriptedMessagesScope messages;
};

const QString kShots = u"/tmp/walk68"_s;

TEST_F(ReportScreenTest, GoodsPanelShowsTheCurrentLinesGoods) {
  const struct {
    const char* action;
    bool report;
    int firstGoodsRow;  // the first row that is a goods line
    const char* shot;   // the screenshot's file, for a look at the screen
  } windows[] = {{"cggl_cgjhmx", true, 0, "purchase-detail.png"},
                 {"xsgl_xschmx", true, 0, "sales-detail.png"},
                 {"cwgl_gysdzmx", true, 1, "supplier-statement.png"},
                 {"cwgl_khdzmx", true, 1, "customer-statement.png"},
                 {"kcgl_spkclsls", true, 0, "stock-history.png"},
                 {"cggl_cgjhgl", false, 0, nullptr},
                 {"xsgl_xschgl", false, 0, nullptr}};
  QDir().mkpath(kShots);
  for (const auto& w : windows) {
    SCOPED_TRACE(w.action);
    ui::MainWindow main;
    QWidget* window = open(main, QString::fromUtf8(w.action));
    ASSERT_TRUE(window);
    grid::DataGrid* grid = nullptr;
    data::RecordSet* rows = nullptr;
    goods::GoodsPanel* panel = nullptr;
    if (w.report) {
      auto* report = qobject_cast<ReportWindow*>(window);
      ASSERT_TRUE(report);
      ReportPage& page = report->page(0);
      page.showAll();
      grid = &page.grid();
      rows = &page.rows();
      panel = qobject_cast<goods::GoodsPanel*>(page.goodsPanel());
    } else {
      auto* list = qobject_cast<DocumentListWindow*>(window);
      ASSERT_TRUE(list);
      grid = &list->linesGrid();
      rows = &list->lines();
      panel = qobject_cast<goods::GoodsPanel*>(list->goodsPanel());
    }
    ASSERT_TRUE(panel);
    ASSERT_GE(rows->rowCount(), w.firstGoodsRow + 2);
    QApplication::processEvents();
    // Chosen and read, the current line's goods are on show at once; a key
    // that moves to the next line shows its goods.
    if (w.firstGoodsRow > 0) {
      EXPECT_EQ(panel->code(), QString());
      grid->setFocus();
      grid->setCurrentIndex(rows->index(w.firstGoodsRow - 1, grid->modelColumn(u"djbh"_s)));
      test::pressKey(grid, Qt::Key_Down);
    }
    EXPECT_EQ(panel->code(), u"G1"_s);
    EXPECT_EQ(panel->infoBox(u"spmc"_s)->text(), u"十字槽盘头自攻螺钉"_s);
    test::pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(panel->code(), u"G2"_s);
    EXPECT_EQ(panel->infoBox(u"spmc"_s)->text(), u"六角法兰面螺母"_s);
    if (w.shot) main.grab().save(kShots + u"/"_s + QString::fromUtf8(w.shot));
  }
}

// The detail reports open at 1366×768 with their first amounts in view: the
// names before them give the room the goods panel takes, codes, numbers and
// dates stay whole.
TEST_F(ReportScreenTest, DetailReportsOpenWithTheirAmountInView) {
  const struct {
    const char* action;
    const char* amount;
    const char* shot;
  } reports[] = {{"cggl_cgjhmx", "je", "purchase-detail-amount.png"},
                 {"xsgl_xschmx", "je", "sales-detail-amount.png"},
                 {"cggl_cgthmx", "je", nullptr},
                 {"xsgl_xscthhmx", "je", nullptr},
                 {"kcgl_spdbmx", "je", "transfer-detail.png"},
                 {"cwgl_skdmx", "bckje", "receipt-voucher-detail.png"},
                 {"cwgl_khdzmx", "wje", nullptr}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.action);
    ui::MainWindow main;
    auto* report = qobject_cast<ReportWindow*>(open(main, QString::fromUtf8(r.action)));
    ASSERT_TRUE(report);
    ReportPage& page = report->page(0);
    page.showAll();
    QApplication::processEvents();
    grid::DataGrid& grid = page.grid();
    ASSERT_TRUE(page.goodsPanel() || QString::fromUtf8(r.action).startsWith(u"cwgl"_s));
    const int column = grid.modelColumn(QString::fromUtf8(r.amount));
    ASSERT_GE(column, 0);
    const QHeaderView* titles = grid.horizontalHeader();
    EXPECT_LE(titles->sectionViewportPosition(column) + titles->sectionSize(column), grid.viewport()->width());
    // The document number and date stay whole.
    EXPECT_GE(grid.fieldWidth(u"djbh"_s), grid.fontMetrics().horizontalAdvance(u"CJ2612160001"_s));
    EXPECT_GE(grid.fieldWidth(u"kdrq"_s), grid.fontMetrics().horizontalAdvance(u"2026-12-16"_s));
    if (r.shot) main.grab().save(kShots + u"/"_s + QString::fromUtf8(r.shot));
  }
}

}  // namespace
}  // namespace sd::document::report_screen_test
