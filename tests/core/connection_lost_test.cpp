// A lost connection on screen: the message boxes the operator sees come one
// at a time, and none is left behind once the connection is back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include "core/db/Connections.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/MainWindow.h"
#include "core/ui/MessageBoxService.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"

namespace sd::ui {
namespace {

using namespace Qt::StringLiterals;

// The message boxes on screen.
int openBoxes() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QMessageBox*>(w) && w->isVisible();
  return n;
}

// Handles events until `done` holds or thirty seconds have passed: on a
// machine busy with the rest of the suite a reconnection takes a while.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The boxes on screen, not a script: what the operator sees.
class ConnectionLostTest : public test::DatabaseTest {
 protected:
  void SetUp() override { previous_ = installMessageService(std::make_unique<MessageBoxService>()); }
  void TearDown() override { installMessageService(std::move(previous_)); }

 private:
  std::unique_ptr<MessageService> previous_;
};

TEST_F(ConnectionLostTest, MessagesWaitForTheOpenOneAndComeOnce) {
  test::ModalDriver modals;
  modals.whenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.text(), u"查询过程中出现错误!"_s);
    // What a timer of another window says meanwhile waits, and says it once.
    information(kConnectionLost);
    information(kConnectionLost);
    EXPECT_EQ(openBoxes(), 1);
  });
  modals.whenShown<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.text(), kConnectionLost);
    EXPECT_EQ(openBoxes(), 1);
  });
  information(u"查询过程中出现错误!"_s);
  EXPECT_EQ(modals.shown(), 2);
  EXPECT_EQ(openBoxes(), 0);
}

TEST_F(ConnectionLostTest, WatchWaitsForTheOpenMessageAndLeavesNoneAfterReconnecting) {
  MainWindow window;
  window.show();
  ASSERT_TRUE(window.mainShown());
  // The server ends the account-set connection.
  const qint64 pid = conn().scalar(u"select pg_backend_pid()"_s).toLongLong();
  openExtra(u"killer"_s).exec(u"select pg_terminate_backend(?)"_s, {pid});
  db::Connection::remove(u"killer"_s);

  test::ModalDriver modals;
  modals.whenShown<QMessageBox>([&](QMessageBox& box) {
    // The watch comes while the operator reads what a window said.
    window.watchTick();
    EXPECT_TRUE(box.isVisible());
    box.accept();
  });
  modals.whenShown<ConnectionLostDialog>([](ConnectionLostDialog& dialog) {
    EXPECT_EQ(openBoxes(), 0);  // alone on screen
    dialog.tryReconnect();
  });
  information(kConnectionLost);
  // The watch comes back to the connection soon after the message closed.
  EXPECT_TRUE(waitFor([&] { return modals.shown() == 2; }));
  EXPECT_EQ(openBoxes(), 0);
  EXPECT_TRUE(window.watchTimer()->isActive());
  EXPECT_EQ(window.watchTimer()->interval(), 30000);
  EXPECT_TRUE(conn().probe());
}

// The rest reminder: not at exactly three days of running, at every tick
// after them, and before the connection probe.
TEST_F(ConnectionLostTest, RestReminderComesAfterThreeDaysAtEveryTick) {
  MainWindow window;
  window.show();
  ASSERT_TRUE(window.mainShown());
  test::ModalDriver modals;
  int reminders = 0;
  const auto count = [&reminders](RestReminderDialog& dialog) {
    ++reminders;
    dialog.accept();
  };
  window.setSecondsRunning(259200);
  window.watchTick();
  EXPECT_EQ(reminders, 0);
  window.setSecondsRunning(259201);
  modals.whenShown<RestReminderDialog>(count);
  window.watchTick();
  EXPECT_EQ(reminders, 1);
  modals.whenShown<RestReminderDialog>(count);
  window.watchTick();
  EXPECT_EQ(reminders, 2);
  EXPECT_TRUE(window.watchTimer()->isActive());
}

}  // namespace
}  // namespace sd::ui
