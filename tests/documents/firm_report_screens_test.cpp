// Every report and list of the menu on the screen a new operator has
// (OperatorScreen: the main window at 1366×768, its navigation bar and every
// panel shown) over a firm's real month: codes, document numbers, dates,
// amounts and totals show whole at the columns' default widths, names take
// the room a grid has to spare and never less than their designed widths,
// and a report's figures past the right edge are reached by scrolling.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

#include "admin/AdminWindows.h"
#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/grid/ColumnWidths.h"
#include "core/grid/DataGrid.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainWindow.h"
#include "finance/FinanceWindows.h"
#include "goods/GoodsWindows.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/FirmScreens.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::firm_report_screens_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FirmReportScreensTest : public test::FirmSuite {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    firm_ = seedFirmSuite();
  }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData FirmReportScreensTest::firm_;

// Columns that mean nothing cut: figures and dates by their values, codes,
// document numbers and barcodes by the last word of their caption.
bool wholeByItself(const data::RecordSet& rows, int column) {
  const data::FieldKind kind = rows.fieldKind(column);
  if (kind == data::FieldKind::Integer || kind == data::FieldKind::Real || kind == data::FieldKind::DateTime) return true;
  const QString caption = rows.caption(column).section(u'|', -1);
  for (const char* word : {"编号", "单号", "条码", "日期"}) {
    if (caption.endsWith(QString::fromUtf8(word))) return true;
  }
  return false;
}

// Window by window, the further columns that must show whole: document
// numbers whose captions do not say so, and the partner's own numbers.
const QHash<QString, QStringList>& wholeByWindow() {
  static const QHash<QString, QStringList> windows = {
      {u"cwgl_skdmx"_s, {u"销售单据"_s, u"单据编号"_s, u"往来单位编号"_s}},
      {u"cwgl_fkdmx"_s, {u"采购单据"_s, u"单据编号"_s, u"往来单位编号"_s}},
      {u"xsgl_xschgl"_s, {u"单据编号"_s, u"客户编号"_s, u"客户单号"_s}},
      {u"cggl_cgjhgl"_s, {u"单据编号"_s, u"供应商编号"_s, u"供应商单号"_s}},
      {u"xsgl_xschmx"_s, {u"单据编号"_s, u"客户单号"_s}},
      {u"cggl_cgjhmx"_s, {u"单据编号"_s, u"供应商单号"_s}},
  };
  return windows;
}

// The cells of `grid` cut at their width, "caption row: text", among the
// columns that must be whole; each caption of `named` must be a shown one.
QStringList cutCells(grid::DataGrid& grid, const data::RecordSet& rows, const QStringList& named) {
  QStringList cut;
  const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  QFont bold = grid.font();
  bold.setBold(true);
  const QFontMetrics values(grid.font());
  const QFontMetrics totals(bold);
  QStringList missing = named;
  for (int l = 0; l < rows.fieldCount(); ++l) {
    if (grid.isColumnHidden(l) || grid.horizontalHeader()->isSectionHidden(l)) continue;
    const QString caption = rows.caption(l);
    missing.removeAll(caption);
    if (!wholeByItself(rows, l) && !named.contains(caption)) continue;
    const QString field = rows.fieldName(l);
    const int width = grid.horizontalHeader()->sectionSize(l);
    for (int row = 0; row < rows.rowCount(); ++row) {
      const QString text = rows.index(row, l).data().toString();
      if (values.horizontalAdvance(text) + margin > width) cut << caption + u' ' + QString::number(row) + u": "_s + text;
    }
    for (int row = 0; row < grid.footerRowCount(); ++row) {
      const QString text = grid.footerText(field, row);
      if (totals.horizontalAdvance(text) + margin > width) cut << caption + u" footer: "_s + text;
    }
  }
  for (const QString& caption : missing) cut << caption + u" not shown"_s;
  return cut;
}

// The free-text cells (names, remarks) of `grid` cut at their column's
// width while the grid has room to spare at its right, "caption row: text".
QStringList namesCutBesideRoom(grid::DataGrid& grid) {
  const data::RecordSet* rows = grid.recordSet();
  if (!rows || rows->rowCount() == 0) return {};
  const QHeaderView* h = grid.horizontalHeader();
  int end = 0;
  for (int l = 0; l < h->count(); ++l) {
    if (!h->isSectionHidden(l)) end = std::max(end, h->sectionViewportPosition(l) + h->sectionSize(l));
  }
  const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
  const int room = grid.viewport()->width() - (grid.verticalScrollBar()->isVisible() ? 0 : scrollBar);
  if (room - end <= 2) return {};
  const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  QStringList cut;
  for (int l = 0; l < h->count(); ++l) {
    const QString field = grid.fieldOf(l);
    if (h->isSectionHidden(l) || h->sectionSize(l) == 0 || grid::shownWhole(grid.columnHolds(field))) continue;
    QFont font = grid.font();
    font.setBold(grid.isColumnBold(field));
    const QFontMetrics values(font);
    for (int row = 0; row < rows->rowCount(); ++row) {
      const QString text = rows->index(row, l).data().toString();
      if (values.horizontalAdvance(text) + margin > h->sectionSize(l)) {
        cut << rows->caption(l) + u' ' + QString::number(row) + u": "_s + text + u" with "_s +
                   QString::number(room - end) + u" to spare"_s;
        break;
      }
    }
  }
  return cut;
}

TEST_F(FirmReportScreensTest, CodesNumbersDatesAndFiguresShowWholeAndNamesTakeTheRoomToSpare) {
  int reports = 0;
  int grids = 0;
  QSet<QString> checked;
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    if (action.mode != ui::OpenMode::Mdi) continue;
    test::OperatorScreen screen;
    QWidget* window = screen.open(action.name);
    const QStringList named = wholeByWindow().value(action.name);
    SCOPED_TRACE((action.name + u' ' + action.caption).toStdString());
    // Every grid on show, its rows listed, has no name cut beside room to spare.
    const auto namesTakeTheRoom = [&] {
      for (grid::DataGrid* grid : window->findChildren<grid::DataGrid*>()) {
        if (!grid->isVisible()) continue;
        ++grids;
        const QStringList cut = namesCutBesideRoom(*grid);
        EXPECT_TRUE(cut.isEmpty()) << grid->objectName().toStdString() << ": "
                                   << cut.mid(0, 8).join(u" | "_s).toStdString();
      }
    };
    if (auto* list = qobject_cast<DocumentListWindow*>(window)) {
      list->showAll();
      QApplication::processEvents();
      namesTakeTheRoom();
      screen.shoot(u"list-"_s + action.name);
      if (named.isEmpty()) continue;
      checked << action.name;
      const QStringList cut = cutCells(list->headerGrid(), list->headerRows(), named);
      EXPECT_TRUE(cut.isEmpty()) << cut.mid(0, 8).join(u" | "_s).toStdString();
      continue;
    }
    if (auto* master = qobject_cast<dictionary::MasterListWindow*>(window)) {
      master->browser().showAll();
      QApplication::processEvents();
    }
    auto* report = qobject_cast<ReportWindow*>(window);
    if (!report) {
      if (window) namesTakeTheRoom();
      continue;
    }
    ++reports;
    if (!named.isEmpty()) checked << action.name;
    for (int p = 0; p < report->pageCount(); ++p) {
      ReportPage& page = report->page(p);
      report->showPage(p);
      page.showAll();
      test::settle(page);
      const QStringList cut = cutCells(page.grid(), page.rows(), p == 0 ? named : QStringList());
      EXPECT_TRUE(cut.isEmpty()) << "page " << p << ": " << cut.mid(0, 8).join(u" | "_s).toStdString();
      namesTakeTheRoom();
    }
    screen.shoot(u"screen-"_s + action.name);
  }
  EXPECT_GT(reports, 60);
  EXPECT_GT(grids, 100);
  EXPECT_EQ(checked.size(), wholeByWindow().size());
}

TEST_F(FirmReportScreensTest, ReportsKeepTheirDesignedWidthsAndScrollToTheirFigures) {
  // Each report opens at its left edge with every name at least as wide as
  // its window designs it, however many columns lie past the right edge;
  // the figures out there are reached by scrolling and then show whole,
  // clear of the frozen columns.
  session::sysSettings().multiCurrencyEnabled = 1;
  const struct {
    const char* action;
    QList<std::pair<QString, int>> names;  // caption, designed width
    QStringList figures;                   // captions scrolled to
  } reports[] = {
      {"xsgl_xschmx", {{u"客户名称"_s, 100}, {u"商品名称"_s, 150}}, {u"单价"_s, u"金额"_s}},
      {"cggl_cgjhmx", {{u"供应商名称"_s, 100}, {u"商品名称"_s, 150}}, {u"单价"_s, u"金额"_s}},
      {"xsgl_khxsmx", {{u"客户名称"_s, 100}, {u"商品名称"_s, 150}}, {u"转为库存数量"_s}},
      {"cwgl_skdmx",
       {{u"往来单位名称"_s, 100}, {u"收款类型"_s, 60}, {u"支付方式"_s, 60}, {u"帐户名称"_s, 60}, {u"交易币别"_s, 80}},
       {u"本次收款金额"_s}},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(report.action);
    test::OperatorScreen screen;
    auto* window = screen.openAs<ReportWindow>(QString::fromUtf8(report.action));
    ASSERT_TRUE(window);
    ReportPage& page = window->page(0);
    grid::DataGrid& grid = page.grid();
    const data::RecordSet& rows = page.rows();
    const QHeaderView* h = grid.horizontalHeader();
    // The first column of the grid on show, and each caption's column.
    const auto shownColumns = [&] {
      QHash<QString, int> columns;
      for (int visual = 0; visual < h->count(); ++visual) {
        const int l = h->logicalIndex(visual);
        const QString caption = rows.caption(l).section(u'|', -1);
        if (!h->isSectionHidden(l) && !columns.contains(caption)) columns.insert(caption, l);
      }
      return columns;
    };
    const auto namesAtTheirWidths = [&](const char* when) {
      SCOPED_TRACE(when);
      const QHash<QString, int> columns = shownColumns();
      for (const auto& [caption, width] : report.names) {
        ASSERT_TRUE(columns.contains(caption)) << caption.toStdString();
        EXPECT_GE(grid.columnWidth(columns.value(caption)), width) << caption.toStdString();
      }
    };
    // Before any row is read, and after the month's rows are.
    namesAtTheirWidths("empty");
    page.showAll();
    test::settle(page);
    ASSERT_GT(rows.rowCount(), 0);
    namesAtTheirWidths("listed");
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    screen.shoot(u"widths-"_s + QString::fromUtf8(report.action));
    const QHash<QString, int> columns = shownColumns();
    int frozenEdge = 0;
    for (int visual = 0, frozen = 0; visual < h->count() && frozen < grid.frozenColumns(); ++visual) {
      const int l = h->logicalIndex(visual);
      if (h->isSectionHidden(l)) continue;
      frozenEdge += grid.columnWidth(l);
      ++frozen;
    }
    for (const QString& caption : report.figures) {
      SCOPED_TRACE(caption.toStdString());
      ASSERT_TRUE(columns.contains(caption));
      const QModelIndex cell = rows.index(0, columns.value(caption));
      static_cast<QTableView&>(grid).scrollTo(cell);
      QApplication::processEvents();
      const QRect rect = grid.visualRect(cell);
      EXPECT_GE(rect.left(), frozenEdge);
      EXPECT_LE(rect.right(), grid.viewport()->width());
      EXPECT_EQ(grid.seenPart(rect), rect);
    }
    // Scrolled back, the names are as they were.
    grid.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    namesAtTheirWidths("scrolled back");
  }
}

}  // namespace
}  // namespace sd::document::firm_report_screens_test
