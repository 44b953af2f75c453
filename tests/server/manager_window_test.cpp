#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "core/grid/DataGrid.h"
#include "server/AccountSetDialog.h"
#include "server/AccountSetRegistry.h"
#include "server/LogViewer.h"
#include "server/ManagerWindow.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

// Qt's GUI library offers a key press to the application's shortcuts with
// this, as a key press from the window system is; its test library uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace sd::server {
namespace {

// The manager's main window on the suite's master database, logged in as the
// test server's superuser.
class ManagerWindowTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    qputenv("STOCKDESK_DATA_DIR", folder.filePath(QStringLiteral("data")).toUtf8());
    db::Connection::open(kManagerConnection, masterParams());
  }
  void TearDown() override {
    window.reset();
    db::Connection::remove(kManagerConnection);
  }

  void start() {
    window = std::make_unique<ManagerWindow>();
    const db::ConnectionParams p = masterParams();
    window->start({QStringLiteral("test"), p.user, ServerAddress{p.host, p.port}, p},
                  folder.filePath(QStringLiteral("rz.txt")));
  }
  QString selected() const {
    const int row = window->list()->currentRow();
    return row < 0 ? QString() : window->list()->value(row, QStringLiteral("sjkmc")).toString();
  }
  static db::Connection connectTo(const QString& name, const QString& database) {
    return db::Connection::open(name, paramsOf(database));
  }

  QTemporaryDir folder;
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
  std::unique_ptr<ManagerWindow> window;
};

TEST_F(ManagerWindowTest, TheSelectionStaysOnTheSameAccountSetThroughARefresh) {
  const QString jia = makeAccountSet(QStringLiteral("甲"));
  makeAccountSet(QStringLiteral("乙"));
  makeAccountSet(QStringLiteral("丙"));
  start();
  window->select(jia);
  ASSERT_EQ(selected().toStdString(), jia.toStdString());
  // Renamed by another manager: the server now lists its row last.
  updateAccountSetRow(master(), jia, QStringLiteral("丁"), QString());
  window->reload();
  EXPECT_EQ(selected().toStdString(), jia.toStdString());
  EXPECT_EQ(window->grid()->currentRow(), window->list()->currentRow());
  EXPECT_EQ(window->list()->value(window->list()->currentRow(), QStringLiteral("ztmc")).toString().toStdString(), "丁");

  // So the next action asks about that one.
  messages->expectQuestion(QStringLiteral("数据库中文名:丁,数据库英文名:") + jia +
                               QStringLiteral("\n现在没有客户端连接这个数据库。"
                                              "\n删除数据库,数据将不能恢复,真的要删除这个数据库吗?"),
                           ui::Answer::No);
  window->deleteAccountSet();
  EXPECT_TRUE(readAccountSet(master(), jia));
}

TEST_F(ManagerWindowTest, EachQuestionNamesTheAccountSetAndHowManyClientsUseIt) {
  makeAccountSet(QStringLiteral("甲"));
  const QString yi = makeAccountSet(QStringLiteral("乙"));
  start();
  window->select(yi);
  const db::Connection first = connectTo(QStringLiteral("client-1"), yi);
  const db::Connection second = connectTo(QStringLiteral("client-2"), yi);
  const QString named = QStringLiteral("数据库中文名:乙,数据库英文名:") + yi + QLatin1Char('\n');

  messages->expectQuestion(named + QStringLiteral("现在有2个客户端连接着这个数据库,删除时它们的连接将被断开。"
                                                  "\n删除数据库,数据将不能恢复,真的要删除这个数据库吗?"),
                           ui::Answer::No);
  window->deleteAccountSet();
  messages->expectQuestion(named + QStringLiteral("现在有2个客户端连接着这个数据库,恢复时它们的连接将被断开。"
                                                  "\n恢复数据库可能要较长的时间,恢复数据库前请先备份好数据库,"
                                                  "以防数据丢失,真的要恢复数据库吗?"),
                           ui::Answer::No);
  window->restoreAccountSet();
  messages->expectQuestion(named + QStringLiteral("压缩数据库可以节约数据库空间,提高系统执行效率,"
                                                  "可能要较长的时间,真的要压缩数据库吗?"),
                           ui::Answer::No);
  window->shrinkAccountSet();
  EXPECT_TRUE(first.probe());
  EXPECT_TRUE(second.probe());
  EXPECT_TRUE(readAccountSet(master(), yi));
  db::Connection::remove(first.name());
  db::Connection::remove(second.name());
}

TEST_F(ManagerWindowTest, ADamagedBackupIsExplainedInChinese) {
  const QString database = makeAccountSet(QStringLiteral("损坏"));
  start();
  window->select(database);
  const struct {
    const char* what;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"empty", QByteArray(), "不是有效的数据库文件!\n这个文件是空的,不是备份文件。"},
      {"no backup at all", QByteArrayLiteral("这不是备份文件,只是一段文字。"),
       "不是有效的数据库文件!\n这个文件不是数据库的备份文件。"},
  };
  const QString file = folder.filePath(QStringLiteral("损坏.BAK"));
  window->setFileChooser([&](QWidget*, bool, const QString&, const QString&) { return file; });
  for (const auto& c : cases) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    messages->expectQuestion(QStringLiteral("数据库中文名:损坏,数据库英文名:") + database +
                                 QStringLiteral("\n现在没有客户端连接这个数据库。\n恢复数据库可能要较长的时间,"
                                                "恢复数据库前请先备份好数据库,以防数据丢失,真的要恢复数据库吗?"),
                             ui::Answer::Yes);
    messages->expectInformation(QString::fromUtf8(c.says));
    window->restoreAccountSet();
    EXPECT_EQ(messages->pending(), 0) << c.what;
  }
}

// Runs the window's scheduled work once, now, and waits until it has ended.
void runPassNow(ManagerWindow& window) {
  QEventLoop loop;
  QObject::connect(window.worker(), &ScheduleWorker::passFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  window.worker()->runPass();
  loop.exec();
}

TEST_F(ManagerWindowTest, AFailedScheduledBackupShowsInTheWindowUntilTheLogIsRead) {
  if (QTime::currentTime() > QTime(23, 59, 30)) GTEST_SKIP() << "the schedule would fall on tomorrow";
  const QString database = makeAccountSet(QStringLiteral("夜间"));
  start();
  // Due in the next second, after the start of the window's scheduled work.
  const QTime now = QTime::currentTime();
  const QTime due = QTime(now.hour(), now.minute(), now.second()).addSecs(1);
  saveBackupSchedule(master(), database, {ScheduleKind::Daily, due, {}}, folder.filePath(QStringLiteral("gone")));
  auto* problem = window->findChild<QLabel*>(QStringLiteral("scheduleProblem"));
  ASSERT_NE(problem, nullptr);
  EXPECT_TRUE(problem->text().isEmpty());
  while (QTime::currentTime() <= due) QThread::msleep(50);

  runPassNow(*window);
  EXPECT_TRUE(problem->text().contains(QStringLiteral("自动备份失败,路径不存在,数据库中文名夜间,")))
      << problem->text().toStdString();
  modals.whenShown<LogViewer>([](LogViewer& viewer) {
    EXPECT_TRUE(viewer.text()->toPlainText().contains(QStringLiteral("自动备份失败,路径不存在,数据库中文名夜间,")));
  });
  window->showLog();
  EXPECT_TRUE(problem->text().isEmpty());
}

// The toolbar's Alt letters on a server without account sets: each action on
// the selected row says there is none.
class ManagerToolbarTest : public ManagerWindowTest {
 protected:
  // Whether a shortcut of the window, made the active one first, took the key.
  bool pressAlt(int key) {
    window->activateWindow();
    if (!settles([&] { return QApplication::activeWindow() == window.get(); })) return false;
    return qt_sendShortcutOverrideEvent(window->windowHandle(), 0, key, Qt::AltModifier);
  }
  // A button's Alt letter clicks it a moment later: waits up to a second.
  static bool settles(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  }
};

TEST_F(ManagerToolbarTest, EveryAltLetterOfTheToolbarRunsItsAction) {
  start();
  const struct {
    int key;
    const char* says;
  } empty[] = {
      {Qt::Key_E, "没有要修改的数据库!"},     {Qt::Key_D, "没有要删除的数据库!"},
      {Qt::Key_B, "没有要备份的数据库!"},     {Qt::Key_H, "没有要恢复的数据库!"},
      {Qt::Key_Y, "没有要压缩的数据库!"},     {Qt::Key_C, "没有要自动备份的数据库!"},
      {Qt::Key_F, "没有要自动压缩的数据库!"},
  };
  for (const auto& c : empty) {
    messages->expectInformation(QString::fromUtf8(c.says));
    EXPECT_TRUE(pressAlt(c.key)) << c.says;
    EXPECT_TRUE(settles([&] { return messages->pending() == 0; })) << c.says;
  }
  modals.whenShown<AccountSetDialog>([](AccountSetDialog& d) { d.reject(); });
  EXPECT_TRUE(pressAlt(Qt::Key_N));
  EXPECT_TRUE(settles([&] { return modals.pending() == 0; }));
  modals.whenShown<LogViewer>([](LogViewer& d) { d.reject(); });
  EXPECT_TRUE(pressAlt(Qt::Key_S));
  EXPECT_TRUE(settles([&] { return modals.pending() == 0; }));
  EXPECT_TRUE(pressAlt(Qt::Key_A));
  EXPECT_TRUE(pressAlt(Qt::Key_Q));
  EXPECT_TRUE(settles([&] { return !window->isVisible(); }));
}

}  // namespace
}  // namespace sd::server
