#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::test {

// A suite of the server manager: a database of its own plays the server's
// master database (so that other test programs' rows in the real one never
// meet these), reached as the test server's superuser. Account sets made by
// the suite are dropped at its end.
//
// The manager works on the whole server: a start removes every half-made
// restore no mark of its master names and the logins they loaded through,
// and the suites check that nothing named like a restore's is left. So the
// suites of one program run on a test server of the program's own, started
// (by scripts/testdb, with a template built there) before its first suite
// and stopped after its last; programs of these suites run side by side.
class ServerTest : public ::testing::Test {
 public:
  // A fingerprint of every table's rows and every sequence's position.
  static QMap<QString, QString> checksums(const db::ConnectionParams& database);

 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The suite's master database, through the connection "test-master".
  static db::Connection master();
  static db::ConnectionParams masterParams();
  static db::ConnectionParams paramsOf(const QString& database);

  // A new account set, a copy of the test template, listed in the master
  // database under `ztmc`; its database name.
  static QString makeAccountSet(const QString& ztmc);
  static QMap<QString, QString> checksums(const QString& database) { return checksums(paramsOf(database)); }
  // The server's databases whose names begin with `prefix`.
  static QStringList databasesLike(const QString& prefix);
  // The SQLSTATE of `sql` run by the clients' login on the database
  // `database` (the test server trusts its logins); empty when it ran.
  static QString failureAsClient(const QString& database, const QString& sql);
  // Waits (up to 10 s) until no session is on `database`: a closed
  // connection's server process may still be listed a moment after it.
  static void waitUntilNobodyOn(const QString& database);

 private:
  static QString masterDatabase_;
};

}  // namespace sd::test
