#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QFileInfo>
#include <QMap>
#include <unistd.h>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/db/Connections.h"
#include "core/grid/ProgressDialog.h"
#include "core/platform/AppIdentity.h"
#include "core/platform/EngineService.h"
#include "core/platform/HostInfo.h"
#include "core/platform/LocalEngine.h"
#include "core/platform/SecretFile.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/LocalInstances.h"
#include "core/startup/AccountSetPicker.h"
#include "core/startup/ClientStartup.h"
#include "core/startup/LocalSetup.h"
#include "core/startup/ServerConnect.h"
#include "core/startup/StartupRoute.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/MainWindow.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/CreationMarks.h"
#include "schema/MasterDatabase.h"
#include "tests/support/CaseNames.h"
#include "tests/support/DatabaseIntruder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

namespace sd::startup {
namespace {

// The automatic local set-up from nothing: a private engine in a temporary
// home, the account-set list, the account set made from the template and
// listed, the settings saved; then the main window losing the engine and
// getting it back.
class LocalEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // As root the engine runs as the postgres system user, who must reach it.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    qputenv("STOCKDESK_DATA_DIR", (home.path() + QStringLiteral("/data")).toUtf8());
  }
  void TearDown() override {
    db::closeConnection(db::ConnectionRole::AccountSet);
    db::closeConnection(db::ConnectionRole::Master);
    engine.stop();
  }

  QTemporaryDir home;
  platform::LocalEngine engine{home.path() + QStringLiteral("/engine")};
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
};

TEST_F(LocalEngineTest, SetsUpFromNothingAndSurvivesALostConnection) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::NotInstalled);
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  ASSERT_TRUE(values);
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::Running);
  EXPECT_EQ(values->serverName, QStringLiteral("127.0.0.1"));
  EXPECT_GE(values->password.size(), 20);  // made at random, never a built-in one

  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
  EXPECT_EQ(settings.value(QStringLiteral("Dlfs")), QStringLiteral("1"));
  EXPECT_EQ(settings.value(QStringLiteral("Dkh")), values->port);
  // What is saved is the clients' own login, never the engine's superuser.
  const ServerConn client = readServerSettings(settings);
  EXPECT_EQ(client.loginName, schema::kClientLogin);
  EXPECT_GE(client.password.size(), 20);
  EXPECT_NE(client.password, values->password);
  EXPECT_EQ(db::masterConnection().scalar(QStringLiteral("select current_user")).toString(), schema::kClientLogin);

  const db::Connection master = db::Connection::open(QStringLiteral("engine-admin"), engine.params());
  const QString database = platform::kAppCode + platform::kDbNameSuffix;
  const auto rows = [&] {
    return master.scalar(QStringLiteral("select count(*) from tvl_sp_ztglb where ztmc = ? and sjkmc = ?"),
                         {kAutomaticAccountSetName, database}).toInt();
  };
  EXPECT_EQ(rows(), 1);
  // A second connection changes nothing.
  ASSERT_TRUE(createLocalAccountSet(master));
  EXPECT_EQ(rows(), 1);
  // The database is there but its row was deleted: reported, then listed again.
  master.exec(QStringLiteral("delete from tvl_sp_ztglb"));
  messages->expectInformation(QStringLiteral("已经存在这个数据库了!"));
  ASSERT_TRUE(createLocalAccountSet(master));
  EXPECT_EQ(rows(), 1);
  db::Connection::remove(master.name());

  const db::Connection set = db::openConnection(db::ConnectionRole::AccountSet, connectionParams(client, database));
  EXPECT_EQ(set.scalar(QStringLiteral("select xtbb from sp_xtbb")).toString(), platform::kAppVersion);
  // The login owns the account set's tables through the owner role (goods
  // columns, data clearing), may run no program on the server, and may not
  // drop, close or rename the database, which is the engine superuser's.
  set.exec(QStringLiteral("alter table sp_spb add column zd0001 citext"));
  set.exec(QStringLiteral("truncate table sp_dqb"));
  EXPECT_THROW(set.exec(QStringLiteral("copy (select 1) to program 'true'")), db::DbError);
  const QString ident = schema::quoteIdentifier(database);
  for (const QString& sql : {QStringLiteral("drop database ") + ident,
                             QStringLiteral("alter database ") + ident + QStringLiteral(" connection limit 0"),
                             QStringLiteral("alter database ") + ident + QStringLiteral(" rename to t_renamed")}) {
    try {
      db::masterConnection().exec(sql);
      ADD_FAILURE() << "ran: " << sql.toStdString();
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << sql.toStdString();
    }
  }

  // The main window's watch: the engine stops, the connection-lost dialog
  // refuses to reconnect while it is down, and closes once it is back.
  ui::MainWindow window;
  window.show();
  ASSERT_TRUE(window.mainShown());
  engine.stop();
  messages->expectInformation(QStringLiteral("数据库连接失败!"));
  modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
    dialog.tryReconnect();  // still down
    EXPECT_TRUE(dialog.isVisible());
    engine.ensureRunning();
    dialog.tryReconnect();
    EXPECT_FALSE(dialog.isVisible());
  });
  window.watchTick();
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_TRUE(window.watchTimer()->isActive());
  EXPECT_TRUE(db::accountSetConnection().probe());
}

// The private engine's first account set is made where the clients' login
// cannot reach it: an attacker holding the login's password, watching for
// the new database from the engine's maintenance database, never enters it,
// plants nothing and runs nothing as the engine's superuser; only the
// finished set is opened to the login.
TEST_F(LocalEngineTest, NoClientEntersTheFirstSetWhileItIsMade) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  ASSERT_TRUE(prepareLocalEngine(engine));
  const db::Connection admin = db::Connection::open(QStringLiteral("engine-admin"), engine.params());
  schema::ensureMasterObjects(admin);
  schema::ensureClientLogin(admin);
  db::ConnectionParams asClient = engine.params();
  asClient.user = schema::kClientLogin;
  asClient.password = QStringLiteral("known-to-every-operator-2026");
  schema::setClientLoginPassword(admin, asClient.password);
  const QString database = platform::kAppCode + platform::kDbNameSuffix;

  test::DatabaseIntruder intruder(asClient);
  ASSERT_TRUE(intruder.started());
  int checks = 0;
  schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
    if (!name.startsWith(schema::kCreatingPrefix)) return;
    ++checks;
    EXPECT_FALSE(admin.scalar(QStringLiteral("select has_database_privilege(?, ?, 'CONNECT')"),
                              {schema::kClientLogin, name}).toBool());
    if (point == schema::MakingPoint::Complete) intruder.stop();
  });
  const bool made = createLocalAccountSet(admin);
  schema::setMakingProbe({});
  intruder.stop();
  ASSERT_TRUE(made);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(intruder.seen().filter(schema::kCreatingPrefix).size(), 1) << "the intruder never saw the new database";
  EXPECT_EQ(intruder.entered(), QStringList());
  EXPECT_EQ(intruder.planted(), QStringList());
  EXPECT_FALSE(QFile::exists(intruder.markerFile()));
  QFile::remove(intruder.markerFile());
  EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from pg_roles where rolname = ?"), {intruder.marker()}).toInt(),
            0);

  // The finished set is the clients' and holds nothing of the intruder's.
  asClient.database = database;
  const db::Connection client = db::Connection::open(QStringLiteral("engine-client"), asClient);
  EXPECT_EQ(client.scalar(QStringLiteral("select xtbb from sp_xtbb")).toString(), platform::kAppVersion);
  EXPECT_EQ(client.scalar(QStringLiteral("select count(*) from pg_proc where proname in ('format', 'sd_intruder_fire') "
                                         "and pronamespace = 'public'::regnamespace")).toInt(),
            0);
  db::Connection::remove(client.name());
  db::Connection::remove(admin.name());
}

// What a stop of the client does to the code that was running.
struct FirstStartStopped {};

// Where a first start is stopped: the point it had reached, and whether a
// database was there to drop.
enum class Point { Marked, Created, TemplateMade, Listed };
struct StoppedFirstStart {
  const char* what;
  Point point;
  bool made;
};
void PrintTo(const StoppedFirstStart& row, std::ostream* out) { *out << row.what; }

class LocalEngineStoppedFirstStartTest : public LocalEngineTest, public ::testing::WithParamInterface<StoppedFirstStart> {};

// The first start stopped while it makes the set (the client closed during
// its progress, the computer down: its sessions end) leaves nothing under
// the set's name and nothing listed. The next start drops what was left,
// makes the set again, lists it and opens it, with no word of a database
// that already exists; a creation whose session still runs is left alone.
TEST_P(LocalEngineStoppedFirstStartTest, AFirstStartStoppedAtAnyStepIsMadeGoodByTheNext) {
  const StoppedFirstStart& c = GetParam();
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  ASSERT_TRUE(values);
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  const db::Connection admin = db::Connection::open(QStringLiteral("engine-admin"), engine.params());
  const QString database = platform::kAppCode + platform::kDbNameSuffix;
  const auto listed = [&] {
    return admin.scalar(QStringLiteral("select count(*) from tvl_sp_ztglb where ztmc = ? and sjkmc = ? and yycx = ? "
                                       "and bbh = ?"),
                        {kAutomaticAccountSetName, database, platform::kAppCode, platform::kAppVersion})
        .toInt();
  };
  const auto marks = [&] { return admin.scalar(QStringLiteral("select count(*) from sd_creation_marks")).toInt(); };
  const auto creating = [&] {
    QStringList names;
    for (const db::Row& r : admin.query(QStringLiteral("select datname from pg_database where datname like 'sd%' "
                                                       "order by datname"))) {
      names << r.value(0).toString();
    }
    return names;
  };

  const db::Connection first = db::Connection::open(QStringLiteral("first-start"), engine.params());
  const auto stop = [&](const QString& making) {
    if (!making.isEmpty() && making != database) {
      // Its session still runs: the creation is under way and stays.
      EXPECT_EQ(schema::removeStoppedCreations(admin, nullptr, database).size(), 0);
      EXPECT_TRUE(schema::databaseExists(admin, making));
      // The name is not yet the set's: no client reaches it.
      EXPECT_FALSE(admin.scalar(QStringLiteral("select has_database_privilege(?, ?, 'CONNECT')"),
                                {schema::kClientLogin, making}).toBool());
    }
    const int pid = first.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    admin.scalar(QStringLiteral("select pg_terminate_backend(?::integer, 5000)"), {pid});
    admin.query(QStringLiteral("select pg_terminate_backend(pid, 5000) from pg_stat_activity where datname = ?"),
                {making});
    throw FirstStartStopped{};
  };
  if (c.point == Point::Marked || c.point == Point::Listed) {
    const schema::CreationStep at =
        c.point == Point::Marked ? schema::CreationStep::Marked : schema::CreationStep::Listed;
    schema::setCreationProbe([&](schema::CreationStep step, const db::Connection&) {
      if (step == at) stop(c.point == Point::Listed ? database : QString());
    });
  } else {
    const schema::MakingPoint at =
        c.point == Point::Created ? schema::MakingPoint::Empty : schema::MakingPoint::Complete;
    schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
      if (point == at) stop(name);
    });
  }
  EXPECT_THROW(createLocalAccountSet(first), FirstStartStopped);
  schema::setCreationProbe({});
  schema::setMakingProbe({});
  db::Connection::remove(first.name());

  // What the stop left: the mark and at most the closed database it names.
  EXPECT_EQ(marks(), 1);
  const QString making = admin.scalar(QStringLiteral("select creating from sd_creation_marks")).toString();
  EXPECT_TRUE(making.startsWith(schema::kCreatingPrefix));
  EXPECT_EQ(creating(), c.made ? QStringList{making} : QStringList());
  EXPECT_FALSE(schema::databaseExists(admin, database));
  EXPECT_EQ(listed(), 0);

  // The next start, automatic: no message, the set made, listed and opened.
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(marks(), 0);
  EXPECT_EQ(creating(), QStringList());
  EXPECT_EQ(listed(), 1);
  {
    const db::Connection set =
        db::openConnection(db::ConnectionRole::AccountSet, connectionParams(readServerSettings(settings), database));
    EXPECT_EQ(set.scalar(QStringLiteral("select xtbb from sp_xtbb")).toString(), platform::kAppVersion);
    EXPECT_EQ(set.scalar(QStringLiteral("select count(*) from sp_spb")).toInt(), 0);
  }
  db::closeConnection(db::ConnectionRole::AccountSet);
  db::closeConnection(db::ConnectionRole::Master);
  db::Connection::remove(admin.name());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, LocalEngineStoppedFirstStartTest,
    ::testing::Values(StoppedFirstStart{"the mark written, no database yet", Point::Marked, false},
                      StoppedFirstStart{"the database made under its own name, empty", Point::Created, true},
                      StoppedFirstStart{"the template loaded into it", Point::TemplateMade, true},
                      StoppedFirstStart{"renamed and listed, not committed", Point::Listed, true}),
    test::NamedByWhat());

// A client killed inside its first start's CREATE DATABASE, started again
// while the server still runs that statement: the new start makes and lists
// the set beside the creation, which it leaves alone as long as its session
// runs, and so does a start after it. The statement then ends, and its
// session with it, leaving the database it made (closed: no connection
// allowed) and its mark beside the listed set; the client's next ordinary
// start, which goes to the account-set picker with the settings saved, drops
// both, with no message, and the set opens.
TEST_F(LocalEngineTest, ACreationKilledWhileTheNextStartMadeTheSetIsDroppedByALaterStart) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  ASSERT_TRUE(values);
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  const db::Connection admin = db::Connection::open(QStringLiteral("engine-admin"), engine.params());
  const QString database = platform::kAppCode + platform::kDbNameSuffix;
  const auto listed = [&] {
    return admin.scalar(QStringLiteral("select count(*) from tvl_sp_ztglb where sjkmc = ? and yycx = ? and bbh = ?"),
                        {database, platform::kAppCode, platform::kAppVersion})
        .toInt();
  };
  const auto marks = [&] { return admin.scalar(QStringLiteral("select count(*) from sd_creation_marks")).toInt(); };
  const auto creating = [&] {
    QStringList names;
    for (const db::Row& r : admin.query(QStringLiteral("select datname from pg_database where starts_with(datname, ?) "
                                                       "order by datname"),
                                        {schema::kCreatingPrefix})) {
      names << r.value(0).toString();
    }
    return names;
  };

  const db::Connection first = db::Connection::open(QStringLiteral("killed-start"), engine.params());
  QString making;
  schema::setCreationProbe([&](schema::CreationStep step, const db::Connection& session) {
    if (step != schema::CreationStep::Marked || session.name() != first.name()) return;
    making = admin.scalar(QStringLiteral("select creating from sd_creation_marks")).toString();
    // The statement the client was killed in, which the server runs on.
    first.exec(QStringLiteral("create database ") + schema::quoteIdentifier(making) +
               QStringLiteral(" template template0 allow_connections false"));
    for (const char* start : {"started again during the statement", "started once more, the set listed"}) {
      SCOPED_TRACE(start);
      EXPECT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_EQ(listed(), 1);
      EXPECT_EQ(marks(), 1);
      EXPECT_EQ(creating(), QStringList{making});
    }
    // The statement ends, and the session of the killed client with it.
    admin.scalar(QStringLiteral("select pg_terminate_backend(?::integer, 5000)"),
                 {first.scalar(QStringLiteral("select pg_backend_pid()"))});
    throw FirstStartStopped{};
  });
  EXPECT_THROW(createLocalAccountSet(first), FirstStartStopped);
  schema::setCreationProbe({});
  db::Connection::remove(first.name());
  db::closeConnection(db::ConnectionRole::AccountSet);
  db::closeConnection(db::ConnectionRole::Master);

  // Left behind: the mark and the closed database it names, beside the set.
  ASSERT_TRUE(making.startsWith(schema::kCreatingPrefix));
  EXPECT_EQ(marks(), 1);
  EXPECT_EQ(creating(), QStringList{making});
  EXPECT_FALSE(admin.scalar(QStringLiteral("select datallowconn from pg_database where datname = ?"), {making}).toBool());
  EXPECT_EQ(listed(), 1);

  {
    ClientStartup startup(settings, &engine);
    EXPECT_EQ(startup.start(), StartRoute::Picker);
    ASSERT_TRUE(startup.picker() && startup.picker()->isVisible());
    startup.picker()->hide();
  }
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(marks(), 0);
  EXPECT_EQ(creating(), QStringList());
  EXPECT_EQ(listed(), 1);
  {
    const db::Connection set =
        db::openConnection(db::ConnectionRole::AccountSet, connectionParams(readServerSettings(settings), database));
    EXPECT_EQ(set.scalar(QStringLiteral("select xtbb from sp_xtbb")).toString(), platform::kAppVersion);
  }
  db::Connection::remove(admin.name());
}

// The clients' login keeps the password the client saved as long as it
// works; a password the client cannot know (given by another program) is
// replaced only with a message saying so.
TEST_F(LocalEngineTest, TheClientsPasswordChangesOnlyWhenItMustAndThenSaysSo) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  ASSERT_TRUE(values);
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
  const QString first = readServerSettings(settings).password;

  // Connecting again (the next start, "自动连接" in the connection form).
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
  EXPECT_EQ(readServerSettings(settings).password, first);
  EXPECT_EQ(db::masterConnection().scalar(QStringLiteral("select current_user")).toString(), schema::kClientLogin);

  // Given another password elsewhere: the client needs a new one, and says so.
  {
    const db::Connection admin = db::Connection::open(QStringLiteral("engine-admin"), engine.params());
    schema::setClientLoginPassword(admin, QStringLiteral("given-elsewhere-1234"));
    db::Connection::remove(admin.name());
  }
  messages->expectInformation(QStringLiteral("本机数据库的客户端登录名") + schema::kClientLogin +
                              QStringLiteral("的密码已经改为新的密码,原来的密码不能再使用了。\n"
                                             "这台电脑上用原来的密码手动连接本机数据库的客户端,"
                                             "请改为自动连接。"));
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
  EXPECT_EQ(messages->pending(), 0);
  const QString replaced = readServerSettings(settings).password;
  EXPECT_NE(replaced, QStringLiteral("given-elsewhere-1234"));
  EXPECT_EQ(db::masterConnection().scalar(QStringLiteral("select current_user")).toString(), schema::kClientLogin);
}

// The port the engine was set up with may be held by something else when it
// starts again (another user's engine, any program). It then starts on a free
// port and keeps that one; the client's next start, "自动连接" and the port
// file the server manager reads all find it there, and the client keeps its
// password.
// The words of a unit file's command line as systemd reads them: quoted
// words with C escapes, "%%" and "$$" standing for "%" and "$".
QStringList systemdWords(const QString& line) {
  QStringList words;
  QString word;
  bool quoted = false;
  bool any = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (quoted && c == QLatin1Char('\\') && i + 1 < line.size()) {
      word += line.at(++i);
    } else if (c == QLatin1Char('"')) {
      quoted = !quoted;
      any = true;
    } else if (!quoted && c.isSpace()) {
      if (any || !word.isEmpty()) words << word;
      word.clear();
      any = false;
    } else {
      word += c;
    }
  }
  if (any || !word.isEmpty()) words << word;
  for (QString& w : words) w.replace(QStringLiteral("%%"), QStringLiteral("%")).replace(QStringLiteral("$$"), QStringLiteral("$"));
  return words;
}

// Runs a command line of a unit file as the service manager would run it for
// the unit (as the postgres user when the unit names it); its exit code, what
// it printed in `output`.
int runUnitCommand(const QString& line, bool asRoot, QString* output = nullptr) {
  QStringList words = systemdWords(line);
  if (asRoot) words = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + words;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(words.takeFirst(), words);
  if (!p.waitForFinished(150000)) return -1;
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The keys of a unit file's text.
QMap<QString, QString> unitKeys(const QString& unit) {
  QMap<QString, QString> keys;
  for (const QString& line : unit.split(QLatin1Char('\n'))) {
    if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#'))) {
      keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
  }
  return keys;
}

// What the service manager runs to start and stop the office's engine starts
// it on the port of its port file and stops it, in a folder whose name holds
// a space and a character systemd reads itself.
TEST_F(LocalEngineTest, TheServiceUnitStartsAndStopsTheEngineOnItsPort) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  platform::LocalEngine office(home.path() + QStringLiteral("/办公室 %h 数据库"));
  office.ensureRunning();
  const int port = office.port();
  office.stop();
  ASSERT_EQ(office.state(), platform::LocalEngine::State::Stopped);

  const bool asRoot = ::geteuid() == 0;
  const QString binDir = QFileInfo(platform::LocalEngine::serverProgram(QStringLiteral("pg_ctl"))).absolutePath();
  const QString unit = platform::serviceUnitText(office, binDir, asRoot);
  const QMap<QString, QString> keys = unitKeys(unit);
  EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("forking"));
  EXPECT_EQ(keys.value(QStringLiteral("WantedBy")),
            asRoot ? QStringLiteral("multi-user.target") : QStringLiteral("default.target"));
  EXPECT_EQ(keys.value(QStringLiteral("User")), asRoot ? QStringLiteral("postgres") : QString());
  EXPECT_EQ(keys.value(QStringLiteral("PIDFile")).replace(QStringLiteral("%%"), QStringLiteral("%")),
            office.dataDir() + QStringLiteral("/postmaster.pid"));
  const auto runAsService = [&](const QString& key) {
    QString output;
    EXPECT_EQ(runUnitCommand(keys.value(key), asRoot, &output), 0) << key.toStdString() << ": " << output.toStdString();
  };
  runAsService(QStringLiteral("ExecStart"));
  ASSERT_EQ(office.state(), platform::LocalEngine::State::Running);
  // The start's check finds the server listening on its port.
  runAsService(QStringLiteral("ExecStartPost"));
  {
    const db::Connection admin = db::Connection::open(QStringLiteral("service"), office.params());
    EXPECT_EQ(admin.scalar(QStringLiteral("select current_setting('port')::int")).toInt(), port);
  }
  db::Connection::remove(QStringLiteral("service"));
  runAsService(QStringLiteral("ExecStop"));
  EXPECT_EQ(office.state(), platform::LocalEngine::State::Stopped);
}

// The office's engine is known to the other computers by its port: when
// anything holds that port on 127.0.0.1, neither the manager's start nor the
// service's starts it elsewhere. The manager's start says which port is held
// and by which program; the service's start fails rather than count an
// engine that listens on IPv6 alone as started. Once the port is free, both
// start it on that port.
TEST_F(LocalEngineTest, TheOfficeEngineNeverMovesOffItsPort) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  platform::LocalEngine office(home.path() + QStringLiteral("/office"));
  office.installForOffice(schema::kClientLogin);
  ASSERT_TRUE(office.acceptsOtherComputers());
  const int port = office.port();
  office.stop();

  // Held by this program, which the message names with its process number:
  // on 127.0.0.1, and on this computer's network address alone, where the
  // server would have bound nothing but IPv6.
  QFile comm(QStringLiteral("/proc/self/comm"));
  ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
  const QString self = QString::fromLocal8Bit(comm.readAll()).trimmed();
  const QString held = QStringLiteral("本机数据库的端口号%1已被程序“%2”(进程号%3)占用,本机数据库不能启动。\n"
                                      "办公室的其它电脑用端口号%1连接这个数据库,所以它不会自己换用别的端口号;"
                                      "请关闭占用这个端口号的程序,然后再启动本机数据库,或者在数据库管理工具的"
                                      "“安装本机数据库”里为它换一个端口号(办公室的每台电脑都要改用新的端口号)。")
                           .arg(port)
                           .arg(self)
                           .arg(::getpid());
  QList<QHostAddress> holdOn = {QHostAddress(QHostAddress::LocalHost)};
  if (!platform::networkAddresses().isEmpty()) holdOn << QHostAddress(platform::networkAddresses().first());
  for (const QHostAddress& address : holdOn) {
    SCOPED_TRACE(address.toString().toStdString());
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(address, quint16(port)));
    EXPECT_EQ(platform::portHolder(port), QStringLiteral("程序“%1”(进程号%2)").arg(self).arg(::getpid()));
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        office.ensureRunning();
        ADD_FAILURE() << "started with its port held";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), held);
      }
      EXPECT_EQ(office.state(), platform::LocalEngine::State::Stopped);
      EXPECT_EQ(platform::LocalEngine(office.folder()).port(), port);
    }
  }
  auto holder = std::make_unique<QTcpServer>();
  ASSERT_TRUE(holder->listen(QHostAddress::LocalHost, quint16(port)));

  // The service's start: the server may come up on IPv6 alone, but the
  // start's check fails it.
  const bool asRoot = ::geteuid() == 0;
  const QString binDir = QFileInfo(platform::LocalEngine::serverProgram(QStringLiteral("pg_ctl"))).absolutePath();
  const QMap<QString, QString> keys = unitKeys(platform::serviceUnitText(office, binDir, asRoot));
  QString said;
  const bool started = runUnitCommand(keys.value(QStringLiteral("ExecStart")), asRoot, &said) == 0 &&
                       runUnitCommand(keys.value(QStringLiteral("ExecStartPost")), asRoot, &said) == 0;
  EXPECT_FALSE(started) << said.toStdString();
  runUnitCommand(keys.value(QStringLiteral("ExecStop")), asRoot);
  EXPECT_EQ(office.state(), platform::LocalEngine::State::Stopped);

  // Free again: the service starts it on its port, and so does the manager.
  holder.reset();
  EXPECT_EQ(runUnitCommand(keys.value(QStringLiteral("ExecStart")), asRoot, &said), 0) << said.toStdString();
  EXPECT_EQ(runUnitCommand(keys.value(QStringLiteral("ExecStartPost")), asRoot, &said), 0) << said.toStdString();
  EXPECT_EQ(runUnitCommand(keys.value(QStringLiteral("ExecStop")), asRoot, &said), 0) << said.toStdString();
  office.ensureRunning();
  EXPECT_EQ(office.port(), port);
  {
    const db::Connection admin = db::Connection::open(QStringLiteral("office"), office.params());
    EXPECT_EQ(admin.scalar(QStringLiteral("select current_setting('port')::int")).toInt(), port);
  }
  db::Connection::remove(QStringLiteral("office"));
  office.stop();
}

// A user's service runs at boot only when the user may keep services running
// without a login. Where loginctl refuses that, the install leaves the unit
// disabled and says why in Chinese, the tool's own words below; how the
// engine runs is told as the service manager says it.
TEST_F(LocalEngineTest, AServiceThatCannotStartWithTheComputerIsLeftDisabledAndSaidSo) {
  QTemporaryDir tools;
  ASSERT_TRUE(tools.isValid());
  const QString calls = tools.filePath(QStringLiteral("calls"));
  const auto script = [&](const QString& name, const QString& body) {
    const QString path = tools.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n").arg(name, calls) + body).toUtf8());
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  };
  platform::ServiceManager manager;
  manager.systemctl = script(QStringLiteral("systemctl"),
                             QStringLiteral("case \"$*\" in *is-enabled*) echo \"$SD_ENABLED\";; "
                                            "*is-active*) echo \"$SD_ACTIVE\";; esac\n"));
  const QString lingerRefused = QStringLiteral(
      "Could not enable linger: Access denied\nAuthentication is required to enable linger for this user.");
  manager.loginctl = script(QStringLiteral("loginctl"),
                            QStringLiteral("case \"$*\" in enable-linger*) printf '%1\\n' >&2; exit 1;; "
                                           "show-user*) echo \"Linger=$SD_LINGER\";; esac\n")
                                .arg(QString(lingerRefused).replace(QStringLiteral("\n"), QStringLiteral("\\n"))));
  manager.unitFolder = tools.filePath(QStringLiteral("units"));
  manager.asRoot = false;
  manager.running = true;

  platform::LocalEngine office(home.path() + QStringLiteral("/office"));
  const platform::ServiceOutcome outcome = platform::installEngineService(office, manager);
  EXPECT_FALSE(outcome.enabled);
  EXPECT_FALSE(outcome.runsNow);
  QFile asked(calls);
  ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(asked.readAll());
  EXPECT_FALSE(log.contains(QStringLiteral(" enable "))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral(" start "))) << log.toStdString();
  EXPECT_TRUE(outcome.text.startsWith(
      QStringLiteral("本机数据库没有设为随电脑启动的服务:电脑重新启动后,要打开数据库管理工具它才会启动。\n"
                     "原因:系统不允许这个用户在没有登录时运行自己的服务(“loginctl enable-linger”被拒绝,它的提示在下面)。")))
      << outcome.text.toStdString();
  EXPECT_EQ(outcome.detail, lingerRefused);

  // Where systemd does not run the computer, loginctl says so, and so does
  // the install: the system refused nothing.
  {
    const QString noSystemd = QStringLiteral(
        "System has not been booted with systemd as init system (PID 1). Can't operate.\nFailed to connect to bus: Host is down");
    platform::ServiceManager bare = manager;
    bare.running = false;
    const QString said = tools.filePath(QStringLiteral("no-systemd"));
    {
      QFile f(said);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(noSystemd.toUtf8() + '\n');
    }
    bare.loginctl = script(QStringLiteral("loginctl-bare"), QStringLiteral("cat '%1' >&2; exit 1\n").arg(said));
    const platform::ServiceOutcome bareOutcome = platform::installEngineService(office, bare);
    EXPECT_FALSE(bareOutcome.enabled);
    EXPECT_EQ(bareOutcome.text,
              QStringLiteral("本机数据库没有设为随电脑启动的服务:电脑重新启动后,要打开数据库管理工具它才会启动。\n"
                             "原因:这台电脑不是由systemd服务管理程序启动的,systemd没有运行(“loginctl enable-linger”"
                             "不能执行,它的提示在下面),所以这个用户的服务不能随电脑启动。"));
    EXPECT_EQ(bareOutcome.detail, noSystemd);
  }

  // How the engine runs, as the service manager tells it, and whether it
  // runs now.
  const struct {
    const char* what;
    bool asRoot;
    bool systemctl;
    bool systemdRuns;
    const char* enabled;
    const char* active;
    const char* linger;
    bool engineRuns;
    const char* says;
  } cases[] = {
      {"no systemd", true, false, true, "", "", "", true, "随数据库管理工具启动,现在正在运行"},
      {"no systemd, down", true, false, true, "", "", "", false, "随数据库管理工具启动,现在没有运行"},
      {"not enabled", true, true, true, "disabled", "inactive", "", false, "随数据库管理工具启动,现在没有运行"},
      {"a system service that runs", true, true, true, "enabled", "active", "", true,
       "随电脑启动(系统服务stockdesk-database.service,正在运行)"},
      {"a system service stopped", true, true, true, "enabled", "failed", "", false,
       "随电脑启动(系统服务stockdesk-database.service,没有运行)"},
      {"a system service stopped, the engine started by the manager", true, true, true, "enabled", "inactive", "",
       true, "随电脑启动(系统服务stockdesk-database.service没有运行,数据库现在由数据库管理工具启动,正在运行)"},
      {"a system service, systemd not running", true, true, false, "enabled", "", "", true,
       "随电脑启动(系统服务stockdesk-database.service),现在正在运行"},
      {"a user's service without linger", false, true, true, "enabled", "active", "no", true,
       "随数据库管理工具启动(这个用户的服务stockdesk-database.service已设置,但系统不允许这个用户在没有登录时运行服务),"
       "现在正在运行"},
      {"a user's service, systemd not running", false, true, false, "enabled", "", "", false,
       "随数据库管理工具启动(这个用户的服务stockdesk-database.service已设置,但这台电脑没有运行systemd服务管理程序),"
       "现在没有运行"},
      {"a user's service with linger", false, true, true, "enabled", "active", "yes", true,
       "随电脑启动(这个用户的服务stockdesk-database.service,正在运行)"},
  };
  for (const auto& c : cases) {
    qputenv("SD_ENABLED", c.enabled);
    qputenv("SD_ACTIVE", c.active);
    qputenv("SD_LINGER", c.linger);
    platform::ServiceManager m = manager;
    m.asRoot = c.asRoot;
    m.running = c.systemdRuns;
    if (!c.systemctl) m.systemctl.clear();
    EXPECT_EQ(platform::engineServiceStatus(m, c.engineRuns), QString::fromUtf8(c.says)) << c.what;
  }
}

// The office's engine takes one of ten ports after the hundred's first
// ninety, which the engines each user's client makes for one computer take:
// while it is down (the computer just started, the service not yet), a
// client's first start, even with every one of its own ports taken, never
// takes the office's port, and an engine made before that sits on it moves
// off at its next start.
TEST_F(LocalEngineTest, AnEngineOfOneComputerNeverTakesTheOfficesPort) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  bool set = false;
  const int envFirst = qEnvironmentVariableIntValue("STOCKDESK_ENGINE_FIRST_PORT", &set);
  const int first = set ? envFirst : 55432;
  platform::LocalEngine office(home.path() + QStringLiteral("/office"));
  office.installForOffice(schema::kClientLogin);
  const int officePort = office.port();
  EXPECT_GE(officePort, first + 90);
  EXPECT_LT(officePort, first + 100);
  EXPECT_EQ(platform::LocalEngine::ownPorts(), std::make_pair(first, first + 89));
  office.stop();

  // Every port of the engines of one computer taken by other programs.
  std::vector<std::unique_ptr<QTcpServer>> holders;
  for (int port = first; port < first + 90; ++port) {
    holders.push_back(std::make_unique<QTcpServer>());
    holders.back()->listen(QHostAddress::LocalHost, quint16(port));
  }
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  {
    ClientStartup startup(settings, &engine);
    EXPECT_EQ(startup.start(), StartRoute::AutomaticSetup);
    EXPECT_EQ(messages->pending(), 0);
    ASSERT_TRUE(startup.picker() && startup.picker()->isVisible());
    startup.picker()->hide();
  }
  const int own = engine.port();
  EXPECT_NE(own, officePort);
  EXPECT_FALSE(own >= first && own < first + 100) << own;
  holders.clear();

  // An engine made before, on the office's port: its next start moves it.
  db::closeConnection(db::ConnectionRole::AccountSet);
  db::closeConnection(db::ConnectionRole::Master);
  engine.stop();
  {
    QFile portFile(engine.portFile());
    ASSERT_TRUE(portFile.open(QIODevice::WriteOnly));
    portFile.write(QByteArray::number(officePort));
  }
  settings.setValue(QStringLiteral("Dkh"), QString::number(officePort));
  EXPECT_EQ(routeStartup(settings, &engine), StartRoute::Picker);
  EXPECT_NE(engine.port(), officePort);
  EXPECT_EQ(settings.value(QStringLiteral("Dkh")), QString::number(engine.port()));
  office.ensureRunning();
  EXPECT_EQ(office.port(), officePort);
  office.stop();
}

TEST_F(LocalEngineTest, StartsOnAnotherPortWhenItsOwnIsTaken) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  ASSERT_TRUE(values);
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings));
  const QString password = readServerSettings(settings).password;
  const auto listensOn = [](int port) {
    return db::masterConnection().scalar(QStringLiteral("select current_setting('port')::int")).toInt() == port &&
           db::masterConnection().scalar(QStringLiteral("select current_user")).toString() == schema::kClientLogin;
  };
  std::vector<std::unique_ptr<QTcpServer>> holders;
  const auto hold = [&](int port) {
    holders.push_back(std::make_unique<QTcpServer>());
    return holders.back()->listen(QHostAddress::LocalHost, quint16(port));
  };

  // The client's next start, the engine being down and its port taken.
  const int first = engine.port();
  db::closeConnection(db::ConnectionRole::Master);
  engine.stop();
  ASSERT_TRUE(hold(first));
  EXPECT_EQ(routeStartup(settings, &engine), StartRoute::Picker);
  ASSERT_EQ(engine.state(), platform::LocalEngine::State::Running);
  const int second = engine.port();
  EXPECT_NE(second, first);
  EXPECT_EQ(platform::LocalEngine(engine.folder()).port(), second);
  EXPECT_EQ(serverConn().port, QString::number(second));
  EXPECT_EQ(settings.value(QStringLiteral("Dkh")), QString::number(second));
  EXPECT_TRUE(listensOn(second));

  // "自动连接" in the connection form while the settings still name the
  // port before: the client's login keeps its password, nothing is said.
  db::closeConnection(db::ConnectionRole::Master);
  engine.stop();
  settings.setValue(QStringLiteral("Dkh"), QString::number(first));
  ASSERT_TRUE(hold(second));
  const std::optional<ServerConn> again = prepareLocalEngine(engine);
  ASSERT_TRUE(again);
  const int third = engine.port();
  EXPECT_EQ(again->port, QString::number(third));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  ASSERT_TRUE(connectAndSave(*again, kModeAutomatic, false, settings));
  EXPECT_EQ(readServerSettings(settings).password, password);
  EXPECT_EQ(settings.value(QStringLiteral("Dkh")), QString::number(third));
  EXPECT_TRUE(listensOn(third));

  // The new port is kept once the old ones are free again.
  holders.clear();
  db::closeConnection(db::ConnectionRole::Master);
  engine.stop();
  engine.ensureRunning();
  EXPECT_EQ(engine.port(), third);
  EXPECT_EQ(routeStartup(settings, &engine), StartRoute::Picker);
  EXPECT_TRUE(listensOn(third));

  // Connected by hand to the engine's instance name, the port saved with it
  // follows the engine as well.
  db::closeConnection(db::ConnectionRole::Master);
  ServerConn manual = readServerSettings(settings);
  manual.serverName = privateEngineName();
  manual.port = QString::number(first);
  saveServerSettings(settings, manual, kModeManual);
  EXPECT_EQ(routeStartup(settings, &engine), StartRoute::Picker);
  EXPECT_EQ(settings.value(QStringLiteral("Dkh")), QString::number(third));
  EXPECT_TRUE(listensOn(third));
}

// An engine that cannot start is reported in a Chinese sentence that says
// where to look; the server programs' own English goes to the log only.
TEST_F(LocalEngineTest, AnEngineThatCannotStartIsReportedInChinese) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  ASSERT_TRUE(prepareLocalEngine(engine));
  engine.stop();
  const QString data = engine.folder() + QStringLiteral("/data");
  {
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    ASSERT_TRUE(conf.open(QIODevice::Append));
    conf.write("\nthis line is no setting\n");
  }
  messages->expectInformation(
      QStringLiteral("启动本机数据库失败,如不知道怎么处理,可以跟我们的客服联系!\n"
                     "本机数据库没有启动成功,详细原因已记入日志和数据库的日志文件“%1”。")
          .arg(QDir::toNativeSeparators(data + QStringLiteral("/server.log"))));
  EXPECT_FALSE(prepareLocalEngine(engine));
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::Stopped);
}

// A data folder without a complete database may hold what is left of one (a
// half-finished copy, a restore under way): it is never wiped nor set up anew.
// The operator is told which folder and what to do, the files stay as they
// were and no account set follows. Only an empty folder is set up.
TEST_F(LocalEngineTest, NeverSetsUpOverAFolderThatHoldsFiles) {
  const QString data = engine.folder() + QStringLiteral("/data");
  const QString refused =
      QStringLiteral("启动本机数据库失败,如不知道怎么处理,可以跟我们的客服联系!\n") +
      QStringLiteral("本机数据库的文件夹“%1”里有文件,但不是完整的数据库,程序不会删除或改动它。\n"
                     "请把这个文件夹移走,或从备份恢复完整的数据库;如果要重新建立本机数据库,请先清空这个文件夹。")
          .arg(QDir::toNativeSeparators(data));
  struct Case {
    const char* what;
    QString path;  // what the folder holds
    bool folder;
  };
  const Case cases[] = {
      {"a file", data + QStringLiteral("/base.tar"), false},
      {"a hidden file", data + QStringLiteral("/.restore"), false},
      {"an empty subfolder", data + QStringLiteral("/base"), true},
      {"the data folder is a file", data, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(engine.folder()).removeRecursively();
    QDir().mkpath(QFileInfo(c.path).path());
    if (c.folder) {
      ASSERT_TRUE(QDir().mkpath(c.path));
    } else {
      QFile f(c.path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("kept");
    }
    EXPECT_EQ(engine.state(), platform::LocalEngine::State::NotInstalled);
    messages->expectInformation(refused);
    EXPECT_FALSE(prepareLocalEngine(engine));
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_TRUE(QFileInfo::exists(c.path));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/PG_VERSION")));
    EXPECT_FALSE(QFileInfo::exists(engine.folder() + QStringLiteral("/superuser-password")));
  }

  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  QDir(engine.folder()).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_TRUE(prepareLocalEngine(engine));
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::Running);
}

// The first start shows what it is doing while it makes the engine and its
// first account set. Once the operator's settings lead to another server,
// that engine is stopped and stays down at the next start; "自动连接" brings
// it back.
TEST_F(LocalEngineTest, TheFirstStartShowsProgressAndAnEngineLeftBehindStops) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  QStringList shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<grid::ProgressDialog*>(w);
      if (progress && progress->isVisible() && !shown.contains(progress->text())) shown << progress->text();
    }
  });
  watch.start(20);
  {
    ClientStartup startup(settings, &engine);
    EXPECT_EQ(startup.start(), StartRoute::AutomaticSetup);
    watch.stop();
    ASSERT_TRUE(startup.picker() && startup.picker()->isVisible());
    startup.picker()->hide();
  }
  EXPECT_TRUE(shown.contains(kMakingEngineText)) << shown.join(QLatin1Char('|')).toStdString();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* progress = qobject_cast<grid::ProgressDialog*>(w)) { EXPECT_FALSE(progress->isVisible()); }
  }
  ASSERT_EQ(engine.state(), platform::LocalEngine::State::Running);

  // The operator points the client at the office's server.
  const db::ConnectionParams office = test::serverParams(QStringLiteral("postgres"));
  {
    const db::Connection master = test::openMaintenance(QStringLiteral("office-master"));
    schema::ensureMasterObjects(master);
    master.exec(QStringLiteral("insert into tvl_sp_ztglb (sjkmc, ztmc, yycx, bbh) values (?, ?, ?, ?)"),
                {QStringLiteral("office_set"), QStringLiteral("办公室账套"), platform::kAppCode, platform::kAppVersion});
    db::Connection::remove(master.name());
  }
  const auto stoppedWithin = [this](int ms) {
    QElapsedTimer waited;
    waited.start();
    while (engine.state() != platform::LocalEngine::State::Stopped && waited.elapsed() < ms) QThread::msleep(200);
    return engine.state() == platform::LocalEngine::State::Stopped;
  };
  ASSERT_TRUE(connectAndSave({office.host, office.user, office.password, QString::number(office.port)},
                             kModeOtherComputer, true, settings, &engine));
  EXPECT_TRUE(stoppedWithin(20000));
  // The next start goes to the office's server and leaves the engine down.
  db::closeConnection(db::ConnectionRole::Master);
  EXPECT_EQ(routeStartup(settings, &engine), StartRoute::Picker);
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::Stopped);
  EXPECT_EQ(db::masterConnection().params().host, office.host);
  {
    const db::Connection master = test::openMaintenance(QStringLiteral("office-master"));
    master.exec(QStringLiteral("delete from tvl_sp_ztglb where sjkmc = 'office_set'"));
    db::Connection::remove(master.name());
  }

  // Back to "自动连接": the settings hold the office server's password, so
  // the engine's login gets a new one, as it says.
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  ASSERT_TRUE(values);
  messages->expectInformation(QStringLiteral("本机数据库的客户端登录名") + schema::kClientLogin +
                              QStringLiteral("的密码已经改为新的密码,原来的密码不能再使用了。\n"
                                             "这台电脑上用原来的密码手动连接本机数据库的客户端,请改为自动连接。"));
  ASSERT_TRUE(connectAndSave(*values, kModeAutomatic, false, settings, &engine));
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::Running);
  db::closeConnection(db::ConnectionRole::Master);
  EXPECT_EQ(routeStartup(settings, &engine), StartRoute::Picker);
  EXPECT_EQ(engine.state(), platform::LocalEngine::State::Running);
}

}  // namespace
}  // namespace sd::startup
