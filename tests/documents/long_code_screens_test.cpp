// The reports and the shipment list on the screen a new operator has
// (OperatorScreen: the main window at 1366×768, its navigation bar and every
// panel shown) once they list a firm whose codes run to 18 characters, its
// warehouse's name to 19 and its goods names to 24 with spaces, at amounts
// of nine digits: the codes show whole, and the figures each window is
// opened for, past the right edge, show whole once scrolled to.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "core/document/windows/DocumentListWindow.h"
#include "core/grid/DataGrid.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::long_code_screens_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class LongCodeScreensTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    test::registerMenuWindows();
    const test::FirmData firm = test::seedFirm(conn());
    month_ = test::seedLongCodeMonth(conn(), firm);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  static test::LongCodeMonth month_;
  test::ScriptedMessagesScope messages;
};

test::LongCodeMonth LongCodeScreensTest::month_;

// The grid as shown, "caption position+width; …", for the failures.
std::string shownColumns(const grid::DataGrid& grid, const data::RecordSet& rows) {
  const QHeaderView* h = grid.horizontalHeader();
  std::string shown;
  for (int visual = 0; visual < h->count(); ++visual) {
    const int l = h->logicalIndex(visual);
    if (h->isSectionHidden(l)) continue;
    shown += rows.caption(l).section(u'|', -1).toStdString() + " " + std::to_string(grid.columnViewportPosition(l)) +
             "+" + std::to_string(grid.columnWidth(l)) + "; ";
  }
  return shown;
}

// The first shown column of a caption (its lower level), -1 when none.
int columnOf(const grid::DataGrid& grid, const data::RecordSet& rows, const QString& caption) {
  const QHeaderView* h = grid.horizontalHeader();
  for (int visual = 0; visual < h->count(); ++visual) {
    const int l = h->logicalIndex(visual);
    if (!h->isSectionHidden(l) && rows.caption(l).section(u'|', -1) == caption) return l;
  }
  return -1;
}

// Checks that the grid, opened not scrolled across, shows every value and
// total of the columns `whole` and `reached` within their widths, and that
// scrolling to a column `reached` brings it clear of the frozen columns and
// of the right edge; `seen` values must be among the rows (the long month's
// were listed).
void expectWhole(grid::DataGrid& grid, const data::RecordSet& rows, const QStringList& whole,
                 const QStringList& reached, const QStringList& seen) {
  const std::string shown = shownColumns(grid, rows);
  const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  QFont bold = grid.font();
  bold.setBold(true);
  EXPECT_EQ(grid.horizontalScrollBar()->value(), 0) << shown;
  int frozenEdge = 0;
  const QHeaderView* h = grid.horizontalHeader();
  for (int visual = 0, frozen = 0; visual < h->count() && frozen < grid.frozenColumns(); ++visual) {
    if (h->isSectionHidden(h->logicalIndex(visual))) continue;
    frozenEdge += grid.columnWidth(h->logicalIndex(visual));
    ++frozen;
  }
  QStringList found = seen;
  for (const QString& caption : whole + reached) {
    SCOPED_TRACE(caption.toStdString());
    const int l = columnOf(grid, rows, caption);
    ASSERT_GE(l, 0) << shown;
    const QFontMetrics values(grid.isColumnBold(grid.fieldOf(l)) ? bold : grid.font());
    for (int row = 0; row < rows.rowCount(); ++row) {
      const QString text = rows.index(row, l).data().toString();
      found.removeAll(text);
      EXPECT_LE(values.horizontalAdvance(text) + margin, grid.columnWidth(l)) << "row " << row << " " << text.toStdString()
                                                                               << ": " << shown;
    }
    for (int row = 0; row < grid.footerRowCount(); ++row) {
      const QString text = grid.footerText(grid.fieldOf(l), row);
      EXPECT_LE(QFontMetrics(bold).horizontalAdvance(text) + margin, grid.columnWidth(l)) << text.toStdString();
    }
    if (!reached.contains(caption) || rows.rowCount() == 0) continue;
    static_cast<QTableView&>(grid).scrollTo(rows.index(0, l));
    QApplication::processEvents();
    EXPECT_GE(grid.columnViewportPosition(l), frozenEdge) << shown;
    EXPECT_LE(grid.columnViewportPosition(l) + grid.columnWidth(l), grid.viewport()->width())
        << "in " << grid.viewport()->width() << ": " << shownColumns(grid, rows);
    grid.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(u", "_s).toStdString();
}

TEST_F(LongCodeScreensTest, ReportsListingLongCodesShowTheirFiguresWhole) {
  const QString goods = month_.goods.first();
  const QString voucher = month_.vouchers.first();
  const struct {
    const char* action;
    QStringList whole;   // captions of columns whose values must show whole
    QStringList reached;  // and of those scrolled to
    QStringList seen;    // values of the long month among the rows
  } reports[] = {
      {"xsgl_xschmx", {u"单据编号"_s, u"商品编号"_s}, {u"单价"_s, u"折扣"_s, u"金额"_s}, {goods, month_.shipments.first()}},
      {"cggl_cgjhmx", {u"单据编号"_s, u"商品编号"_s}, {u"单价"_s, u"折扣"_s, u"金额"_s}, {goods, month_.receipts.first()}},
      {"cwgl_skdmx",
       {u"往来单位编号"_s, u"单据编号"_s, u"销售单据"_s},
       {u"本次收款金额"_s},
       {month_.customer, voucher, month_.shipments.first()}},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(report.action);
    test::OperatorScreen screen;
    auto* window = screen.openAs<ReportWindow>(QString::fromUtf8(report.action));
    ASSERT_TRUE(window);
    ReportPage& page = window->page(0);
    page.showAll();
    QElapsedTimer waited;
    waited.start();
    while (page.isReading() && waited.elapsed() < 10000) QTest::qWait(10);
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
    screen.shoot(u"long-codes-"_s + QString::fromUtf8(report.action));
    expectWhole(page.grid(), page.rows(), report.whole, report.reached, report.seen);
  }
}

TEST_F(LongCodeScreensTest, ReceiptVoucherDetailShowsItsDatesAsWideAsTheyAre) {
  // The dates of the settled shipments show without a time: their column
  // is no wider than a date and its margins.
  test::OperatorScreen screen;
  auto* window = screen.openAs<ReportWindow>(u"cwgl_skdmx"_s);
  ASSERT_TRUE(window);
  ReportPage& page = window->page(0);
  page.showAll();
  QElapsedTimer waited;
  waited.start();
  while (page.isReading() && waited.elapsed() < 10000) QTest::qWait(10);
  QApplication::processEvents();
  grid::DataGrid& grid = page.grid();
  const int l = columnOf(grid, page.rows(), u"出货日期"_s);
  ASSERT_GE(l, 0) << shownColumns(grid, page.rows());
  const int date = grid.fontMetrics().horizontalAdvance(u"2027-02-21"_s);
  EXPECT_GE(grid.columnWidth(l), date);
  EXPECT_LE(grid.columnWidth(l), date + 24) << shownColumns(grid, page.rows());
}

TEST_F(LongCodeScreensTest, ShipmentListShowsTheCustomersNumbersWhole) {
  test::OperatorScreen screen;
  auto* list = screen.openAs<DocumentListWindow>(u"xsgl_xschgl"_s);
  ASSERT_TRUE(list);
  list->showAll();
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
  screen.shoot(u"long-codes-xsgl_xschgl"_s);
  ASSERT_GE(list->headerRows().rowCount(), 37);
  expectWhole(list->headerGrid(), list->headerRows(), {u"单据编号"_s, u"客户编号"_s}, {u"总额"_s, u"客户单号"_s},
               {month_.customer, u"PO-2027-02-3036"_s});
}

}  // namespace
}  // namespace sd::document::long_code_screens_test
