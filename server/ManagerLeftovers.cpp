/*
 * Clears up at start-up what backups, restores and creations left when their manager was killed.
 * Partial backup files go first, as they need no database; the steps after that share the caller's
 * connection. Interrupted restores are mended and stopped creations removed before old marks go,
 * and only then are stray databases and logins dropped. Each step adds to one Leftovers value,
 * which is logged in part and returned for the caller to tell of.
 */
#include "server/ManagerLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/db/Log.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetRestore.h"

namespace sd::server {
namespace {

// The whole name has to match, the prefix followed by 32 lowercase hexadecimal digits, so a
// database that merely begins with the prefix is left alone. Escaping makes each character of the
// prefix stand for itself.
bool isRestoringName(const QString& name) {
  static const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(kRestoringPrefix) +
                                          QStringLiteral("[0-9a-f]{32}$"));
  return pattern.match(name).hasMatch();
}

// The names of `catalog`'s `column` that begin like a restore's.
QStringList restoringNames(const db::Connection& master, const QString& catalog, const QString& column) {
  // `catalog` and `column` become part of the SQL text, so they must be fixed names from the code;
  // only the prefix is bound as a value. The server narrows the rows by prefix, and the full
  // pattern decides here.
  QStringList out;
  for (const db::Row& r : master.query(QStringLiteral("select ") + column + QStringLiteral(" from ") + catalog +
                                           QStringLiteral(" where starts_with(") + column + QStringLiteral(", ?)"),
                                       {kRestoringPrefix})) {
    const QString name = r.value(0).toString();
    if (isRestoringName(name)) out << name;
  }
  return out;
}

void removePartialBackups(const QString& notes, Leftovers& out) {
  for (const QFileInfo& note : QDir(notes).entryInfoList({QStringLiteral("*.note")}, QDir::Files)) {
    const QString partial = notedPartialBackup(note.absoluteFilePath());
    const QFileInfo file(partial);
    // A path in a note is not enough for a deletion: it must also be named like a partial backup
    // and be an existing regular file, not a link. If any of this fails, only the note goes.
    if (!partial.isEmpty() && isPartialBackupName(file.fileName()) && file.isFile() && !file.isSymLink()) {
      if (!QFile::remove(partial)) {
        qCWarning(lcStockdesk).noquote() << "cannot remove the partial backup" << partial;
        continue;  // still noted for the next start
      }
      out.files << partial;
    }
    QFile::remove(note.absoluteFilePath());
  }
}

void removeRestores(const db::Connection& master, Leftovers& out) {
  // Read after the databases: a restore's mark is written before its
  // database is made.
  const QStringList databases = restoringNames(master, QStringLiteral("pg_database"), QStringLiteral("datname"));
  // Read the other way round, a restore beginning between the two queries could show its database
  // but no mark, and would look abandoned.
  const QStringList underWay = restoresUnderWay(master);
  for (const QString& name : databases) {
    if (underWay.contains(name)) continue;
    if (master.queryOne(QStringLiteral("select 1 from tvl_sp_ztglb where sjkmc = ?"), {name})) continue;
    if (master.queryOne(QStringLiteral("select 1 from pg_stat_activity where datname = ?"), {name})) continue;
    try {
      // Without "force": one that somebody connected to meanwhile stays.
      master.exec(QStringLiteral("drop database ") + schema::quoteIdentifier(name));
      out.databases << name;
    } catch (const db::DbError&) {
      // In use, or gone meanwhile.
    }
  }
  // Logins come after databases, so a login whose database was dropped just above can go in the
  // same run. One whose database had to stay is kept with it.
  for (const QString& name : restoringNames(master, QStringLiteral("pg_roles"), QStringLiteral("rolname"))) {
    if (schema::databaseExists(master, name)) continue;  // its restore may still run
    if (master.queryOne(QStringLiteral("select 1 from pg_stat_activity where usename = ?"), {name})) continue;
    try {
      schema::dropLogin(master, name);
      out.logins << name;
    } catch (const db::DbError&) {
      // It still owns something; left alone.
    }
  }
}

}  // namespace

Leftovers removeLeftovers(const db::Connection& master, const QString& notes) {
  Leftovers out;
  removePartialBackups(notes, out);
  // A failure of the connection ends the remaining steps, but `out` keeps what was recorded before
  // it.
  try {
    out.restores = mendInterruptedRestores(master, &out.underWay);
    out.creations = schema::removeStoppedCreations(master, &out.creationsUnderWay);
    removeEndedRestoreMarks(master);
    removeRestores(master, out);
  } catch (const db::DbError&) {
    // The connection failed; the next start tries again.
  }
  for (const QString& item : out.files + out.databases + out.logins) {
    qCInfo(lcStockdesk).noquote() << "removed a leftover of a manager that was killed:" << item;
  }
  return out;
}

}  // namespace sd::server
