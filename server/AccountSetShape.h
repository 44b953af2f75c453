#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace sd::server {

// The rows of one table of a backup, read from the file without loading it.
struct BackupTableRows {
  QStringList columns;
  QList<QStringList> rows;  // NULL as a null QString

  // The value of `column` in row `row`; a null QString when the column is missing.
  QString value(qsizetype row, const QString& column) const;
};
using BackupRows = QMap<QString, BackupTableRows>;

// The tables a backup's first look reads: its version and layout rows and
// its goods columns.
QStringList identityTables();

// The layout of the account set a backup holds, from its version and layout
// rows (sp_xtbb, sp_template_layout): its version row must be this program's
// and version's, alone in its table, and its layout row one number no newer
// than the program's layout. Throws BackupRefusal saying what is wrong.
int backupLayout(const BackupRows& rows);

}  // namespace sd::server
