#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

struct pg_conn;

namespace sd::db {

// Rows written into a table by COPY … FROM STDIN: the rows stream to the
// server as text, with none of the parsing and planning an insert pays per
// statement, which makes it the cheapest way to write many rows. While the
// copy is under way the connection takes no other statement. The values are
// those execute() takes (NULL as NULL, texts with any characters: tabs,
// newlines and backslashes are escaped); bytes are written as a bytea's
// text. A failure (a value the column refuses, a lost connection) throws
// DbError from addRow() or finish(), and the copy has then written nothing;
// a copy dropped before finish() is ended as failed, writing nothing either.
class CopyIn {
 public:
  // Starts the copy into `columns` of `table`; both are the program's own
  // names, never input.
  CopyIn(const Connection& conn, const QString& table, const QStringList& columns);
  ~CopyIn();
  CopyIn(const CopyIn&) = delete;
  CopyIn& operator=(const CopyIn&) = delete;

  // Adds a row of as many values as columns, in their order.
  void addRow(const Params& values);
  // Adds a row already in COPY's text form (without its line end), as
  // pg_dump writes it; the server parses it as it would any row.
  void addTextRow(QByteArrayView row);
  // Sends the rest and ends the copy; returns the number of rows written.
  qint64 finish();

 private:
  void send();
  void put(QByteArrayView data);
  void abort() noexcept;

  pg_conn* pg_ = nullptr;
  QString sql_;
  qsizetype width_ = 0;
  QByteArray buffer_;
  qint64 rows_ = 0;
  bool open_ = false;
};

}  // namespace sd::db
