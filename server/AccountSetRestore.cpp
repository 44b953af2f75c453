#include "server/AccountSetRestore.h"

#include <QFileInfo>
#include <QUuid>

#include "core/db/Connection.h"
#include "core/db/Log.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "server/PgTools.h"

namespace sd::server {
namespace {

using Status = RestoreOutcome::Status;

QString uniqueName(const QString& prefix) { return prefix + QUuid::createUuid().toString(QUuid::Id128); }

// A connection of its own for one operation, closed when it ends.
class OwnConnection {
 public:
  explicit OwnConnection(const db::ConnectionParams& params)
      : name_(uniqueName(QStringLiteral("restore-"))), conn_(db::Connection::open(name_, params)) {}
  ~OwnConnection() { db::Connection::remove(name_); }
  const db::Connection& operator*() const { return conn_; }

 private:
  QString name_;
  db::Connection conn_;
};

void dropQuietly(const db::Connection& master, const QString& database) {
  try {
    schema::dropDatabase(master, database);
  } catch (const db::DbError&) {
    // Logged where it failed; the restore's own failure is what is reported.
  }
}

bool holdsAccountSet(const db::ConnectionParams& master, const QString& database) {
  db::ConnectionParams p = master;
  p.database = database;
  const OwnConnection restored(p);
  return (*restored).scalar(QStringLiteral("select to_regclass('public.sp_xtbb') is not null")).toBool();
}

void allowConnections(const db::Connection& master, const QString& database, bool allow) {
  master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(database) +
              (allow ? QStringLiteral(" allow_connections true") : QStringLiteral(" allow_connections false")));
}

void rename(const db::Connection& master, const QString& from, const QString& to) {
  master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(from) + QStringLiteral(" rename to ") +
              schema::quoteIdentifier(to));
}

// Puts `restored` in the place of `database`. The old database takes no new
// connection from the moment it is chosen to go, so the renames cannot be
// refused for clients that came back; a failure puts everything back.
void swapIn(const db::Connection& master, const QString& restored, const QString& database) {
  if (!schema::databaseExists(master, database)) {
    rename(master, restored, database);
    return;
  }
  const QString old = uniqueName(QStringLiteral("sd_old_"));
  allowConnections(master, database, false);
  try {
    schema::killConnections(master, database);
    rename(master, database, old);
  } catch (...) {
    allowConnections(master, database, true);
    throw;
  }
  try {
    rename(master, restored, database);
  } catch (...) {
    rename(master, old, database);
    allowConnections(master, database, true);
    throw;
  }
  dropQuietly(master, old);
}

}  // namespace

RestoreOutcome restoreDatabase(const db::ConnectionParams& master, const QString& database, const QString& file,
                               const QString& pgRestore) {
  const QString program = pgRestore.isEmpty() ? toolPath(QStringLiteral("pg_restore")) : pgRestore;
  if (!QFileInfo(file).isFile()) return {Status::InvalidFile, {}};
  // The archive's table of contents must read before anything is touched.
  const Outcome listed = runTool(program, {QStringLiteral("--list"), file}, master);
  if (!listed.ok) return {Status::InvalidFile, listed.error};

  std::unique_ptr<OwnConnection> conn;
  try {
    conn = std::make_unique<OwnConnection>(master);
  } catch (const db::DbError& e) {
    return {Status::ConnectionFailed, e.text()};
  }
  const db::Connection& admin = **conn;
  const QString restored = uniqueName(QStringLiteral("sd_restore_"));
  try {
    schema::ensureClientLogin(admin);
    schema::createEmptyAccountSetDatabase(admin, restored, schema::kClientLogin);
  } catch (const db::DbError& e) {
    return {Status::Failed, e.text()};
  }

  db::ConnectionParams target = master;
  target.database = restored;
  const Outcome filled =
      runTool(program,
              {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
               QStringLiteral("--role=") + schema::kClientLogin, QStringLiteral("--exit-on-error"),
               QStringLiteral("--no-password"), QStringLiteral("--dbname=") + conninfo(target), file},
              master);
  if (!filled.ok) {
    qCWarning(lcStockdesk).noquote() << "restore failed:" << filled.error;
    dropQuietly(admin, restored);
    return {Status::Failed, filled.error};
  }
  try {
    if (!holdsAccountSet(master, restored)) {
      dropQuietly(admin, restored);
      return {Status::InvalidFile, {}};
    }
    swapIn(admin, restored, database);
  } catch (const db::DbError& e) {
    dropQuietly(admin, restored);
    return {Status::Failed, e.text()};
  }
  return {Status::Restored, {}};
}

}  // namespace sd::server
