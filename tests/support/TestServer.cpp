/*
 * Builds connection parameters from the environment, and creates and drops test databases over
 * connections to the server's postgres database. A name from uniqueDatabaseName can go to
 * createFromTemplate, then to serverParams for connecting, and last to dropTestDatabase. The
 * template database must exist before the first copy.
 */
#include "tests/support/TestServer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <stdexcept>

#include "schema/AccountSetTemplate.h"

namespace sd::test {
namespace {

QString requiredEnv(const char* name) {
  const QString value = qEnvironmentVariable(name);
  if (value.isEmpty()) {
    throw std::runtime_error(std::string(name) +
                             " is not set: the tests need the throwaway database "
                             "server, run them with scripts/test");
  }
  return value;
}

}  // namespace

db::ConnectionParams serverParams(const QString& database) {
  db::ConnectionParams p;
  p.host = requiredEnv("STOCKDESK_TEST_PGHOST");
  p.port = requiredEnv("STOCKDESK_TEST_PGPORT").toInt();
  p.user = requiredEnv("STOCKDESK_TEST_PGUSER");
  p.database = database;
  return p;
}

db::Connection openMaintenance(const QString& name) {
  return db::Connection::open(name, serverParams(QStringLiteral("postgres")));
}

// The process id keeps parallel programs apart, the atomic counter the calls within one. Cutting
// the hint to 30 characters keeps the name below PostgreSQL's 63-byte limit: "Sales-Order" in
// process 4711 first gives t_sales_order_4711_0.
QString uniqueDatabaseName(const QString& hint) {
  static std::atomic<int> counter{0};
  QString clean = hint.toLower();
  clean.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
  clean = clean.left(30);
  return QStringLiteral("t_%1_%2_%3")
      .arg(clean)
      .arg(QCoreApplication::applicationPid())
      .arg(counter++);
}

void createFromTemplate(const QString& name) {
  const db::Connection master = openMaintenance(QStringLiteral("test-maintenance"));
  // PostgreSQL refuses the copy while another session is connected to the template, so no test may
  // keep a connection to it open.
  master.exec(QStringLiteral("create database ") + schema::quoteIdentifier(name) +
              QStringLiteral(" template ") + schema::quoteIdentifier(kTemplateDatabase));
  db::Connection::remove(master.name());
}

void dropTestDatabase(const QString& name) {
  const db::Connection master = openMaintenance(QStringLiteral("test-maintenance"));
  schema::dropDatabase(master, name);
  db::Connection::remove(master.name());
}

}  // namespace sd::test
