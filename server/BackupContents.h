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
  // The lines of the list that hold rows (pg_restore --use-list): the rows
  // of the tables and the positions of the sequences, in the file's order.
  // Nothing else of a file is ever loaded: a restore makes the account set
  // from the program's own template.
  QStringList rows;

  // The lines of `rows` that hold the rows of `tables`.
  QStringList rowsOf(const QStringList& tables) const;
};

// The tables without which a file is no backup of an account set: the
// version row, the numbers, goods, warehouses, stock and its history.
QStringList accountSetTables();

// `items` joined by `separator`, the first `most` of them and then how many
// there are in all.
QString joinedAtMost(const QStringList& items, const QString& separator, int most = 10);

// Accepts only the kinds of entries the template makes (tables and their
// rows, constraints, indexes, sequences, functions, types, triggers), all in
// the schema public, the template's own extensions, and privileges; requires
// every table of accountSetTables (a file without one is refused naming how
// many of the template's tables it lacks and the first of them), and takes
// no table the template does not make. Anything else (another extension, an event trigger, another schema, a
// language, large objects ...) refuses the whole file.
BackupContents checkBackupContents(const QString& list);

}  // namespace sd::server
