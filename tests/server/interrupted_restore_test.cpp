#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetRestore.h"
#include "server/ManagerLeftovers.h"
#include "server/ManagerWindow.h"
#include "tests/server/ServerTest.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

// A restore replaces a firm's set in its last steps. Wherever the manager
// stops then (killed, its computer down: its session to the server ends and
// nothing of it runs any more), the firm finds one whole set under its
// name once the manager starts again: the one before the restore, or where
// the new one had taken the name, the one after it; open to its clients,
// with nothing left under another name, and the administrator is told.
namespace sd::server {
namespace {

using namespace Qt::Literals::StringLiterals;
using Status = RestoreOutcome::Status;

// What a stop of the manager does to the code that was running: nothing of
// it runs on. No handler of the restore catches it.
struct ManagerStopped {};

class InterruptedRestoreTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    qputenv("STOCKDESK_DATA_DIR", folder.filePath(u"data"_s).toUtf8());
    schema::ensureClientLogin(master());
    db::Connection::open(kManagerConnection, masterParams());
  }
  void TearDown() override {
    setSwapProbe({});
    db::Connection::remove(kManagerConnection);
  }

  static void run(const QString& database, const QString& sql) {
    const db::Connection c = db::Connection::open(u"craft"_s, paramsOf(database));
    c.execScript(sql);
    db::Connection::remove(c.name());
  }
  // A set holding goods of a firm's shape: 15-character codes, names of 24
  // characters with spaces, prices of 9 digits with decimals; `from` starts
  // the numbers.
  QString firmSet(const QString& ztmc, int from) {
    const QString database = makeAccountSet(ztmc);
    run(database,
        u"insert into sp_spb (spbh, spmc, spjj) select 'SP-20261201-' || (%1 + i), "
        "'不锈钢 保温杯 500ML 真空 ' || (1000 + i) || ' 礼盒装 白', 123456789.25 + i "
        "from generate_series(1, 30) i"_s.arg(from));
    return database;
  }
  // A backup of a firm's set, and the rows it holds.
  QString backup(QMap<QString, QString>& rows) {
    const QString source = firmSet(u"备份来源 二〇二六年十二月 总店"_s, 800);
    const QString file = folder.filePath(u"firm.BAK"_s);
    const Outcome done = backupDatabase(paramsOf(source), file);
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    rows = checksums(source);
    return file;
  }

  // Makes the restore end its session to the server at `step` and stop there.
  static void stopAt(SwapStep step, bool andStop = true) {
    setSwapProbe([step, andStop](SwapStep at, const db::Connection& admin) {
      if (at != step) return;
      const int pid = admin.scalar(u"select pg_backend_pid()"_s).toInt();
      master().scalar(u"select pg_terminate_backend(?::integer, 5000)"_s, {pid});
      if (andStop) throw ManagerStopped{};
    });
  }

  static int marks(const QString& database) {
    return master().scalar(u"select count(*) from sd_restore_marks where sjkmc = ? and ended is null"_s, {database}).toInt();
  }
  static bool allowsConnections(const QString& database) {
    return master().scalar(u"select datallowconn from pg_database where datname = ?"_s, {database}).toBool();
  }

  // The manager's next start, on the suite's master database.
  void startManager() {
    ManagerWindow window;
    const db::ConnectionParams p = masterParams();
    window.start({u"test"_s, p.user, ServerAddress{p.host, p.port}, p}, folder.filePath(u"rz.txt"_s));
  }

  QTemporaryDir folder;
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
};

// A stop of the manager at one step of a restore's swap: the step, whether
// the firm's set was there before the restore, whether the stop leaves the
// clients shut out until the next start, the set that start leaves under the
// firm's name and what it says of the restore; `set` numbers the firm's set
// the stop is made on (each stop on a set of its own).
enum class Result { Before, After, Nothing };
struct SwapStop {
  const char* what;
  SwapStep step;
  bool setThere;
  bool shutOut;
  Result result;
  QString says;
  int set;
};
void PrintTo(const SwapStop& row, std::ostream* out) { *out << row.what; }

const QString kNotDone =
    u"恢复没有完成,数据库中仍是恢复前的数据,已经重新开放给客户端使用。如果还要恢复,请重新恢复数据库。"_s;
const QString kUntouched =
    u"恢复没有完成,数据库中仍是恢复前的数据,客户端可以照常使用。如果还要恢复,请重新恢复数据库。"_s;
const QString kDone = u"恢复当时已经完成,数据库中是备份文件的数据,客户端可以使用;恢复前的数据已经删除。"_s;
const QString kNone = u"恢复没有完成,数据库没有建立,请重新恢复数据库。"_s;

class InterruptedSwapTest : public InterruptedRestoreTest, public ::testing::WithParamInterface<SwapStop> {
 protected:
  // Stops a restore at the case's stop, on a set of its own, and checks what
  // the next start leaves.
  void stopThere() {
    const SwapStop& c = GetParam();
    QMap<QString, QString> after;
    const QString file = backup(after);
    const QString ztmc = u"恢复中断 二〇二六年十二月 分店%1"_s.arg(c.set);
    const QString target = firmSet(ztmc, 900);
    QMap<QString, QString> before;
    if (c.setThere) {
      run(target, u"delete from sp_spb where spbh > 'SP-20261201-920'"_s);
      before = checksums(target);
      ASSERT_NE(before, after);
    } else {
      schema::dropDatabase(master(), target);  // listed, but no database
    }

    stopAt(c.step);
    EXPECT_THROW(restoreDatabase(masterParams(), target, file), ManagerStopped);
    setSwapProbe({});
    // What the stop left: the restore's mark, and the clients shut out where
    // they were.
    EXPECT_EQ(marks(target), 1);
    EXPECT_EQ(!failureAsClient(target, u"select 1"_s).isEmpty(), c.shutOut);

    messages->expectInformation(u"上次恢复数据库时数据库管理程序中断了。\n数据库中文名:"_s + ztmc +
                                u",数据库英文名:"_s + target + u"\n"_s + c.says);
    startManager();
    EXPECT_EQ(messages->pending(), 0);

    EXPECT_EQ(marks(target), 0);
    EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
    if (c.result == Result::Nothing) {
      EXPECT_FALSE(schema::databaseExists(master(), target));
      return;
    }
    EXPECT_TRUE(allowsConnections(target));
    EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
    EXPECT_EQ(checksums(target), c.result == Result::Before ? before : after);
    // A second start finds nothing to tell.
    startManager();
    schema::dropDatabase(master(), target);
  }
};

// Up to the swap's commit the firm's former set is the one the next start
// leaves, open to the clients again.
class InterruptedSwapBeforeItsCommitTest : public InterruptedSwapTest {};
TEST_P(InterruptedSwapBeforeItsCommitTest, AStopAtAnyStepOfTheSwapBeforeItsCommitLeavesTheFormerSetThatTheNextStartOpens) {
  stopThere();
}
INSTANTIATE_TEST_SUITE_P(Stops, InterruptedSwapBeforeItsCommitTest,
                         ::testing::Values(
                             SwapStop{"the new set complete", SwapStep::Filled, true, false, Result::Before, kUntouched, 1},
                             SwapStop{"the set closed", SwapStep::Closed, true, true, Result::Before, kNotDone, 2},
                             SwapStop{"its clients ended", SwapStep::Emptied, true, true, Result::Before, kNotDone, 3},
                             SwapStop{"the set renamed away", SwapStep::OldRenamed, true, true, Result::Before, kNotDone, 4},
                             SwapStop{"the new set under the name", SwapStep::NewRenamed, true, true, Result::Before,
                                      kNotDone, 5}),
                         test::NamedByWhat());

// From the swap's commit on the restored set stays; without a former set a
// stop before the commit leaves none.
class InterruptedSwapFromItsCommitTest : public InterruptedSwapTest {};
TEST_P(InterruptedSwapFromItsCommitTest, AStopAtAnyStepOfTheSwapFromItsCommitOrWithoutAFormerSetLeavesOneWholeSetOrNone) {
  stopThere();
}
INSTANTIATE_TEST_SUITE_P(Stops, InterruptedSwapFromItsCommitTest,
                         ::testing::Values(
                             SwapStop{"the swap committed", SwapStep::Swapped, true, false, Result::After, kDone, 6},
                             SwapStop{"the old set dropped", SwapStep::OldDropped, true, false, Result::After, kDone, 7},
                             SwapStop{"no set yet, the new one under the name", SwapStep::NewRenamed, false, true,
                                      Result::Nothing, kNone, 8},
                             SwapStop{"no set yet, the swap committed", SwapStep::Swapped, false, false, Result::After,
                                      kDone, 9}),
                         test::NamedByWhat());

// Another manager starting while a restore runs (at each step where the
// firm's set is closed, or its new set complete under the restore's own
// name) leaves that restore alone, and the restore ends as it would have.
TEST_F(InterruptedRestoreTest, AStartDuringARestoreLeavesItAlone) {
  QMap<QString, QString> after;
  const QString file = backup(after);
  const QString ztmc = u"恢复中 二〇二六年十二月 总店"_s;
  const QString target = firmSet(ztmc, 900);
  const db::Connection client = db::Connection::open(u"client"_s, paramsOf(target));
  QTemporaryDir notes;
  QStringList seen;
  const QDateTime began = QDateTime::currentDateTime().addSecs(-1);
  setSwapProbe([&](SwapStep step, const db::Connection&) {
    if (step != SwapStep::Filled && step != SwapStep::Closed && step != SwapStep::Emptied) return;
    const QStringList underWay = databasesLike(kRestoringPrefix);
    const Leftovers found = removeLeftovers(master(), notes.path());
    EXPECT_TRUE(found.restores.isEmpty());
    EXPECT_EQ(found.databases, QStringList());
    EXPECT_EQ(found.logins, QStringList());
    EXPECT_EQ(databasesLike(kRestoringPrefix), underWay);
    EXPECT_EQ(underWay.size(), 1);
    EXPECT_EQ(allowsConnections(target), step == SwapStep::Filled);
    // The restore left alone is named, with the time it began.
    ASSERT_EQ(found.underWay.size(), 1);
    EXPECT_EQ(found.underWay[0].database, target);
    EXPECT_EQ(found.underWay[0].ztmc, ztmc);
    EXPECT_GE(found.underWay[0].started, began);
    EXPECT_LE(found.underWay[0].started, QDateTime::currentDateTime());
    if (step == SwapStep::Closed) {
      messages->expectInformation(u"数据库正在恢复,恢复开始于"_s +
                                  found.underWay[0].started.toString(u"yyyy-MM-dd hh:mm:ss"_s) +
                                  u",由另一个数据库管理程序进行,这次启动没有处理。\n数据库中文名:"_s + ztmc +
                                  u",数据库英文名:"_s + target);
      startManager();
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_FALSE(allowsConnections(target));
    }
    // Nor can a client take the mark away.
    EXPECT_EQ(failureAsClient(masterParams().database, u"delete from sd_restore_marks"_s), u"42501"_s);
    seen << QString::number(int(step));
  });
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
  ASSERT_EQ(restored.status, Status::Restored) << restored.error.toStdString();
  EXPECT_EQ(seen.size(), 3);
  EXPECT_FALSE(client.probe());  // ended by the restore
  db::Connection::remove(client.name());
  EXPECT_EQ(checksums(target), after);
  EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
  EXPECT_EQ(marks(target), 0);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
}

// A restore whose own session ends while the manager goes on puts the set
// back itself, on a new session: as before it when the swap had not been
// committed (the restore failed), else as after it.
TEST_F(InterruptedRestoreTest, ARestoreThatLosesItsSessionPutsTheSetBackItself) {
  QMap<QString, QString> after;
  const QString file = backup(after);
  const struct {
    const char* what;
    SwapStep step;
    Status status;
  } cases[] = {
      {"in the swap's transaction", SwapStep::OldRenamed, Status::Failed},
      {"the swap committed", SwapStep::Swapped, Status::Restored},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString target = firmSet(u"会话中断 二〇二六年十二月 分店%1"_s.arg(++n), 900);
    run(target, u"delete from sp_spb where spbh > 'SP-20261201-920'"_s);
    const QMap<QString, QString> before = checksums(target);
    stopAt(c.step, false);
    const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
    setSwapProbe({});
    EXPECT_EQ(restored.status, c.status) << restored.error.toStdString();
    EXPECT_EQ(checksums(target), c.status == Status::Restored ? after : before);
    EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
    EXPECT_EQ(marks(target), 0);
    EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
    schema::dropDatabase(master(), target);
  }
}

// The clients' login may connect to the master database and take advisory
// locks there like any login. Whatever locks one of its sessions holds, a
// restore runs, and the next start after a restore stopped midway puts the
// set back and opens it again.
TEST_F(InterruptedRestoreTest, NoLockOfTheClientsLoginKeepsASetClosedOrARestoreFromRunning) {
  QMap<QString, QString> after;
  const QString file = backup(after);
  const QString ztmc = u"客户锁定 二〇二六年十二月 总店"_s;
  const QString target = firmSet(ztmc, 900);
  run(target, u"delete from sp_spb where spbh > 'SP-20261201-920'"_s);
  const QMap<QString, QString> before = checksums(target);

  db::ConnectionParams asClient = masterParams();
  asClient.user = schema::kClientLogin;
  const db::Connection client = db::Connection::open(u"client-locks"_s, asClient);
  // The locks of the marks' first key over every id a mark of this master
  // may take in the suite, and the first locks of a single key.
  const auto holdEveryLock = [&] {
    client.scalar(u"select count(pg_try_advisory_lock(1397051987, g)) from generate_series(1, 500) g"_s);
    client.scalar(u"select count(pg_try_advisory_lock(g)) from generate_series(1, 500) g"_s);
  };
  holdEveryLock();

  stopAt(SwapStep::Emptied);
  EXPECT_THROW(restoreDatabase(masterParams(), target, file), ManagerStopped);
  setSwapProbe({});
  EXPECT_EQ(marks(target), 1);
  EXPECT_FALSE(allowsConnections(target));
  holdEveryLock();  // now that the restore's session has ended

  messages->expectInformation(u"上次恢复数据库时数据库管理程序中断了。\n数据库中文名:"_s + ztmc +
                              u",数据库英文名:"_s + target +
                              u"\n恢复没有完成,数据库中仍是恢复前的数据,已经重新开放给客户端使用。"
                              "如果还要恢复,请重新恢复数据库。"_s);
  startManager();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(marks(target), 0);
  EXPECT_TRUE(allowsConnections(target));
  EXPECT_EQ(failureAsClient(target, u"select 1"_s), QString());
  EXPECT_EQ(checksums(target), before);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());

  // And a restore while the client's session still holds them all.
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
  ASSERT_EQ(restored.status, Status::Restored) << restored.error.toStdString();
  EXPECT_EQ(checksums(target), after);
  EXPECT_TRUE(client.probe());
  db::Connection::remove(client.name());
  schema::dropDatabase(master(), target);
}

}  // namespace
}  // namespace sd::server
