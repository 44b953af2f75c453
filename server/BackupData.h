#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sd::server {

// What a backup holds of one table's rows, or of one sequence's position, as
// the text pg_restore writes of its rows (--data-only to a file) reads.
struct BackupDataEvents {
  // The rows of `table` follow, each with the values of `columns`.
  std::function<void(const QString& table, const QStringList& columns)> tableStarts;
  // One row, in COPY's text form.
  std::function<void(QByteArrayView row)> row;
  std::function<void()> tableEnds;
  std::function<void(const QString& sequence, qint64 value, bool called)> sequenceSet;
};

// Reads that text line by line. Nothing of it is ever run: it only says
// which table each block of rows is for and which columns it holds, both
// names of the schema public, and hands the rows on. Between the blocks only
// what pg_restore itself writes is taken (comments, its settings, the
// sequences' positions); any other line, a block that does not end, or rows
// in another encoding than UTF-8 refuse the file (BackupRefusal).
class BackupDataReader {
 public:
  explicit BackupDataReader(BackupDataEvents events) : events_(std::move(events)) {}

  void line(QByteArrayView text);
  // After the last line.
  void finish();

 private:
  void outside(QByteArrayView text);

  BackupDataEvents events_;
  bool inTable_ = false;
};

// The values of a row in COPY's text form: NULL as a null QString, escapes
// undone. Throws BackupRefusal for a value that is not UTF-8.
QStringList copyRowValues(QByteArrayView row);

// What a backup's value that is not UTF-8 refuses it with.
QString notUtf8Text();

// An identifier as pg_dump writes it: plain in lower case, or in double
// quotes with doubled quotes inside; nothing when `text` is not one.
std::optional<QString> unquotedIdentifier(const QString& text);
// An identifier in double quotes, for SQL text.
QString quotedIdentifier(const QString& name);

}  // namespace sd::server
