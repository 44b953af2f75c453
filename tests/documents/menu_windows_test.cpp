// Every action of the main menu against the windows the program registers:
// an action that opens a window finds it, of the kind it opens (an MDI child
// or a modal dialog), under the action's class and form name, and carries
// the caption of its action, which an MDI window's open-window tab shows.

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <memory>

#include "admin/AdminWindows.h"
#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/MdiChild.h"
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

namespace sd::document::menu_windows_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class MenuWindowsTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    // What the client registers as it starts.
    test::registerMenuWindows();
    ui::registerWindow(u"Tsp_lxwm_frm"_s, [] { return new ui::ContactDialog; });
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(MenuWindowsTest, EveryMenuActionOpensItsOwnWindow) {
  int windows = 0;
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    SCOPED_TRACE((action.name + u' ' + action.caption).toStdString());
    if (action.mode != ui::OpenMode::Mdi && action.mode != ui::OpenMode::Modal) {
      EXPECT_TRUE(action.className.isEmpty());
      continue;
    }
    ASSERT_TRUE(ui::hasWindow(action.className)) << action.className.toStdString();
    std::unique_ptr<QWidget> window(ui::createWindow(action.className));
    ASSERT_NE(window, nullptr);
    ++windows;
    if (action.mode == ui::OpenMode::Modal) {
      EXPECT_NE(qobject_cast<QDialog*>(window.get()), nullptr) << "not a dialog";
      EXPECT_EQ(window->objectName(), action.formName);
      EXPECT_EQ(window->windowTitle(), action.caption);
      continue;
    }
    const auto* child = qobject_cast<ui::MdiChild*>(window.get());
    ASSERT_NE(child, nullptr) << "not an MDI window";
    EXPECT_EQ(child->className(), action.className);
    EXPECT_EQ(child->formName(), action.formName);
    // The main window gives a window without a caption its action's one.
    if (!child->windowTitle().isEmpty()) {
      EXPECT_EQ(child->windowTitle(), action.caption);
    }
  }
  EXPECT_EQ(windows, 177);
}

// "网格列&T" of a document list: the upper grid, a separator, the lower grid.
TEST_F(MenuWindowsTest, TheGridColumnsMenuSeparatesTheUpperGridFromTheLower) {
  for (const QString& className : {u"Tsp_jcdgl_frm"_s, u"Tsp_cgjhgl_frm"_s}) {
    SCOPED_TRACE(className.toStdString());
    std::unique_ptr<QWidget> window(ui::createWindow(className));
    auto* list = qobject_cast<DocumentListWindow*>(window.get());
    ASSERT_NE(list, nullptr);
    QStringList entries;
    for (const QAction* a : list->columnsMenu()->actions()) entries << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(entries, (QStringList{u"上面网格"_s, u"-"_s, u"下面网格"_s}));
  }
}

}  // namespace
}  // namespace sd::document::menu_windows_test
