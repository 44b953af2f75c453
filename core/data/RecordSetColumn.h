#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "core/data/NumberFormat.h"
#include "core/data/RecordSet.h"

namespace sd::db {
class PgRows;
}

namespace sd::data {

// One field's values, in storage order.
struct RecordSet::Column {
  QString name;
  FieldKind kind = FieldKind::Text;
  QString caption;
  QString format;
  NumberFormat parsed;
  bool writable = true;

  // QList rather than std::vector: a growing QList of plain values is
  // reallocated in place, where a vector copies itself into fresh memory at
  // every doubling.
  std::vector<bool> nulls;
  QList<qint64> ints;   // Integer, Boolean; DateTime as milliseconds since 1970
  QList<double> reals;  // Real
  // Text: the characters of every text of the column one after another,
  // and per row where its text starts and how long it is. One block instead
  // of a string per row: reading a hundred thousand rows makes no small
  // allocations that outlive the row, and a row costs 8 bytes beyond its
  // characters.
  QString chars;
  QList<quint32> starts;
  QList<quint32> sizes;
  QList<QVariant> others;  // Other
  // DateTime: how the values are given back. Local times are kept as their
  // wall-clock time (milliseconds from 1970-01-01 00:00 on the same clock),
  // so that reading and sorting them consults no time zone; the others as
  // milliseconds since the epoch.
  Qt::TimeSpec timeSpec = Qt::LocalTime;
  int offsetSeconds = 0;
  bool timeSpecKnown = false;

  QDateTime dateTimeAt(int s) const;
  // How a date and time is kept in ints (see timeSpec).
  qint64 storedDateTime(const QDateTime& dt) const;
  int size() const { return static_cast<int>(nulls.size()); }

  QStringView textView(int s) const { return QStringView(chars).mid(starts[s], sizes[s]); }
  QString textAt(int s) const { return textView(s).toString(); }
  void storeText(int s, QStringView text);

  // Drops the rows from storage index `size` on; the texts of the rows
  // kept take the first `charCount` characters.
  void truncate(int size, qsizetype charCount);

  void appendNull();
  // `count` NULL values at the end.
  void appendNulls(int count);
  // The values of rows `from` to `to` (not included) of a batch of a
  // statement's rows in its field `column`, read from their text straight
  // into the column's storage.
  void appendRows(const db::PgRows& rows, int column, int from, int to);
  // Appends a batch of a statement's rows: its fields to the first columns,
  // NULL to the columns after them.
  static void appendBatch(std::vector<std::unique_ptr<Column>>& columns, const db::PgRows& rows);

  // Stores v converted to the column's kind; false (nothing changed) when it
  // cannot be converted. A null value, or an empty text for a number, is NULL.
  bool set(int s, const QVariant& v);
  // Stores a value a statement gave: as set() does, but a number is kept as
  // it came, also NaN or an infinity, so that a list shows what the
  // database holds.
  void setRead(int s, const QVariant& v);
  // Whether set() would store v (a number column refuses what is no valid
  // number, see parseNumber).
  bool takes(const QVariant& v) const;

  QVariant get(int s) const;
  double number(int s) const;
  QString text(int s) const;
  // The number of characters text(s) gives, mostly without writing them.
  int textLength(int s) const;

  // Equality as findRow sees it: texts ignore letter case, as the database's
  // citext does.
  bool equals(int s, const QVariant& v) const;
};

}  // namespace sd::data
