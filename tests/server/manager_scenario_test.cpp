#include <gtest/gtest.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QThread>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "core/db/Connections.h"
#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/AccountSets.h"
#include "core/startup/LocalInstances.h"
#include "core/startup/LocalSetup.h"
#include "core/startup/ServerConnect.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetDialog.h"
#include "server/ActivityLog.h"
#include "server/EngineInstallDialog.h"
#include "server/ManagerWindow.h"
#include "server/ReloginDialog.h"
#include "server/ScheduleDialog.h"
#include "server/ScheduledPass.h"
#include "server/ServerLogin.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::server {
namespace {

// From nothing: the private instance installed, two account sets created,
// one backed up, damaged, restored and shrunk, a nightly backup scheduled
// and run, the other deleted; then the client opens the restored account set
// through its own login.
class ManagerScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // As root the engine runs as the postgres system user, who must reach it.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    qputenv("STOCKDESK_DATA_DIR", (home.path() + QStringLiteral("/data")).toUtf8());
  }
  void TearDown() override {
    db::closeConnection(db::ConnectionRole::AccountSet);
    db::closeConnection(db::ConnectionRole::Master);
    db::Connection::remove(kManagerConnection);
    engine.stop();
  }
  // A connection the test itself closed may still be listed for a moment
  // while its server process ends; the manager counts what it sees.
  void waitUntilNobodyIn(const QString& database) {
    const db::Connection manager(kManagerConnection);
    QDeadlineTimer deadline(15000);
    while (manager
               .scalar(QStringLiteral("select count(*) from pg_catalog.pg_stat_activity where datname = ? and "
                                      "backend_type = 'client backend' and pid <> pg_catalog.pg_backend_pid()"),
                       {database})
               .toInt() > 0 &&
           !deadline.hasExpired())
      QThread::msleep(20);
  }
  db::ConnectionParams on(const QString& database) {
    db::ConnectionParams p = engine.params();
    p.database = database;
    return p;
  }

  QTemporaryDir home;
  platform::LocalEngine engine{home.path() + QStringLiteral("/engine")};
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals{60000};
};

TEST_F(ManagerScenarioTest, AnAdministratorStartingFromNothing) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  {
    messages->expectQuestion(QStringLiteral("将会安装本机数据库,大概需要几分钟,真的要安装吗?"), ui::Answer::Yes);
    messages->expectQuestion(kOfficeQuestion, ui::Answer::No);
    messages->expectInformation(QStringLiteral("已安装成功!\n这个数据库只接受这台电脑的连接。"));
    EngineInstallDialog installer(nullptr, &engine);
    installer.install();
    ASSERT_EQ(engine.state(), platform::LocalEngine::State::Running);
    messages->expectInformation(QStringLiteral("这个实例名已经安装过了!"));
    installer.install();
  }

  // The login as the engine's superuser, with the password it keeps itself.
  const ServerAddress address{QStringLiteral("127.0.0.1"), engine.port(), true, engine.folder()};
  const db::ConnectionParams master = engine.params();
  ASSERT_EQ(prepareMaster(db::Connection::open(kManagerConnection, master)), QString());
  ManagerWindow window;
  QStringList files;
  window.setFileChooser([&](QWidget*, bool, const QString&, const QString&) { return files.takeFirst(); });
  const QString log = home.filePath(QStringLiteral("rz.txt"));
  window.start({startup::privateEngineName(), master.user, address, master}, log);
  EXPECT_TRUE(window.worker()->timer()->isActive());

  // Two account sets. Only this computer reaches the private engine, whose
  // clients give their login its password themselves: none is shown.
  modals.whenShown<AccountSetDialog>([](AccountSetDialog& d) {
    d.nameBox()->setText(QStringLiteral("甲"));
    d.databaseBox()->setText(QStringLiteral("jia"));
    d.confirm();
    d.nameBox()->setText(QStringLiteral("乙"));
    d.databaseBox()->setText(QStringLiteral("yi"));
    d.confirm();
  });
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), ui::Answer::Yes);
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), ui::Answer::No);
  window.createAccountSets();
  ASSERT_EQ(window.list()->rowCount(), 2);
  EXPECT_FALSE(schema::clientLoginHasPassword(db::Connection(kManagerConnection)));

  // Backed up, damaged, restored.
  const QMap<QString, QString> original = test::ServerTest::checksums(on(QStringLiteral("jia")));
  window.select(QStringLiteral("jia"));
  const QString backup = home.filePath(QStringLiteral("甲"));
  files << backup;
  messages->expectQuestion(QStringLiteral("数据库中文名:甲,数据库英文名:jia\n备份数据库可能要较长的时间,真的要备份数据库吗?"), ui::Answer::Yes);
  messages->expectInformation(QStringLiteral("已成功备份数据库!"));
  window.backupAccountSet();
  ASSERT_TRUE(QFile::exists(backup + QStringLiteral(".BAK")));
  {
    const db::Connection set = db::Connection::open(QStringLiteral("damage"), on(QStringLiteral("jia")));
    set.exec(QStringLiteral("delete from sp_sjqkb"));
    set.exec(QStringLiteral("drop table sp_dqb"));
    db::Connection::remove(set.name());
  }
  ASSERT_NE(test::ServerTest::checksums(on(QStringLiteral("jia"))), original);
  files << backup;  // without ".BAK": the file with it is taken
  waitUntilNobodyIn(QStringLiteral("jia"));
  messages->expectQuestion(QStringLiteral("数据库中文名:甲,数据库英文名:jia\n现在没有客户端连接这个数据库。\n"
                                          "恢复数据库可能要较长的时间,恢复数据库前请先备份好数据库,以防数据丢失,"
                                          "真的要恢复数据库吗?"),
                           ui::Answer::Yes);
  messages->expectInformation(QStringLiteral("已成功恢复数据库!"));
  window.restoreAccountSet();
  EXPECT_EQ(test::ServerTest::checksums(on(QStringLiteral("jia"))), original);

  waitUntilNobodyIn(QStringLiteral("jia"));
  messages->expectQuestion(QStringLiteral("数据库中文名:甲,数据库英文名:jia\n现在没有客户端连接这个数据库。\n"
                                          "压缩数据库可以节约数据库空间,提高系统执行效率,可能要较长的时间,"
                                          "真的要压缩数据库吗?"),
                           ui::Answer::Yes);
  messages->expectInformation(QStringLiteral("压缩数据库成功!"));
  window.shrinkAccountSet();

  // A nightly backup, run by the scheduled work.
  QTemporaryDir nightly;
  modals.whenShown<ScheduleDialog>([&](ScheduleDialog& d) {
    d.option(ScheduleKind::Daily)->setChecked(true);
    d.timeBox(ScheduleKind::Daily)->setTime(QTime(2, 0));
    d.folderBox()->setText(nightly.path());
    ASSERT_TRUE(d.save());
    d.accept();
  });
  window.editBackupSchedule();
  const int row = window.list()->findRow(QStringLiteral("sjkmc"), QStringLiteral("jia"));
  EXPECT_EQ(window.list()->value(row, QStringLiteral("bf_bz")).toString(),
            QStringLiteral("每天02:00:00自动备份,备份路径:") + nightly.path());
  const QDate today = QDate::currentDate();
  const PassOutcome pass =
      runScheduledPass(master, QDateTime(today, QTime(1, 59)), log, QDateTime(today, QTime(2, 0, 30)));
  EXPECT_TRUE(pass.listRead);
  EXPECT_TRUE(QFile::exists(nightly.filePath(QStringLiteral("甲") + today.toString(QStringLiteral("yyyyMMdd")) +
                                             QStringLiteral("020000.BAK"))));
  EXPECT_TRUE(readActivityLog(log).contains(QStringLiteral("自动备份成功,数据库中文名甲,")));

  // The other one goes.
  window.select(QStringLiteral("yi"));
  waitUntilNobodyIn(QStringLiteral("yi"));
  messages->expectQuestion(QStringLiteral("数据库中文名:乙,数据库英文名:yi\n现在没有客户端连接这个数据库。\n"
                                          "删除数据库,数据将不能恢复,真的要删除这个数据库吗?"),
                           ui::Answer::Yes);
  window.deleteAccountSet();
  EXPECT_EQ(window.list()->rowCount(), 1);

  // Hidden in the notification area, it asks for the password again; a wrong
  // one leaves it there, the engine's own (an empty box) brings it back.
  window.hideToTray();
  modals.whenShown<ReloginDialog>([](ReloginDialog& d) {
    d.passwordBox()->setText(QStringLiteral("wrong"));
    d.confirm();
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  messages->expectInformation(QStringLiteral("登录失败,可能是登录名密码不正确!"));
  window.comeBack();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.hiddenToTray());
  modals.whenShown<ReloginDialog>([](ReloginDialog& d) { d.confirm(); });
  window.comeBack();
  EXPECT_TRUE(window.isVisible());

  // The client of this computer sets itself up and opens the restored account set as its own login.
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  const std::optional<startup::ServerConn> local = startup::prepareLocalEngine(engine);
  ASSERT_TRUE(local);
  ASSERT_TRUE(startup::connectAndSave(*local, startup::kModeAutomatic, false, settings));
  const QList<startup::AccountSet> sets = startup::listAccountSets(db::masterConnection());
  ASSERT_EQ(sets.size(), 1);
  EXPECT_EQ(sets.first().ztmc, QStringLiteral("甲"));
  const db::Connection opened =
      db::openConnection(db::ConnectionRole::AccountSet,
                         startup::connectionParams(startup::readServerSettings(settings), sets.first().sjkmc));
  EXPECT_EQ(opened.scalar(QStringLiteral("select current_user")).toString(), schema::kClientLogin);
  EXPECT_GT(opened.scalar(QStringLiteral("select count(*) from sp_sjqkb")).toInt(), 0);

  // Closing with a schedule set asks first.
  messages->expectQuestion(QStringLiteral("您有设置自动备份或自动压缩的操作,如果退出系统,这些操作将失效,真的要退出吗?"),
                           ui::Answer::No);
  EXPECT_FALSE(window.close());
  messages->expectQuestion(QStringLiteral("您有设置自动备份或自动压缩的操作,如果退出系统,这些操作将失效,真的要退出吗?"),
                           ui::Answer::Yes);
  EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace sd::server
