/*
 * Gives the suites built on this fixture a PostgreSQL server that belongs to the running program,
 * and a fresh master database per suite. The first suite's setup starts the server through a
 * script, takes its settings into the process environment and builds the template that account
 * sets are copied from. Each suite then creates its master database and keeps the connection
 * "test-master" open on it, which the helpers look up by name. Suite teardown drops the listed
 * account sets before the master database, and a global test environment stops the server after
 * the last suite.
 */
#include "tests/server/ServerTest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <stdexcept>

#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "server/AccountSetRegistry.h"
#include "tests/support/TestServer.h"
#include "tests/support/TreePaths.h"

namespace sd::test {
namespace {

// Runs scripts/testdb with `command`; its output.
QByteArray testdb(const QString& command) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(QStringLiteral("bash"), {sd::test::sourcePath(QStringLiteral("scripts/testdb")), command});
  // Allows three minutes; a bash that cannot be started also ends up here, since the wait then
  // returns false.
  if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    throw std::runtime_error("scripts/testdb " + command.toStdString() +
                             " failed: " + p.readAllStandardError().toStdString());
  }
  return p.readAllStandardOutput();
}

// The program's own test server: started on the first suite's need, stopped
// when the program's tests have ended.
class OwnServer : public ::testing::Environment {
 public:
  static void ensure() {
    // Later suites of the program return here and share the server and template the first one
    // made.
    if (started_) return;
    // Lines of the form: export NAME='value' (or a value without quotes)
    static const QRegularExpression line(QStringLiteral("^export (STOCKDESK_TEST_[A-Z]+)='?([^']*)'?$"));
    const QString output = QString::fromUtf8(testdb(QStringLiteral("start")));
    QStringList found;
    for (const QString& l : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QRegularExpressionMatch m = line.match(l.trimmed());
      if (!m.hasMatch()) continue;
      // A line export STOCKDESK_TEST_PGDATA='/tmp/a' sets that variable to /tmp/a, without the
      // quotes. This has to precede openMaintenance below.
      qputenv(m.captured(1).toUtf8().constData(), m.captured(2).toUtf8());
      found << m.captured(1);
    }
    // Stopped at the end whatever follows, once it is known where it lives.
    started_ = found.contains(QStringLiteral("STOCKDESK_TEST_PGDATA"));
    // Checked after started_ is set, so that TearDown still stops a server whose output was
    // incomplete.
    if (found.size() < 4) throw std::runtime_error("scripts/testdb start printed no server: " + output.toStdString());
    const db::Connection maintenance = openMaintenance(QStringLiteral("own-server"));
    schema::createAccountSetDatabase(maintenance, kTemplateDatabase, schema::templateScript());
    db::Connection::remove(maintenance.name());
  }
  void TearDown() override {
    if (!started_) return;
    started_ = false;
    try {
      testdb(QStringLiteral("stop"));
    } catch (const std::exception& e) {
      // A failed stop becomes a test failure instead of an exception leaving the teardown.
      ADD_FAILURE() << e.what();
    }
  }

 private:
  static inline bool started_ = false;
};

// Registered during static initialization, before the tests run; GoogleTest owns and deletes the
// object. Registering starts nothing, as only ensure() does that.
[[maybe_unused]] ::testing::Environment* const ownServer = ::testing::AddGlobalTestEnvironment(new OwnServer);

}  // namespace

QString ServerTest::masterDatabase_;

void ServerTest::SetUpTestSuite() {
  OwnServer::ensure();
  const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
  masterDatabase_ = uniqueDatabaseName(QStringLiteral("master_") + QString::fromUtf8(suite ? suite->name() : "s"));
  const db::Connection maintenance = openMaintenance(QStringLiteral("test-maintenance"));
  maintenance.exec(QStringLiteral("create database ") + schema::quoteIdentifier(masterDatabase_));
  db::Connection::remove(maintenance.name());
  // Left open on purpose: master() finds this connection by its name until TearDownTestSuite
  // removes it.
  schema::ensureMasterObjects(db::Connection::open(QStringLiteral("test-master"), masterParams()));
}

void ServerTest::TearDownTestSuite() {
  const db::Connection maintenance = openMaintenance(QStringLiteral("test-maintenance"));
  // The list lives in the master database, so it is read and worked through before that database
  // goes. The drops run over the maintenance connection because PostgreSQL refuses to drop the
  // database a session is itself connected to.
  for (const db::Row& r : master().query(QStringLiteral("select sjkmc from tvl_sp_ztglb"))) {
    schema::dropDatabase(maintenance, r.value(0).toString());
  }
  db::Connection::remove(QStringLiteral("test-master"));
  schema::dropDatabase(maintenance, masterDatabase_);
  db::Connection::remove(maintenance.name());
}

db::Connection ServerTest::master() { return db::Connection(QStringLiteral("test-master")); }

db::ConnectionParams ServerTest::masterParams() { return serverParams(masterDatabase_); }

db::ConnectionParams ServerTest::paramsOf(const QString& database) { return serverParams(database); }

QString ServerTest::makeAccountSet(const QString& ztmc) {
  const QString database = uniqueDatabaseName(QStringLiteral("set"));
  createFromTemplate(database);
  // TearDownTestSuite finds the database to drop through this row.
  server::insertAccountSetRow(master(), {ztmc, database, QString()});
  return database;
}

QMap<QString, QString> ServerTest::checksums(const db::ConnectionParams& database) {
  QMap<QString, QString> out;
  const db::Connection c = db::Connection::open(QStringLiteral("checksums"), database);
  for (const db::Row& t : c.query(QStringLiteral("select tablename from pg_tables where schemaname = 'public'"))) {
    const QString table = t.value(0).toString();
    // Sorting the rows by their text makes the hash independent of their physical order. An empty
    // table aggregates to null, which coalesce turns into '', giving "0 " as its entry.
    const db::Row r = *c.queryOne(QStringLiteral("select count(*), coalesce(md5(string_agg(t::text, E'\\n' order by "
                                                 "t::text)), '') from public.") +
                                  schema::quoteIdentifier(table) + QStringLiteral(" t"));
    out.insert(table, r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString());
  }
  for (const db::Row& s :
       c.query(QStringLiteral("select sequencename from pg_sequences where schemaname = 'public'"))) {
    const QString sequence = s.value(0).toString();
    // A new sequence and one used once can both show last_value 1; is_called tells them apart.
    // Tables and sequences share one namespace within a schema, so their keys in the map cannot
    // collide.
    const db::Row r =
        *c.queryOne(QStringLiteral("select last_value, is_called from public.") + schema::quoteIdentifier(sequence));
    out.insert(sequence, r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString());
  }
  db::Connection::remove(c.name());
  return out;
}

QString ServerTest::failureAsClient(const QString& database, const QString& sql) {
  db::ConnectionParams asClient = paramsOf(database);
  asClient.user = schema::kClientLogin;
  QString state;
  try {
    db::Connection::open(QStringLiteral("as-client"), asClient).exec(sql);
  } catch (const db::DbError& e) {
    // An error that carries no SQLSTATE is returned as its text, so that a failure is not mistaken
    // for success.
    state = e.sqlState().isEmpty() ? e.text() : e.sqlState();
  }
  db::Connection::remove(QStringLiteral("as-client"));
  return state;
}

void ServerTest::waitUntilNobodyOn(const QString& database) {
  QElapsedTimer clock;
  clock.start();
  while (master().scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ?"), {database}).toInt() >
         0) {
    // A fatal assertion leaves only this function; the calling test goes on unless it checks for
    // the failure.
    ASSERT_LT(clock.elapsed(), 10000) << "sessions still on " << database.toStdString();
    QThread::msleep(20);
  }
}

QStringList ServerTest::databasesLike(const QString& prefix) {
  QStringList out;
  // starts_with takes the prefix literally, whereas in a LIKE pattern an underscore would match
  // any character.
  for (const db::Row& r :
       master().query(QStringLiteral("select datname from pg_database where starts_with(datname, ?)"), {prefix})) {
    out << r.value(0).toString();
  }
  return out;
}

}  // namespace sd::test
