// The four salesperson slots of a sales document ("业务员1" to "业务员4") print
// together or not at all: the reports about salespersons print the four, the
// others none, where one slot alone would stand for a salesperson it is not.
// Over every report of the menu.

#include <QSet>
#include <memory>

#include "admin/AdminWindows.h"
#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "core/report/ReportActions.h"
#include "core/reportwindow/ReportPage.h"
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
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::salesperson_print_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Prints every page of the report windows that the menu's action catalogue can open and searches
// the printed texts for the four slot captions. SetUp registers the menu's windows first, because
// the test skips catalogue entries whose class has no registered window. A replaced report viewer
// collects the texts, which are judged page by page.
class SalespersonPrintTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    test::registerMenuWindows();
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(SalespersonPrintTest, SlotsPrintAllFourOrNone) {
  const QStringList slotCaptions{u"业务员1"_s, u"业务员2"_s, u"业务员3"_s, u"业务员4"_s};
  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  // Takes the place of the viewer and only gathers texts. It appends, so the list has to be
  // cleared before each page is printed.
  report::reportViewer() = [&](const report::PreparedReport& r, const QString&, QWidget*) {
    for (const report::PreparedPage& p : r.pages) texts << p.texts();
  };
  QStringList withSlots;
  int printed = 0;
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    if (action.mode != ui::OpenMode::Mdi || !ui::hasWindow(action.className)) continue;
    std::unique_ptr<QWidget> window(ui::createWindow(action.className));
    // The type is known only once the window exists, so other windows are created too and freed at
    // the continue.
    auto* reports = qobject_cast<ReportWindow*>(window.get());
    if (!reports) continue;
    for (int page = 0; page < reports->pageCount(); ++page) {
      SCOPED_TRACE((action.caption + u' ' + QString::number(page)).toStdString());
      texts.clear();
      reports->showPage(page);
      reports->page(page).print();
      ASSERT_FALSE(texts.isEmpty());
      ++printed;
      QStringList shown;
      for (const QString& s : slotCaptions) {
        // Matches whole strings, so a caption inside a longer text does not count. Slots 1 and 3
        // alone would give a list of two, neither empty nor equal to the four, and fail.
        if (texts.contains(s)) shown << s;
      }
      EXPECT_TRUE(shown.isEmpty() || shown == slotCaptions) << shown.join(u", "_s).toStdString();
      if (!shown.isEmpty()) withSlots << action.caption;
    }
  }
  report::reportViewer() = saved;
  // Captions are added per page in catalogue order, so this also fixes their order and one page
  // with slots for each.
  EXPECT_EQ(withSlots, (QStringList{u"业务员业绩明细表"_s, u"业务员业绩汇总表"_s}));
  // Counts pages, not windows, and keeps the test from passing when hardly anything was printed.
  EXPECT_GE(printed, 80);
}

}  // namespace
}  // namespace sd::document::salesperson_print_test
