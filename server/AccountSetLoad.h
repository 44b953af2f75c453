#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/db/Connection.h"
#include "server/BackupData.h"

namespace sd::db {
class CopyIn;
}

namespace sd::server {

// A row of a backup that the account set's checks refuse: the table, its
// place among the table's rows in the file (from 1), and the server's error.
struct RefusedRow {
  QString table;
  qint64 line = 0;
  db::DbError error;
};

// Loads a backup's rows into a new account set made from the program's own
// template, through `target`: the administrator's session in it, whose
// names resolve only in the system catalogue (db::kCatalogueOnlyPath), in
// which no trigger fires (session_replication_role replica). The rows come
// through events() inside the caller's transaction. Every table the file
// holds rows of must be one of the account set's, every column one of its
// table's (else BackupRefusal); the rows of the template's catalogue tables
// stay the template's, every other table holds exactly the file's rows,
// loaded through the program's own COPY statement over the named columns,
// so that every check of the table holds them to the template's rules (a
// refused row throws RefusedRow). The indexes of a loaded table that no
// constraint stands on are set aside while its rows load, which costs less
// than keeping them up row by row. finish(), after the rows are committed,
// makes those indexes again (a unique one refusing a repeated key), sets each
// sequence of a loaded table to the file's position, or past the table's
// highest number, and checks the foreign keys anew.
class RowLoader {
 public:
  explicit RowLoader(const db::Connection& target);
  ~RowLoader();

  BackupDataEvents events();
  void finish();

 private:
  void start(const QString& table, const QStringList& columns);
  void setIndexesAside(const QString& table);
  void add(QByteArrayView row);
  void end();
  [[noreturn]] void refused(const db::DbError& error);

  db::Connection target_;
  QMap<QString, QStringList> columns_;
  QStringList catalogue_;
  QSet<QString> loaded_;
  QMap<QString, std::pair<qint64, bool>> sequences_;
  QList<std::pair<QString, QString>> indexes_;  // (table, definition) to make again
  std::unique_ptr<db::CopyIn> copy_;
  QString table_;
  qint64 line_ = 0;
};

// The columns that name a row of `table` best: those of its first unique
// index without the number column id, else its primary key.
QStringList keyColumns(const db::Connection& target, const QString& table);

}  // namespace sd::server
