#pragma once

#include <QString>
#include <QStringList>

namespace sd::server {

// A backup file's table of contents (the text of pg_restore --list), judged
// before anything of the file is loaded.
struct BackupContents {
  // Why the file is refused, in words for the administrator; empty when it
  // holds nothing an account set would not.
  QString problem;
  // The lines of the list to restore (pg_restore --use-list): the tables,
  // their rows and the other objects of the schema public. The template's
  // extensions are left out (the administrator makes them in the new
  // database), as are privileges, which a restore never takes over. The
  // triggers come last, after every row is loaded.
  QStringList restore;
};

// The tables without which a file is no backup of a whole account set:
// every table of the template, those the others are nothing without first
// (the version row, the numbers, goods, warehouses, stock and its history).
QStringList accountSetTables();

// `items` joined by `separator`, the first `most` of them and then how many
// there are in all.
QString joinedAtMost(const QStringList& items, const QString& separator, int most = 10);

// Accepts only the kinds of entries the template makes (tables and their
// rows, constraints, indexes, sequences, functions, types, triggers), all in the schema
// public, the template's own extensions, and privileges; requires every table
// of accountSetTables. Anything else (another extension, an event trigger, another
// schema, a language, large objects ...) refuses the whole file.
BackupContents checkBackupContents(const QString& list);

}  // namespace sd::server
