#pragma once

#include <QMetaType>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

struct pg_result;

namespace sd::db {

// The server's type numbers the program reads in a special way; any other
// type is read as text.
namespace pg_type {
inline constexpr unsigned kBool = 16;
inline constexpr unsigned kBytea = 17;
inline constexpr unsigned kInt8 = 20;
inline constexpr unsigned kInt2 = 21;
inline constexpr unsigned kInt4 = 23;
inline constexpr unsigned kOid = 26;
inline constexpr unsigned kFloat4 = 700;
inline constexpr unsigned kFloat8 = 701;
inline constexpr unsigned kDate = 1082;
inline constexpr unsigned kTime = 1083;
inline constexpr unsigned kTimestamp = 1114;
inline constexpr unsigned kTimestampTz = 1184;
inline constexpr unsigned kTimeTz = 1266;
inline constexpr unsigned kNumeric = 1700;
}  // namespace pg_type

// The rows of one statement as the server sent them, in text form. Owns the
// libpq result. Values come back typed by their column: booleans, integers
// (int8 as qlonglong), numbers of every kind as double, dates, times,
// timestamps (without a zone: the wall-clock time as local time), bytea as
// bytes and everything else as text; NULL as a null value of that type.
class PgResult {
 public:
  explicit PgResult(pg_result* result) : result_(result) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  int rowCount() const;
  int columnCount() const;
  QString columnName(int column) const;
  unsigned columnType(int column) const;
  QMetaType metaType(int column) const;
  // Rows changed by an insert, update or delete.
  int affectedRows() const;

  bool isNull(int row, int column) const;
  const char* text(int row, int column) const;
  int length(int row, int column) const;
  QVariant value(int row, int column) const;
  QSqlRecord record(int row) const;
  // The field names and types without values.
  QSqlRecord fields() const;

 private:
  pg_result* result_ = nullptr;
};

// The type a column of the server's type `type` gives its values.
QMetaType metaTypeOf(unsigned type);

// The wall-clock time of a timestamp without zone ("2026-03-01 08:30:00.25"),
// in milliseconds from 1970-01-01 00:00 on the same clock: no time zone is
// consulted. False when the text is not such a timestamp.
bool parseWallClock(const char* text, int length, qint64* milliseconds);

// A value of a column of the server's type `type` from its text.
QVariant valueOf(unsigned type, const char* text, int length);

}  // namespace sd::db
