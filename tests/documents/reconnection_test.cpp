// A connection the server ended while the operator works: a list's reading
// and a window's opening offer to connect again ("提示信息", "连接"), and the
// list reads, the window opens, once it is back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "basic/PartnerWindows.h"
#include "basic/Partners.h"
#include "basic/Warehouses.h"
#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/MainWindow.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/PurchaseWindows.h"
#include "purchase/ReceiptReports.h"
#include "purchase/ReceiptDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::reconnection_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Ends the client's database session from the server side, then drives list windows, a report and
// the main window through the dialog that offers to reconnect. endAccountSetConnection kills the
// backend over a second connection, a ModalDriver answers the dialog, and column reads the record
// sets to see whether the expected rows arrived. Order matters: the answer is registered before
// the refresh or action that raises the dialog, because the dialog has to be answered while that
// call is still running.
class ReconnectionTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::curCompany() = {u"测试公司"_s, {}, {}, {}};
    session::sysSettings() = session::defaultSystemSettings();
    purchase::registerPurchaseWindows();
    basic::registerPartnerWindows();
    // The warehouse list gets its factory here, under the class name that the dictionary case
    // later passes to ui::createWindow.
    ui::registerWindow(basic::warehouseMember().descriptor().listClass(),
                       [] { return new dictionary::DictionaryListWindow(basic::warehouseMember()); });
  }

  // The server ends the account-set connection; `meanwhile` runs on another
  // connection before the client notices.
  static void endAccountSetConnection(const QString& meanwhile = {}) {
    // Asked over the connection about to die, since pg_backend_pid names the backend that runs the
    // query; asked over `other` it would give the wrong process.
    const qint64 pid = conn().scalar(u"select pg_backend_pid()"_s).toLongLong();
    {
      // The inner block ends the life of `other` before its name is removed below.
      const db::Connection other = openExtra(u"other"_s);
      other.exec(u"select pg_terminate_backend(?)"_s, {pid});
      QElapsedTimer clock;
      clock.start();
      // pg_terminate_backend only signals the process, so the loop polls until the backend has
      // left pg_stat_activity, for five seconds at most.
      while (other.scalar(u"select count(*) from pg_stat_activity where pid = ?"_s, {pid}).toInt() > 0 &&
             clock.elapsed() < 5000) {
      }
      // Run once the wait is over, so the client's old session had no chance to read what is added
      // here.
      if (!meanwhile.isEmpty()) other.exec(meanwhile);
    }
    db::Connection::remove(u"other"_s);
  }

  // Gives one field of every row as text, in row order; a set without rows gives an empty list, in
  // which no value is found.
  static QStringList column(const data::RecordSet& rows, const QString& field) {
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r) values << rows.value(r, field).toString();
    return values;
  }

  test::ScriptedMessagesScope messages;
};

// The list windows of the three list designs and a report: refreshed after the server
// ended the connection, each offers to connect again and, answered with
// "连接", reads its list anew, with what was added meanwhile.
TEST_F(ReconnectionTest, AListWhoseReadingLostTheConnectionOffersToConnectAndReadsAgain) {
  // Each case holds the window to create, the row to add and the functions that reach its record
  // set and read it again. The casts in those functions are unchecked, so windowClass must create
  // the very type they name. The document and report cases insert into the same header table and
  // therefore use different document numbers.
  const struct {
    const char* what;
    QString windowClass;
    QString added;  // on another connection while the client's was gone
    QString field;
    QString value;
    std::function<data::RecordSet&(QWidget&)> rows;
    std::function<void(QWidget&)> refresh;
  } cases[] = {
      {"document list", purchase::purchaseReceipts().listClass(),
       u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('CJ2603010001', '2026-03-01', '01', '总仓')"_s,
       u"djbh"_s, u"CJ2603010001"_s,
       [](QWidget& w) -> data::RecordSet& { return static_cast<DocumentListWindow&>(w).headerRows(); },
       [](QWidget& w) { static_cast<DocumentListWindow&>(w).showRecent(); }},
      {"master list", basic::partnersDescriptor().listClass(),
       u"insert into sp_wldwb (wldwbh, wldwmc) values ('S9', '新来的供应商')"_s, u"wldwbh"_s, u"S9"_s,
       [](QWidget& w) -> data::RecordSet& { return static_cast<dictionary::MasterListWindow&>(w).browser().rows(); },
       [](QWidget& w) { static_cast<dictionary::MasterListWindow&>(w).browser().showAll(); }},
      {"dictionary list", basic::warehouseMember().descriptor().listClass(),
       u"insert into sp_ckb (ckbh, ckmc) values ('09', '新仓库')"_s, u"ckbh"_s, u"09"_s,
       [](QWidget& w) -> data::RecordSet& {
         return static_cast<dictionary::DictionaryListWindow&>(w).browser().rows();
       },
       [](QWidget& w) { static_cast<dictionary::DictionaryListWindow&>(w).browser().showAll(); }},
      {"report", purchase::receiptDetailReport().className(),
       u"with h as (insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, sfsh, sfzf) "
       u"values ('CJ2603010003', '2026-03-01', '01', '总仓', 'Y', 'N') returning djbh) "
       u"insert into sp_cgjhjlb (djbh, spbh, spmc, sl, dj, je) select djbh, 'G1', '苹果', 1, 2, 2 from h"_s,
       u"djbh"_s, u"CJ2603010003"_s,
       [](QWidget& w) -> data::RecordSet& { return static_cast<ReportWindow&>(w).page(0).rows(); },
       [](QWidget& w) { static_cast<ReportWindow&>(w).page(0).showAll(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QWidget> window(ui::createWindow(c.windowClass));
    ASSERT_NE(window, nullptr);
    data::RecordSet& rows = c.rows(*window);
    // Shows that the value is absent before the loss; otherwise finding it at the end would not
    // prove a new reading.
    ASSERT_FALSE(column(rows, c.field).contains(c.value));

    endAccountSetConnection(c.added);
    // A new driver for each case, so the count of dialogs below starts from zero.
    test::ModalDriver modals;
    modals.whenShown<ui::ConnectionLostDialog>([](ui::ConnectionLostDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), u"提示信息"_s);
      dialog.tryReconnect();
      EXPECT_FALSE(dialog.isVisible());
    });
    c.refresh(*window);
    // One dialog exactly: none would mean the loss went unnoticed, two that the reading after the
    // reconnection asked again.
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_TRUE(conn().probe());
    EXPECT_TRUE(column(rows, c.field).contains(c.value));
  }
}

// A window opened after the server ended the connection: the offer comes
// first, and after "连接" the window opens on its list; after "退出" the
// program ends and nothing opens.
TEST_F(ReconnectionTest, AWindowOpenedAfterTheConnectionWasLostOpensOnceItIsBack) {
  QString action;
  // The action is looked up by the class of the window it opens, so the test does not depend on
  // the action's name; should several entries share the class, the last one wins.
  for (const ui::ActionEntry& e : ui::actionCatalogue()) {
    if (e.className == purchase::purchaseReceipts().listClass()) action = e.name;
  }
  ASSERT_FALSE(action.isEmpty());
  // Stored while the connection still works; the list opened after reconnecting must show this
  // row.
  conn().exec(u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('CJ2603010002', '2026-03-01', '01', '总仓')"_s);

  {
    // The refusal has a main window of its own, gone before the second one is made. Nothing
    // reconnects in this block, so the second half starts with the connection still lost and needs
    // no further call to endAccountSetConnection.
    ui::MainWindow main;
    QSignalSpy quit(&main, &ui::MainWindow::quitRequested);
    endAccountSetConnection();
    test::ModalDriver modals;
    modals.whenShown<ui::ConnectionLostDialog>([](ui::ConnectionLostDialog& dialog) {
      // The button is found by its exact text, mnemonic included, so a changed caption would leave
      // the dialog unanswered here.
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == u"退出&Q"_s) b->click();
      }
    });
    main.runAction(action);
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(main.findChildWindow(purchase::purchaseReceipts().listClass()), nullptr);
  }

  ui::MainWindow main;
  test::ModalDriver modals;
  modals.whenShown<ui::ConnectionLostDialog>([](ui::ConnectionLostDialog& dialog) { dialog.tryReconnect(); });
  main.runAction(action);
  EXPECT_EQ(modals.shown(), 1);
  QMdiSubWindow* sub = main.findChildWindow(purchase::purchaseReceipts().listClass());
  ASSERT_NE(sub, nullptr);
  auto* list = qobject_cast<DocumentListWindow*>(sub->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isReady());
  EXPECT_TRUE(column(list->headerRows(), u"djbh"_s).contains(u"CJ2603010002"_s));

  // With the connection sound, a window opens without a word.
  main.closeAllChildren();
  // No event loop runs between these steps, so windows waiting for deferred deletion are deleted
  // by hand; a null receiver covers the objects of this thread. The check that follows makes sure
  // the window found at the end is a new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(main.findChildWindow(purchase::purchaseReceipts().listClass()), nullptr);
  main.runAction(action);
  EXPECT_NE(main.findChildWindow(purchase::purchaseReceipts().listClass()), nullptr);
}

}  // namespace
}  // namespace sd::document::reconnection_test
