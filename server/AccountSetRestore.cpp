#include "server/AccountSetRestore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Log.h"
#include "core/platform/PasswordHash.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "server/AccountSetShape.h"
#include "server/BackupContents.h"
#include "server/PgTools.h"
#include "server/RestoreProblems.h"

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

// The login the file is loaded through, named like the database it fills: a
// member of the owner role and nothing more, made for one restore and
// dropped after it. Whatever the file makes run while it loads (a function a
// constraint calls) has no more power than the owner role, whereas a
// superuser's session could always take its own role back.
class RestoreLogin {
 public:
  RestoreLogin(const db::Connection& admin, const QString& name)
      : admin_(admin), name_(name), password_(platform::generatePassword()) {
    try {
      schema::createOwnerMemberLogin(admin, name, password_);
    } catch (...) {
      drop();
      throw;
    }
  }
  ~RestoreLogin() { drop(); }
  RestoreLogin(const RestoreLogin&) = delete;
  RestoreLogin& operator=(const RestoreLogin&) = delete;

  db::ConnectionParams params(const db::ConnectionParams& server) const {
    db::ConnectionParams p = server;
    p.user = name_;
    p.password = password_;
    return p;
  }

 private:
  void drop() {
    try {
      schema::dropLogin(admin_, name_);
    } catch (const db::DbError&) {
      // Logged where it failed; the manager's next start drops it.
    }
  }

  const db::Connection& admin_;
  QString name_;
  QString password_;
};

QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeText(const QString& path, const QString& text) {
  QFile f(path);
  const QByteArray bytes = text.toUtf8();
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Loads the entries listed in `useList` of `file` into the new database
// `restored` through a login of its own, then checks that it holds an
// account set of this program, version and layout (accountSetShapeProblem). The
// administrator's connection to it stays open meanwhile, so
// that another manager's start never takes it for a leftover.
RestoreOutcome load(const db::Connection& admin, const db::ConnectionParams& master, const QString& restored,
                    const QString& program, const QString& useList, const QString& file) {
  db::ConnectionParams target = master;
  target.database = restored;
  try {
    const OwnConnection guard(target);
    Outcome filled;
    {
      const RestoreLogin login(admin, restored);
      const db::ConnectionParams asLogin = login.params(target);
      filled = runTool(program,
                       {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                        QStringLiteral("--role=") + schema::kOwnerRole, QStringLiteral("--exit-on-error"),
                        QStringLiteral("--no-password"), QStringLiteral("--use-list=") + useList,
                        QStringLiteral("--dbname=") + conninfo(asLogin), file},
                       asLogin);
      // Whatever the login made as itself goes before the login does.
      (*guard).exec(QStringLiteral("drop owned by ") + schema::quoteIdentifier(restored));
    }
    if (!filled.ok) {
      qCWarning(lcStockdesk).noquote() << "restore failed:" << filled.error;
      return {Status::Failed, restoreProblem(filled.error)};
    }
    if (const QString problem = accountSetShapeProblem(*guard); !problem.isEmpty()) {
      return {Status::InvalidFile, problem};
    }
  } catch (const db::DbError& e) {
    return {Status::Failed, db::operatorText(e)};
  }
  return {Status::Restored, {}};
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
  const QTemporaryDir work;
  if (!work.isValid()) return {Status::Failed, QStringLiteral("不能建立临时文件夹: ") + work.errorString()};
  const QString listFile = work.filePath(QStringLiteral("list"));
  const QString useList = work.filePath(QStringLiteral("use"));
  // The archive's table of contents must read, and hold nothing an account
  // set never holds, before anything is touched.
  const Outcome listed =
      runTool(program, {QStringLiteral("--list"), QStringLiteral("--file=") + listFile, file}, master);
  if (!listed.ok) {
    qCWarning(lcStockdesk).noquote() << "backup file refused:" << listed.error;
    return {Status::InvalidFile, restoreProblem(listed.error)};
  }
  const BackupContents contents = checkBackupContents(readText(listFile));
  if (!contents.problem.isEmpty()) return {Status::InvalidFile, contents.problem};
  if (!writeText(useList, contents.restore.join(QLatin1Char('\n')) + QLatin1Char('\n'))) {
    return {Status::Failed, QStringLiteral("不能写入文件: ") + useList};
  }

  std::unique_ptr<OwnConnection> conn;
  try {
    conn = std::make_unique<OwnConnection>(master);
  } catch (const db::DbError& e) {
    return {Status::ConnectionFailed, e.text()};
  }
  const db::Connection& admin = **conn;
  const QString restored = uniqueName(kRestoringPrefix);
  try {
    schema::ensureClientLogin(admin);
    schema::createEmptyAccountSetDatabase(admin, restored, schema::kOwnerRole);
  } catch (const db::DbError& e) {
    return {Status::Failed, db::operatorText(e)};
  }
  const RestoreOutcome loaded = load(admin, master, restored, program, useList, file);
  if (loaded.status != Status::Restored) {
    dropQuietly(admin, restored);
    return loaded;
  }
  try {
    swapIn(admin, restored, database);
  } catch (const db::DbError& e) {
    dropQuietly(admin, restored);
    return {Status::Failed, db::operatorText(e)};
  }
  return {Status::Restored, {}};
}

}  // namespace sd::server
