// Reports and lists on the screen a new operator has (OperatorScreen: the
// main window at 1366×768 with its navigation bar and every panel shown),
// over goods and partners of long names and amounts of nine digits: the
// goods panel shows the goods of the line last clicked, whatever the keys
// and the reading of the rows do, and each report shows the figures named
// here wholly in view once scrolled to.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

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
#include "tests/support/GridGestures.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::report_screen_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Names as a firm's are, of 18 to 24 characters with spaces.
const QString kFirstGoods = u"十字槽盘头自攻螺钉 304不锈钢 全牙"_s;
const QString kSecondGoods = u"六角法兰面螺母 8级镀锌 防松齿 细牙"_s;
const QString kSize = u"M4×20 每盒1000只 GB/T 845"_s;
const QString kPartner = u"华东五金供应链管理 上海有限公司"_s;
const QString kWarehouse = u"上海浦东新区 外高桥保税区 一号仓库"_s;

class ReportScreenTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    goods::registerGoodsWindows();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    finance::registerFinanceWindows();
    stock::registerStockWindows();
    conn().exec(u"insert into sp_spb (spbh, spmc, spgg) values ('G1', ?, ?), ('G2', ?, ?)"_s,
                {kFirstGoods, kSize, kSecondGoods, kSize});
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('V1', ?)"_s, {kPartner});
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓')"_s);
    for (const DocumentDescriptor* d : {&purchase::purchaseReceipts(), &sales::salesShipments()}) {
      test::storeTwoLineDocument(conn(), *d);
      // Audited, with long names, prices of five digits and amounts of nine,
      // as a firm's are.
      conn().exec(u"update "_s + d->lineTable() +
                      u" set spmc = case spbh when 'G1' then ? else ? end, "
                      "spgg = ?, sl = 12345, dj = 52666.4, je = 650166708"_s,
                  {kFirstGoods, kSecondGoods, kSize});
      conn().exec(u"update "_s + d->headerTable() + u" set sfsh = 'Y', ze = 1300333416, wldwmc = ?, ckmc = ?"_s,
                  {kPartner, kWarehouse});
    }

    // The stock history of the receipt's lines, newest first.
    conn().exec(u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl) "
                "values ('G2', '2026-03-05 10:00', '01', ?, 'CJ2603050001', '2026-03-05', '采购进货', '审核', "
                "0, 12345, 0, 12345), ('G1', '2026-03-05 10:00', '01', ?, 'CJ2603050001', '2026-03-05', "
                "'采购进货', '审核', 0, 12345, 0, 12345)"_s,
                {kWarehouse, kWarehouse});
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(ReportScreenTest, GoodsPanelShowsTheClickedLinesGoods) {
  const struct {
    const char* action;
    bool report;
    int firstGoodsRow;  // the first row that is a goods line
    const char* shot;   // the screenshot's name, for a look at the screen
  } windows[] = {{"cggl_cgjhmx", true, 0, "purchase-detail"},
                 {"xsgl_xschmx", true, 0, "sales-detail"},
                 {"cwgl_gysdzmx", true, 1, "supplier-statement"},
                 {"cwgl_khdzmx", true, 1, "customer-statement"},
                 {"kcgl_spkclsls", true, 0, "stock-history"},
                 {"cggl_cgjhgl", false, 0, nullptr},
                 {"xsgl_xschgl", false, 0, nullptr}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.action);
    test::OperatorScreen screen;
    QWidget* window = screen.open(QString::fromUtf8(w.action));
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
    // Read, the rows show no goods in the panel until one is clicked; a key
    // that moves to the next line leaves the goods clicked.
    EXPECT_EQ(panel->code(), QString());
    test::clickCell(*grid, w.firstGoodsRow, u"spbh"_s);
    EXPECT_EQ(panel->code(), u"G1"_s);
    EXPECT_EQ(panel->infoBox(u"spmc"_s)->text(), kFirstGoods);
    test::pressKey(Qt::Key_Down);
    EXPECT_EQ(rows->currentRow(), w.firstGoodsRow + 1);
    EXPECT_EQ(panel->code(), u"G1"_s);
    test::clickCell(*grid, w.firstGoodsRow + 1, u"spbh"_s);
    EXPECT_EQ(panel->code(), u"G2"_s);
    EXPECT_EQ(panel->infoBox(u"spmc"_s)->text(), kSecondGoods);
    if (w.shot) screen.shoot(QString::fromUtf8(w.shot));
  }
}

// Where the frozen columns end in the grid's viewport.
int frozenEdge(const grid::DataGrid& grid) {
  int edge = 0;
  int frozen = 0;
  const QHeaderView* h = grid.horizontalHeader();
  for (int v = 0; v < h->count() && frozen < grid.frozenColumns(); ++v) {
    const int l = h->logicalIndex(v);
    if (h->isSectionHidden(l)) continue;
    edge += h->sectionSize(l);
    ++frozen;
  }
  return edge;
}

// The detail reports open at their left edge, and the figures named here,
// wherever the columns before them leave them, come wholly in view clear of
// the frozen columns and of the right edge when scrolled to; codes, numbers
// and dates stay whole. A statement's goods follow its document's amounts.
TEST_F(ReportScreenTest, DetailReportsReachTheirFiguresWhole) {
  const struct {
    const char* action;
    QStringList whole;  // the columns wholly in view once scrolled to
    const char* shot;
  } reports[] = {{"cggl_cgjhmx", {u"dj"_s, u"je"_s}, "purchase-detail-amount"},
                 {"xsgl_xschmx", {u"dj"_s, u"je"_s}, "sales-detail-amount"},
                 {"cggl_cgthmx", {u"je"_s}, nullptr},
                 {"xsgl_xscthhmx", {u"je"_s}, nullptr},
                 {"kcgl_spdbmx", {u"je"_s}, "transfer-detail"},
                 {"cwgl_skdmx", {u"bckje"_s}, "receipt-voucher-detail"},
                 {"cwgl_khdzmx", {u"ze"_s, u"yje"_s, u"wje"_s}, "customer-statement"},
                 {"cwgl_gysdzmx", {u"ze"_s, u"yje"_s, u"wje"_s}, "supplier-statement"}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.action);
    test::OperatorScreen screen;
    auto* report = screen.openAs<ReportWindow>(QString::fromUtf8(r.action));
    ASSERT_TRUE(report);
    ReportPage& page = report->page(0);
    page.showAll();
    QApplication::processEvents();
    grid::DataGrid& grid = page.grid();
    ASSERT_TRUE(page.goodsPanel() || QString::fromUtf8(r.action).startsWith(u"cwgl_sk"_s));
    if (r.shot) screen.shoot(QString::fromUtf8(r.shot));
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    const int frozen = frozenEdge(grid);
    for (const QString& field : r.whole) {
      SCOPED_TRACE(field.toStdString());
      const int column = grid.modelColumn(field);
      ASSERT_GE(column, 0);
      ASSERT_FALSE(grid.isColumnHidden(column));
      // A report without rows has no cell to scroll to.
      if (page.rows().rowCount() == 0) continue;
      static_cast<QTableView&>(grid).scrollTo(page.rows().index(0, column));
      QApplication::processEvents();
      const int left = grid.columnViewportPosition(column);
      EXPECT_GE(left, frozen);
      EXPECT_LE(left + grid.columnWidth(column), grid.viewport()->width());
      grid.horizontalScrollBar()->setValue(0);
      QApplication::processEvents();
    }
    if (QString::fromUtf8(r.action).contains(u"dzmx"_s)) {
      // The goods follow the amounts in the base currency.
      EXPECT_GT(grid.columnPosition(u"spbh"_s), grid.columnPosition(u"wqswje"_s));
    }
    // The document number and date stay whole.
    EXPECT_GE(grid.fieldWidth(u"djbh"_s), grid.fontMetrics().horizontalAdvance(u"CJ2612160001"_s));
    EXPECT_GE(grid.fieldWidth(u"kdrq"_s), grid.fontMetrics().horizontalAdvance(u"2026-12-16"_s));
  }
}

// 收款单明细表 opens, before its first query, with the settled document's
// date (出货日期) as wide as a date alone, as the voucher's own date is.
TEST_F(ReportScreenTest, TheReceiptDetailOpensWithItsDatesAsWideAsADate) {
  test::OperatorScreen screen;
  auto* report = screen.openAs<ReportWindow>(u"cwgl_skdmx"_s);
  ASSERT_TRUE(report);
  QApplication::processEvents();
  grid::DataGrid& grid = report->page(0).grid();
  for (const QString& field : {u"kdrq"_s, u"rq"_s}) {
    SCOPED_TRACE(field.toStdString());
    const int column = grid.modelColumn(field);
    ASSERT_GE(column, 0);
    EXPECT_GE(grid.columnWidth(column), grid.fontMetrics().horizontalAdvance(u"2026-12-16"_s));
    EXPECT_LT(grid.columnWidth(column), grid.fontMetrics().horizontalAdvance(u"2026-12-16 00:00:00"_s));
  }
  EXPECT_EQ(grid.columnWidth(grid.modelColumn(u"rq"_s)), grid.columnWidth(grid.modelColumn(u"kdrq"_s)));
  EXPECT_EQ(grid.model()->headerData(grid.modelColumn(u"rq"_s), Qt::Horizontal).toString(), u"出货日期"_s);
}

}  // namespace
}  // namespace sd::document::report_screen_test
