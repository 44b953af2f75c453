#include "tests/support/DatabaseTest.h"

#include "tests/support/TestServer.h"

namespace sd::test {

QString DatabaseTest::database_;

void DatabaseTest::SetUpTestSuite() {
  const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
  database_ = uniqueDatabaseName(QString::fromUtf8(suite ? suite->name() : "suite"));
  createFromTemplate(database_);
  db::openConnection(db::ConnectionRole::AccountSet, serverParams(database_));
}

void DatabaseTest::TearDownTestSuite() {
  db::closeConnection(db::ConnectionRole::AccountSet);
  if (!database_.isEmpty()) dropTestDatabase(database_);
  database_.clear();
}

db::Connection DatabaseTest::conn() { return db::accountSetConnection(); }

QString DatabaseTest::databaseName() { return database_; }

db::Connection DatabaseTest::openExtra(const QString& name) {
  return db::Connection::open(name, serverParams(database_));
}

}  // namespace sd::test
