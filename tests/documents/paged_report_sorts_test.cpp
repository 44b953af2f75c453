// Every long report of the menu can be sorted by any of its columns on the
// server: its rows, wrapped in the sorted statement, name each column and
// paging key once, so that the server takes the statement as it is given.

#include <gtest/gtest.h>

#include <memory>

#include "analysis/AnalysisWindows.h"
#include "core/data/RecordSet.h"
#include "core/data/ServerSort.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "goods/GoodsWindows.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::paged_report_sorts_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Walks the action catalogue, creates each registered window, keeps the report windows and has the
// server plan one sorted statement per column of their paged pages. The setup must register the
// windows first, because the loop passes over an action whose class is unknown without failing.
class PagedReportSortsTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    goods::registerGoodsWindows();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    finance::registerFinanceWindows();
    stock::registerStockWindows();
    requisitions::registerRequisitionWindows();
    analysis::registerAnalysisWindows();
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(PagedReportSortsTest, EveryColumnOfALongReportSortsOnTheServer) {
  int checked = 0;
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    if (action.className.isEmpty() || !ui::hasWindow(action.className)) continue;
    std::unique_ptr<QWidget> window(ui::createWindow(action.className));
    const auto* reports = dynamic_cast<ReportWindow*>(window.get());
    if (!reports) continue;
    for (const ReportPageDescriptor& page : reports->descriptor().pages) {
      // Pages without a first-rows limit, sortable titles or a statement are left out.
      if (page.paging.firstRows <= 0 || !page.sortableTitles || !page.statement) continue;
      SCOPED_TRACE((action.caption + u' ' + page.title).toStdString());
      const QString rows = page.statement({.anyOrder = true});
      data::RecordSet fields;
      // No rows are fetched; the empty result still supplies the field names and kinds used below.
      fields.setQuery(conn(), u"select * from ("_s + rows + u") as s limit 0"_s);
      ASSERT_NO_THROW(fields.open());
      data::ServerSort sort{.uniqueDescending = page.paging.descending};
      for (const QString& key : page.paging.keys) {
        // Keys differing only in case name the same column, so of "djbh" and "DJBH" just the first
        // is kept.
        if (!sort.unique.contains(key, Qt::CaseInsensitive)) sort.unique << key;
      }
      for (const grid::GridColumn& c : page.columns) {
        const int column = fields.fieldIndex(c.field);
        // A grid column with no field in the result has nothing to sort by, and is not counted.
        if (column < 0) continue;
        // Replaces the previous column's key, so each column is tried alone, with the paging keys
        // unchanged beside it.
        sort.keys = {{c.field, true}};
        sort.kinds = {fields.fieldKind(column)};
        // Explain makes the server parse and plan the statement without running the query, so an
        // ambiguous or unknown column shows up at little cost.
        EXPECT_NO_THROW(conn().query(u"explain "_s + data::sortedStatement(rows, sort, {}, 1000)))
            << c.field.toStdString();
        ++checked;
      }
    }
  }
  // Guards against an empty pass: if the filters above skipped everything, no other expectation
  // would fail. The count is of columns, not of reports.
  EXPECT_GT(checked, 100) << checked;
}

}  // namespace
}  // namespace sd::document::paged_report_sorts_test
