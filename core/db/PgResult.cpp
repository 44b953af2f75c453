/*
 * Turns the text the server sends for a field into a Qt value. PgResult::value settles NULL first,
 * then valueOf chooses a parser by the column's type number. The date and time parsers share a
 * cursor `p` that each moves past what it read, so they must run in the order of the text; `end`
 * is one past its last character. Text that does not parse gives an invalid date or time, or a
 * zero number, not an error. metaTypeOf and valueOf must agree on the Qt type, or NULLs and values
 * of one column would differ.
 */
#include "core/db/PgResult.h"

#include <QDateTime>
#include <QSqlField>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <libpq-fe.h>

namespace sd::db {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A bytea in the server's hex output ("\x" and two digits a byte), read
// straight into the bytes (a picture of some hundred KB at a fraction of
// PQunescapeBytea's work); nothing for any other text, which
// PQunescapeBytea reads.
std::optional<QByteArray> hexBytes(const char* text, int length) {
  // Two digits a byte after a two-character prefix make the length even: "\x4a" has 4 characters
  // and gives (4 - 2) / 2 = 1 byte. The check also keeps p[1] below inside the text.
  if (length < 2 || text[0] != '\\' || text[1] != 'x' || length % 2 != 0) return std::nullopt;
  QByteArray bytes(qsizetype((length - 2) / 2), Qt::Uninitialized);
  char* out = bytes.data();
  for (const char* p = text + 2; p < text + length; p += 2) {
    const int high = hexDigit(p[0]);
    const int low = hexDigit(p[1]);
    // The half-filled buffer is dropped here, so its unwritten bytes never reach a caller.
    if (high < 0 || low < 0) return std::nullopt;
    *out++ = char((high << 4) | low);
  }
  return bytes;
}

// Reads exactly `count` digits, or gives -1 when the text ends or another character comes first.
// `p` may have moved by then, so a caller cannot retry from it.
int digits(const char*& p, const char* end, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (p >= end || *p < '0' || *p > '9') return -1;
    value = value * 10 + (*p++ - '0');
  }
  return value;
}

// Milliseconds of a fraction after the seconds' point, rounded and kept
// below a whole second.
int fractionMilliseconds(const char*& p, const char* end) {
  if (p >= end || *p != '.') return 0;
  ++p;
  double fraction = 0;
  double scale = 0.1;
  while (p < end && *p >= '0' && *p <= '9') {
    fraction += (*p++ - '0') * scale;
    scale /= 10;
  }
  // ".25" gives 250; ".9996" rounds to 1000, which QTime would refuse as milliseconds, and becomes
  // 999.
  return std::min(int(std::lround(fraction * 1000)), 999);
}

// Takes exactly four digits for the year, so "infinity" and years past 9999 fail. `p` stops right
// after the day.
bool parseDate(const char*& p, const char* end, QDate* date) {
  const int year = digits(p, end, 4);
  if (year < 0 || p >= end || *p++ != '-') return false;
  const int month = digits(p, end, 2);
  if (month < 0 || p >= end || *p++ != '-') return false;
  const int day = digits(p, end, 2);
  if (day < 0) return false;
  *date = QDate(year, month, day);
  // The digits may still name no real day, such as 2026-02-30.
  return date->isValid();
}

bool parseTime(const char*& p, const char* end, QTime* time) {
  const int hour = digits(p, end, 2);
  if (hour < 0 || p >= end || *p++ != ':') return false;
  const int minute = digits(p, end, 2);
  if (minute < 0 || p >= end || *p++ != ':') return false;
  const int second = digits(p, end, 2);
  if (second < 0) return false;
  *time = QTime(hour, minute, second, fractionMilliseconds(p, end));
  return time->isValid();
}

// The zone of a timestamp with zone: "+08", "-03:30", "+05:45:00".
bool parseOffset(const char*& p, const char* end, int* seconds) {
  if (p >= end || (*p != '+' && *p != '-')) return false;
  const int sign = *p++ == '-' ? -1 : 1;
  const int hours = digits(p, end, 2);
  if (hours < 0) return false;
  int minutes = 0, secs = 0;
  if (p < end && *p == ':') {
    ++p;
    minutes = digits(p, end, 2);
    if (p < end && *p == ':') {
      ++p;
      secs = digits(p, end, 2);
    }
  }
  // The sign covers the minutes and seconds too: "-03:30" gives -(3 * 3600 + 30 * 60) = -12600.
  if (minutes < 0 || secs < 0) return false;
  *seconds = sign * (hours * 3600 + minutes * 60 + secs);
  return true;
}

QVariant dateTimeOf(unsigned type, const char* text, int length) {
  const char* p = text;
  const char* end = text + length;
  QDate date;
  QTime time;
  if (!parseDate(p, end, &date) || p >= end || (*p != ' ' && *p != 'T')) return QVariant(QDateTime());
  ++p;
  if (!parseTime(p, end, &time)) return QVariant(QDateTime());
  // Without a zone the fields are taken as local time unchanged. With "+08", 08:30 is first fixed
  // as the instant 00:30 UTC and then expressed in the local zone.
  if (type != pg_type::kTimestampTz) return QDateTime(date, time);
  int offset = 0;
  if (!parseOffset(p, end, &offset)) return QVariant(QDateTime());
  return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
}

}  // namespace

// PQclear ignores null, which is what a moved-from result holds.
PgResult::~PgResult() { PQclear(result_); }

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  // Assigning a result to itself would otherwise free the rows it should keep.
  if (this != &other) {
    PQclear(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

int PgResult::rowCount() const { return PQntuples(result_); }
int PgResult::columnCount() const { return PQnfields(result_); }
QString PgResult::columnName(int column) const { return QString::fromUtf8(PQfname(result_, column)); }
unsigned PgResult::columnType(int column) const { return PQftype(result_, column); }
QMetaType PgResult::metaType(int column) const { return metaTypeOf(columnType(column)); }

// For a command that has no row count libpq gives an empty string, which toInt turns into 0.
int PgResult::affectedRows() const { return QByteArray(PQcmdTuples(result_)).toInt(); }

bool PgResult::isNull(int row, int column) const { return PQgetisnull(result_, row, column); }
// The pointer belongs to the result and is valid only while that lives. A NULL field reads as an
// empty string here, so isNull has to tell the two apart.
const char* PgResult::text(int row, int column) const { return PQgetvalue(result_, row, column); }
int PgResult::length(int row, int column) const { return PQgetlength(result_, row, column); }

QVariant PgResult::value(int row, int column) const {
  if (isNull(row, column)) return QVariant(metaType(column));
  return valueOf(columnType(column), text(row, column), length(row, column));
}

QSqlRecord PgResult::fields() const {
  QSqlRecord record;
  for (int c = 0; c < columnCount(); ++c) record.append(QSqlField(columnName(c), metaType(c)));
  return record;
}

QSqlRecord PgResult::record(int row) const {
  QSqlRecord record = fields();
  // Set by position, not by name, so that two columns of the same name keep their own values.
  for (int c = 0; c < columnCount(); ++c) record.setValue(c, value(row, c));
  return record;
}

QMetaType metaTypeOf(unsigned type) {
  switch (type) {
    case pg_type::kBool: return QMetaType::fromType<bool>();
    case pg_type::kInt8: return QMetaType::fromType<qlonglong>();
    case pg_type::kInt2:
    case pg_type::kInt4:
    case pg_type::kOid: return QMetaType::fromType<int>();
    case pg_type::kFloat4:
    case pg_type::kFloat8:
    case pg_type::kNumeric: return QMetaType::fromType<double>();
    case pg_type::kDate: return QMetaType::fromType<QDate>();
    case pg_type::kTime:
    case pg_type::kTimeTz: return QMetaType::fromType<QTime>();
    case pg_type::kTimestamp:
    case pg_type::kTimestampTz: return QMetaType::fromType<QDateTime>();
    case pg_type::kBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
  }
}

bool parseWallClock(const char* text, int length, qint64* milliseconds) {
  const char* p = text;
  const char* end = text + length;
  QDate date;
  QTime time;
  if (!parseDate(p, end, &date) || p >= end || (*p != ' ' && *p != 'T')) return false;
  ++p;
  // Text left over, such as a zone, means this is not a plain wall-clock time.
  if (!parseTime(p, end, &time) || p != end) return false;
  // Whole days since 1970 plus the time of day: "1970-01-02 00:00:01" gives 86400000 + 1000.
  // Earlier days count negative, so 1969-12-31 23:59:59 gives -86400000 + 86399000 = -1000.
  constexpr qint64 kDayMs = 86'400'000;
  *milliseconds = (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * kDayMs + time.msecsSinceStartOfDay();
  return true;
}

// `text` must end in a NUL, as libpq's field values do: some cases look at the first characters
// without asking `length`, and PQunescapeBytea takes no length at all.
QVariant valueOf(unsigned type, const char* text, int length) {
  switch (type) {
    case pg_type::kBool: return text[0] == 't';
    case pg_type::kInt8: {
      qlonglong n = 0;
      // from_chars leaves `n` untouched when it finds no number or one out of range, so the 0 it
      // starts with is the result then.
      std::from_chars(text, text + length, n);
      return n;
    }
    case pg_type::kInt2:
    case pg_type::kInt4: {
      int n = 0;
      std::from_chars(text, text + length, n);
      return n;
    }
    case pg_type::kOid: {
      unsigned n = 0;
      std::from_chars(text, text + length, n);
      // Oids are unsigned, but metaTypeOf gives their columns int: 4294967295 comes out as -1.
      return int(n);
    }
    case pg_type::kFloat4:
    case pg_type::kFloat8:
    case pg_type::kNumeric: {
      // The server spells these values "NaN", "Infinity" and "-Infinity"; the first letter is
      // enough, as other numbers start with a digit, a point or a minus.
      if (text[0] == 'N') return std::numeric_limits<double>::quiet_NaN();
      if (text[0] == 'I') return std::numeric_limits<double>::infinity();
      if (text[0] == '-' && text[1] == 'I') return -std::numeric_limits<double>::infinity();
      double d = 0;
      std::from_chars(text, text + length, d);
      return d;
    }
    case pg_type::kDate: {
      const char* p = text;
      QDate date;
      return parseDate(p, text + length, &date) ? date : QDate();
    }
    case pg_type::kTime:
    case pg_type::kTimeTz: {
      const char* p = text;
      QTime time;
      // The zone of a time with zone stays unread: the value is the clock time as sent.
      return parseTime(p, text + length, &time) ? time : QTime();
    }
    case pg_type::kTimestamp:
    case pg_type::kTimestampTz: return dateTimeOf(type, text, length);
    case pg_type::kBytea: {
      if (std::optional<QByteArray> bytes = hexBytes(text, length)) return *bytes;
      size_t size = 0;
      unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
      if (!bytes) return QByteArray();
      // The bytes are copied because libpq allocated them and they must go back through PQfreemem.
      QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
      PQfreemem(bytes);
      return out;
    }
    default: return QString::fromUtf8(text, length);
  }
}

}  // namespace sd::db
