#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "core/ui/MainDialogs.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetOperations.h"
#include "server/AccountSetRestore.h"
#include "server/ManagerLeftovers.h"
#include "server/ManagerWindow.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

// "恢复数据库&H" whose connection to the server is lost while it replaces the
// firm's set, and cannot be found again at once: the manager shows the
// connection-lost dialog, and once it reaches the server again it tells the
// administrator, from the restore's mark, which set now stands under the
// firm's name: the backup's (the restore finished), the one before (put back
// now, or already by another manager), or that the restore is still in
// another session's hands.
namespace sd::server {
namespace {

using namespace Qt::Literals::StringLiterals;

class LostRestoreTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(notes.isValid());
    qputenv("STOCKDESK_DATA_DIR", folder.filePath(u"data"_s).toUtf8());
    schema::ensureClientLogin(master());
    ensureClientPassword(master());  // no password notice after a restore
    db::Connection::open(kManagerConnection, masterParams());
  }
  void TearDown() override {
    setSwapProbe({});
    allowConnectionsToMaster(true);
    window.reset();
    db::Connection::remove(kManagerConnection);
  }

  static void allowConnectionsToMaster(bool allow) {
    master().exec(u"alter database "_s + schema::quoteIdentifier(masterParams().database) +
                  (allow ? u" allow_connections true"_s : u" allow_connections false"_s));
  }
  static void run(const QString& database, const QString& sql) {
    const db::Connection c = db::Connection::open(u"craft"_s, paramsOf(database));
    c.execScript(sql);
    db::Connection::remove(c.name());
  }
  // A set holding goods of a firm's shape: 15-character codes, names of 24
  // characters with spaces, prices of 9 digits with decimals.
  QString firmSet(const QString& ztmc) {
    const QString database = makeAccountSet(ztmc);
    run(database,
        u"insert into sp_spb (spbh, spmc, spjj) select 'SP-20261201-' || (900 + i), "
        "'不锈钢 保温杯 500ML 真空 ' || (1000 + i) || ' 礼盒装 白', 123456789.25 + i "
        "from generate_series(1, 30) i"_s);
    return database;
  }
  static int marks(const QString& database, const QString& which) {
    return master().scalar(u"select count(*) from sd_restore_marks where sjkmc = ? and "_s + which, {database}).toInt();
  }

  // At `step`, the restore's session to the server ends and the server
  // takes no new connection to the master database: the restore can
  // neither go on nor put the set back itself.
  static void cutAt(SwapStep step) {
    setSwapProbe([step](SwapStep at, const db::Connection& admin) {
      if (at != step) return;
      const QString name = u"cut-"_s + QUuid::createUuid().toString(QUuid::Id128);
      {
        const db::Connection cut = test::openMaintenance(name);
        const int pid = admin.scalar(u"select pg_backend_pid()"_s).toInt();
        cut.scalar(u"select pg_terminate_backend(?::integer, 5000)"_s, {pid});
        cut.exec(u"alter database "_s + schema::quoteIdentifier(masterParams().database) +
                 u" allow_connections false"_s);
      }
      db::Connection::remove(name);
    });
  }

  void start() {
    window = std::make_unique<ManagerWindow>();
    const db::ConnectionParams p = masterParams();
    window->start({u"test"_s, p.user, ServerAddress{p.host, p.port}, p}, folder.filePath(u"rz.txt"_s));
  }

  void tellWhatBecameOfTheSet(bool followed);

  QTemporaryDir folder;
  QTemporaryDir notes;
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals{60000};
  std::unique_ptr<ManagerWindow> window;
};

// The cases of a restore whose connection was lost: with `followed`, those
// whose old session still runs at the reconnect (the manager follows them),
// else the others.
void LostRestoreTest::tellWhatBecameOfTheSet(bool followed) {
  const QString source = firmSet(u"备份来源 二〇二六年十二月 总店"_s);
  const QString file = folder.filePath(u"firm.BAK"_s);
  ASSERT_TRUE(backupDatabase(paramsOf(source), file).ok);
  const QMap<QString, QString> after = checksums(source);
  start();
  window->setFileChooser([&](QWidget*, bool, const QString&, const QString&) { return file; });

  const QString finished = u"恢复已经完成,数据库中是备份文件的数据,客户端可以使用;恢复前的数据已经删除。"_s;
  const QString putBackNow =
      u"恢复没有完成,重新连接后已经把数据库恢复成恢复前的数据,已经重新开放给客户端使用。如果还要恢复,请重新恢复数据库。"_s;
  const QString putBackByOther =
      u"恢复没有完成,另一个数据库管理程序已经把数据库恢复成恢复前的数据,客户端可以照常使用。如果还要恢复,请重新恢复数据库。"_s;
  const QString underWay =
      u"恢复还在另一个会话中进行(数据库服务器还没有结束原来的恢复,或另一个数据库管理程序正在处理它),现在没有处理。"
      "那个会话结束后,数据库管理程序会把数据库整理成一套完整的数据,并告诉您结果。"_s;
  const QString underWayAfterSwap =
      u"恢复已经完成,数据库中是备份文件的数据,客户端可以使用。原来的会话还没有结束(数据库服务器还没有结束原来的恢复,"
      "或另一个数据库管理程序正在处理它),那个会话结束后,数据库管理程序会删除恢复前的数据,并告诉您结果。"_s;
  // What happens before the manager connects again.
  enum class Meanwhile { Nothing, AnotherStart, AnotherManagerAtWork };
  // How the manager, following a restore left under way, finds that its
  // session has ended: its own look a while later, or a reconnect of its own
  // (its connection lost again) just after.
  enum class Found { Look, Reconnect };
  enum class Result { Before, After };
  const struct {
    const char* what;
    SwapStep step;
    Meanwhile meanwhile;
    const QString& says;
    Result result;  // the set under the firm's name once all is done
    Found found = Found::Look;
  } cases[] = {
      {"cut in the swap's transaction", SwapStep::NewRenamed, Meanwhile::Nothing, putBackNow, Result::Before},
      {"cut after the swap was committed", SwapStep::Swapped, Meanwhile::Nothing, finished, Result::After},
      {"cut in the swap, another manager started", SwapStep::OldRenamed, Meanwhile::AnotherStart, putBackByOther,
       Result::Before},
      {"cut after the swap, another manager started", SwapStep::Swapped, Meanwhile::AnotherStart, finished,
       Result::After},
      {"cut with the set closed, another manager at work on it", SwapStep::Emptied, Meanwhile::AnotherManagerAtWork,
       underWay, Result::Before},
      {"cut with the set closed, its session ending just before a reconnect", SwapStep::Emptied,
       Meanwhile::AnotherManagerAtWork, underWay, Result::Before, Found::Reconnect},
      {"cut after the swap was committed, another manager at work on it", SwapStep::Swapped,
       Meanwhile::AnotherManagerAtWork, underWayAfterSwap, Result::After},
  };
  int n = 0;
  for (const auto& c : cases) {
    if ((c.meanwhile == Meanwhile::AnotherManagerAtWork) != followed) continue;
    SCOPED_TRACE(c.what);
    const QString ztmc = u"华东商贸 二〇二六年十二月 分店%1"_s.arg(++n);
    const QString target = firmSet(ztmc);
    run(target, u"delete from sp_spb where spbh > 'SP-20261201-920'"_s);
    const QMap<QString, QString> before = checksums(target);
    ASSERT_NE(before, after);
    waitUntilNobodyOn(target);
    window->reload();
    window->select(target);

    messages->expectQuestion(u"数据库中文名:"_s + ztmc + u",数据库英文名:"_s + target +
                                 u"\n现在没有客户端连接这个数据库。\n恢复数据库可能要较长的时间,恢复数据库前请先"
                                 "备份好数据库,以防数据丢失,真的要恢复数据库吗?"_s,
                             ui::Answer::Yes);
    cutAt(c.step);
    int otherManager = 0;  // the session of another manager at work on the restore
    modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
      // The server takes connections again.
      allowConnectionsToMaster(true);
      EXPECT_EQ(marks(target, u"ended is null"_s), 1);
      if (c.meanwhile == Meanwhile::AnotherStart) {
        const Leftovers found = removeLeftovers(master(), notes.path());
        EXPECT_EQ(found.restores.size(), 1);
      } else if (c.meanwhile == Meanwhile::AnotherManagerAtWork) {
        const db::Connection other = db::Connection::open(u"other-manager"_s, masterParams());
        otherManager = other.scalar(u"select pg_backend_pid()"_s).toInt();
        other.exec(u"update sd_restore_marks set pid = pg_backend_pid(), backend_start = (select backend_start "
                   "from pg_stat_activity where pid = pg_backend_pid()) where sjkmc = ?"_s,
                   {target});
      }
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == u"连接&O"_s) b->click();
      }
    });
    messages->expectInformation(u"恢复数据库时与数据库服务器的连接中断了。\n数据库中文名:"_s + ztmc +
                                u",数据库英文名:"_s + target + u"\n"_s + c.says);
    window->restoreAccountSet();
    setSwapProbe({});
    EXPECT_EQ(modals.pending(), 0);
    EXPECT_EQ(messages->pending(), 0);

    if (c.meanwhile == Meanwhile::AnotherManagerAtWork) {
      // Left alone while that session runs: closed as the restore left it,
      // or, the swap done, the new set open. The running manager follows
      // it, and says nothing while it runs.
      if (c.result == Result::Before) {
        EXPECT_NE(failureAsClient(target, u"select 1"_s), QString());
      } else {
        EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
      }
      EXPECT_EQ(marks(target, u"ended is null"_s), 1);
      ASSERT_TRUE(window->followTimer()->isActive());
      window->followRestores();
      EXPECT_EQ(marks(target, u"ended is null"_s), 1);
      // The session ends: the set is put back and opened, and the
      // administrator told so as of this manager's own restore, never as of
      // a manager that stopped.
      master().scalar(u"select pg_terminate_backend(?::integer, 5000)"_s, {otherManager});
      db::Connection::remove(u"other-manager"_s);
      messages->expectInformation(u"恢复数据库时与数据库服务器的连接中断了。\n数据库中文名:"_s + ztmc +
                                  u",数据库英文名:"_s + target + u"\n"_s +
                                  (c.result == Result::Before ? putBackNow : finished));
      if (c.found == Found::Look) {
        window->followRestores();
      } else {
        const int own = db::Connection(kManagerConnection).scalar(u"select pg_backend_pid()"_s).toInt();
        master().scalar(u"select pg_terminate_backend(?::integer, 5000)"_s, {own});
        modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
          for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == u"连接&O"_s) b->click();
          }
        });
        for (QAction* a : window->findChildren<QAction*>()) {
          if (a->text() == u"全部&A"_s) a->trigger();
        }
        EXPECT_EQ(modals.pending(), 0);
      }
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_FALSE(window->followTimer()->isActive());
    }
    // Nothing is left of the restore, not even its mark, and the set is open.
    EXPECT_EQ(marks(target, u"true"_s), 0);
    EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
    EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
    EXPECT_EQ(checksums(target), c.result == Result::Before ? before : after);
    schema::dropDatabase(master(), target);
  }
}

TEST_F(LostRestoreTest, TheAdministratorIsToldFromTheMarkWhatBecameOfTheSet) { tellWhatBecameOfTheSet(false); }

TEST_F(LostRestoreTest, ARestoreLeftUnderWayIsFollowedUntilItsSessionEnds) { tellWhatBecameOfTheSet(true); }

// The restore's session and the manager's own connection both end once the
// new set has taken the firm's name, the server still reachable: the restore
// finds its mark again on a new connection and has finished. The
// administrator is told so before anything is read over the manager's lost
// connection; the connection-lost dialog comes after, and the set is the
// backup's, open, with nothing left of the restore.
TEST_F(LostRestoreTest, ARestoreFinishedAfterTheConnectionWasLostIsReportedDone) {
  const QString source = firmSet(u"备份来源 二〇二六年十二月 总店"_s);
  const QString file = folder.filePath(u"firm.BAK"_s);
  ASSERT_TRUE(backupDatabase(paramsOf(source), file).ok);
  const QMap<QString, QString> after = checksums(source);
  start();
  window->setFileChooser([&](QWidget*, bool, const QString&, const QString&) { return file; });
  const QString ztmc = u"华东商贸 二〇二六年十二月 分店9"_s;
  const QString target = firmSet(ztmc);
  run(target, u"delete from sp_spb where spbh > 'SP-20261201-920'"_s);
  ASSERT_NE(checksums(target), after);
  waitUntilNobodyOn(target);
  window->reload();
  window->select(target);

  const int manager = db::Connection(kManagerConnection).scalar(u"select pg_backend_pid()"_s).toInt();
  setSwapProbe([manager](SwapStep at, const db::Connection& admin) {
    if (at != SwapStep::Swapped) return;
    const QString name = u"cut-"_s + QUuid::createUuid().toString(QUuid::Id128);
    {
      const db::Connection cut = test::openMaintenance(name);
      cut.query(u"select pg_terminate_backend(pid, 5000) from pg_stat_activity where pid in (?::integer, ?::integer)"_s,
                {admin.scalar(u"select pg_backend_pid()"_s).toInt(), manager});
    }
    db::Connection::remove(name);
  });
  messages->expectQuestion(u"数据库中文名:"_s + ztmc + u",数据库英文名:"_s + target +
                               u"\n现在没有客户端连接这个数据库。\n恢复数据库可能要较长的时间,恢复数据库前请先"
                               "备份好数据库,以防数据丢失,真的要恢复数据库吗?"_s,
                           ui::Answer::Yes);
  messages->expectInformation(u"已成功恢复数据库!"_s);
  modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
    EXPECT_EQ(messages->pending(), 0);  // told first
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (b->text() == u"连接&O"_s) b->click();
    }
  });
  window->restoreAccountSet();
  setSwapProbe({});
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(modals.pending(), 0);
  EXPECT_EQ(marks(target, u"true"_s), 0);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
  EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
  EXPECT_EQ(checksums(target), after);
  EXPECT_FALSE(window->followTimer()->isActive());
  schema::dropDatabase(master(), target);
}

}  // namespace
}  // namespace sd::server
