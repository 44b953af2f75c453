#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "core/db/ConnectionParams.h"
#include "core/db/DbError.h"

namespace sd::db {

using Row = QSqlRecord;
using Rows = QList<QSqlRecord>;
using Params = QVariantList;

// The longest a statement waits for a row or table lock held by another
// session before it fails as busy, and the longest a session may sit in an
// open transaction without a statement before the server ends it.
inline constexpr int kLockWaitSeconds = 10;
inline constexpr int kIdleInTransactionSeconds = 45;

// The libpq connection options every connection opens with (see
// Connection.cpp for why), with the search path `searchPath` when one is given.
QString sessionOptions(const QString& searchPath = QString());

// Whether a server answers at the address of `params` (host and port): true
// when it is there, whatever it would say of the login, its password or the
// database; false when nothing answers (a wrong address or port, a server
// down, no network). Tells a refused login from an unreachable server after a
// connection failed, whatever language the server speaks.
bool serverAnswers(const ConnectionParams& params);

// One named connection to a PostgreSQL database. Every statement takes its
// values as bound parameters ("?" placeholders); failures throw DbError.
// The object is a light handle: copies name the same connection.
class Connection {
 public:
  Connection() = default;
  // The already registered connection of this name.
  explicit Connection(const QString& name);

  // Registers (or re-registers) the connection `name` and opens it.
  static Connection open(const QString& name, const ConnectionParams& params);
  // Closes and unregisters the connection `name`; nothing when absent.
  static void remove(const QString& name);

  QString name() const { return name_; }
  bool isOpen() const;
  ConnectionParams params() const { return params_; }

  // Rows of a statement that returns rows.
  Rows query(const QString& sql, const Params& params = {}) const;
  // First row, or nothing.
  std::optional<Row> queryOne(const QString& sql, const Params& params = {}) const;
  // First column of the first row; an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const Params& params = {}) const;
  // Runs a statement; returns the number of rows it changed.
  int exec(const QString& sql, const Params& params = {}) const;
  // Runs a script of several statements without parameters (schema files).
  void execScript(const QString& script) const;

  // The server's clock now, at millisecond precision.
  QDateTime serverTime() const;

  // True when a trivial statement still reaches the server.
  bool probe() const;

  // True when the connection is open, outside a transaction, and nothing
  // has come from the server since the answer to its last statement, as
  // its socket shows without a call to the server: a session the server
  // ended (a restart, a restore) has said so on the socket and closed it,
  // and a network gone away is found out by the keep-alives (within a
  // minute of quiet) and leaves the socket in error. False says only that
  // a statement must tell (probe).
  bool quietlyOpen() const;

  QSqlDatabase database() const;

 private:
  QString name_;
  ConnectionParams params_;
};

}  // namespace sd::db
