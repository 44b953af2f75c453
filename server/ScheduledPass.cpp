/*
 * Reads the account-set list once, then turns each schedule that fell due into a shrink or a
 * backup and each result into a log line. The connection used for the list is removed before any
 * work starts; every job copies the master parameters and swaps in the database name of its row.
 * Failure texts gather in the outcome's list, which is passed by reference down to the helper that
 * logs them. Jobs run in sequence, so a long backup delays the rows after it.
 */
#include "server/ScheduledPass.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "core/db/Connection.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetNames.h"
#include "server/AccountSetRegistry.h"
#include "server/AccountSetShrink.h"
#include "server/ActivityLog.h"

namespace sd::server {
namespace {

std::optional<QList<AccountSetRow>> readList(const db::ConnectionParams& master) {
  // A fresh UUID gives each call its own connection name, so passes on different threads cannot
  // collide on one.
  const QString name = QStringLiteral("schedule-") + QUuid::createUuid().toString(QUuid::Id128);
  std::optional<QList<AccountSetRow>> rows;
  try {
    rows = readAccountSets(db::Connection::open(name, master));
  } catch (const db::DbError&) {
    // Nothing runs this time; the next pass's window still starts before.
  }
  // Reached after a successful read and after a DbError alike, so the name does not stay behind.
  db::Connection::remove(name);
  return rows;
}

// Logs a failure, followed by its cause when there is one, and keeps it for
// the window.
void logFailure(const QString& logFile, const QString& failure, const QString& cause, QStringList& failures) {
  appendActivity(logFile, cause.isEmpty() ? failure : failure + QStringLiteral(" (") + cause + QLatin1Char(')'));
  failures << failure;
}

void runShrink(const db::ConnectionParams& master, const AccountSetRow& row, const QString& logFile,
               QStringList& failures) {
  db::ConnectionParams target = master;
  target.database = row.sjkmc;
  const ShrinkOutcome shrunk = shrinkDatabase(target);
  const QString what = QStringLiteral("数据库中文名") + row.ztmc + QLatin1Char(',') + row.shrinkText;
  if (shrunk.ok()) {
    appendActivity(logFile, QStringLiteral("自动压缩成功,") + what);
  } else {
    // Several failures are joined into one cause; without a connection a fixed text takes their
    // place.
    const QString cause = shrunk.connected ? shrunk.failures.join(QStringLiteral("; ")) : QStringLiteral("连接失败");
    logFailure(logFile, QStringLiteral("自动压缩失败,") + what, cause, failures);
  }
}

void runBackup(const db::ConnectionParams& master, const AccountSetRow& row, const QDateTime& due,
               const QString& logFile, QStringList& failures) {
  const QString what = QStringLiteral("数据库中文名") + row.ztmc + QLatin1Char(',') + row.backupText;
  // The folder is looked up on the machine this program runs on. A missing one is not created: the
  // job ends here, before the backup is tried.
  if (row.backupFolder.isEmpty() || !QFileInfo(row.backupFolder).isDir()) {
    logFailure(logFile, QStringLiteral("自动备份失败,路径不存在,") + what, QString(), failures);
    return;
  }
  // A schedule due at 02:00:00 but run at 02:00:40 still gets a name ending in 020000.BAK.
  const QString file =
      QDir(row.backupFolder)
          .filePath(fileNamePart(row.ztmc) + due.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".BAK"));
  db::ConnectionParams source = master;
  source.database = row.sjkmc;
  const Outcome done = backupDatabase(source, file);
  if (done.ok) {
    appendActivity(logFile, QStringLiteral("自动备份成功,") + what);
  } else {
    // simplified() folds the line breaks of the error text, which keeps the log entry on one line.
    logFailure(logFile, QStringLiteral("自动备份失败,") + what, done.error.simplified(), failures);
  }
}

}  // namespace

PassOutcome runScheduledPass(const db::ConnectionParams& master, const QDateTime& previous, const QString& logFile,
                             const QDateTime& now) {
  PassOutcome outcome;
  const std::optional<QList<AccountSetRow>> rows = readList(master);
  // `started` is still an invalid QDateTime here, so a caller must look at `listRead` before using
  // it as the start of a window.
  if (!rows) return outcome;
  outcome.listRead = true;
  // Fixed once for the whole pass: a schedule that falls due while a backup is running waits for
  // the next pass, whose window begins at this moment.
  outcome.started = now.isValid() ? now : QDateTime::currentDateTime();
  for (const AccountSetRow& row : *rows) {
    try {
      if (dueBetween(row.shrink, previous, outcome.started)) runShrink(master, row, logFile, outcome.failures);
    } catch (const std::exception&) {
      // An unexpected failure of one schedule never stops the others.
    }
    // A try block of its own, so that an exception from the row's shrink does not cost the row its
    // backup.
    try {
      if (const auto due = dueBetween(row.backup, previous, outcome.started)) {
        runBackup(master, row, *due, logFile, outcome.failures);
      }
    } catch (const std::exception&) {
    }
  }
  return outcome;
}

}  // namespace sd::server
