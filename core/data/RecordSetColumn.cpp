/*
 * Keeps one column of a record set as typed arrays with a NULL flag per row: whole numbers,
 * booleans and times share the integer array, texts lie end to end in one block found by start and
 * size. Statement rows enter through appendBatch and appendRows, which parse the server's text
 * straight into the arrays and hand what they cannot parse to setRead; single values enter through
 * set. Rows must exist, made by appendNulls, before a value is stored in them. The reading methods
 * look at the NULL flag first, so the array slot of a NULL row carries no meaning.
 */
#include "core/data/RecordSetColumn.h"

#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "core/data/NumberInput.h"
#include "core/db/DbError.h"
#include "core/db/PgRows.h"

namespace sd::data {
namespace {

// The time is left out at midnight: 2024-05-01 00:00 gives "2024-05-01", one second later gives
// "2024-05-01 00:00:01". textLength counts on this rule for its 10 or 19 characters.
QString dateTimeText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default: return v.toString();
  }
}

// The wall-clock time of a local date and time, in milliseconds from
// 1970-01-01 00:00 on the same clock.
qint64 wallClock(const QDateTime& local) {
  // Taking the clock's digits as UTC keeps time zone and daylight saving out of the count:
  // 1970-01-02 00:00 is 86400000 in any zone.
  return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch();
}

// Widens a text of ASCII characters into `out`, one QChar per byte; false
// when it holds any other character (what it wrote is then to be written
// over). No early way out, so that the compiler can copy many bytes a step.
bool widenAscii(const char* text, int length, QChar* out) {
  // Gathers the bits of the bytes by OR, so one byte from 0x80 up is enough to fail the test at
  // the end: 0x41 | 0xC3 is 0xC3. An empty text passes.
  uchar all = 0;
  for (int i = 0; i < length; ++i) {
    const uchar c = uchar(text[i]);
    all |= c;
    out[i] = QChar(c);
  }
  return all < 0x80;
}

// A value for a number column: nothing when it is no valid number (not
// finite, or beyond kNumberLimit), whatever its type. An empty text is
// handled by the caller.
std::optional<double> realOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double: {
      const double d = *static_cast<const double*>(v.constData());
      if (!isValidNumber(d)) return std::nullopt;
      return d;
    }
    case QMetaType::QString: return parseNumber(*static_cast<const QString*>(v.constData()));
    default: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok || !isValidNumber(d)) return std::nullopt;
      return d;
    }
  }
}

// A floating-point value is checked first, so NaN or an infinity never reaches the conversion.
// Text may have spaces around it: " 42 " gives 42, while "4.5" gives nothing.
std::optional<qint64> integerOf(const QVariant& v) {
  const int type = v.typeId();
  if (type == QMetaType::Int) return *static_cast<const int*>(v.constData());
  if (type == QMetaType::LongLong) return *static_cast<const qlonglong*>(v.constData());
  if ((type == QMetaType::Double || type == QMetaType::Float) && !isValidNumber(v.toDouble())) return std::nullopt;
  bool ok = false;
  const qint64 n = type == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// A text of spaces alone counts as empty too, so it makes a number NULL instead of being refused.
bool isEmptyText(const QVariant& v) {
  return v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->trimmed().isEmpty();
}

}  // namespace

QDateTime RecordSet::Column::dateTimeAt(int s) const {
  switch (timeSpec) {
    case Qt::UTC: return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::UTC);
    case Qt::OffsetFromUTC: return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::OffsetFromUTC, offsetSeconds);
    default: {
      // A local column holds clock digits counted as if in UTC (wallClock), so they are read back
      // as UTC and only then put into a local date and time.
      const QDateTime clock = QDateTime::fromMSecsSinceEpoch(ints[s], Qt::UTC);
      return QDateTime(clock.date(), clock.time());
    }
  }
}

// A local column stores clock digits, after turning a value of another time spec into local time;
// other columns store the instant itself. equals converts its argument here as well, so both sides
// are on the same scale.
qint64 RecordSet::Column::storedDateTime(const QDateTime& dt) const {
  if (timeSpec == Qt::LocalTime) return wallClock(dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime());
  return dt.toMSecsSinceEpoch();
}

// The text goes to the end of the block, whatever the row held before: with 10 characters in the
// block, "abc" gets start 10 and size 3. A replaced text stays in the block unused, so repeated
// changes make it grow. The limit is tested before anything is written, since starts are 32-bit.
void RecordSet::Column::storeText(int s, QStringView text) {
  if (quint64(chars.size()) + quint64(text.size()) > std::numeric_limits<quint32>::max()) {
    throw db::DbError(QStringLiteral("一列的文字超过了记录集的容量"));
  }
  starts[s] = quint32(chars.size());
  sizes[s] = quint32(text.size());
  chars.append(text);
}

// Cuts the column back to its first `size` rows. For a text column `charCount` must be a block
// length that still covers the texts of the rows kept. A column already that short is left as it
// is, its text block included.
void RecordSet::Column::truncate(int size, qsizetype charCount) {
  if (size >= this->size()) return;
  nulls.resize(size);
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::DateTime: ints.resize(size); break;
    case FieldKind::Real: reals.resize(size); break;
    case FieldKind::Text:
      chars.truncate(charCount);
      starts.resize(size);
      sizes.resize(size);
      break;
    default: others.resize(size);
  }
}

void RecordSet::Column::appendNull() { appendNulls(1); }

// Grows the NULL flags and the kind's own arrays together, as their lengths must stay equal. The
// new rows are NULL until a value is stored and clears the flag.
void RecordSet::Column::appendNulls(int count) {
  const int n = size() + count;
  nulls.resize(size_t(n), true);
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::DateTime: ints.resize(n); break;
    case FieldKind::Real: reals.resize(n); break;
    case FieldKind::Text:
      starts.resize(n);
      sizes.resize(n);
      break;
    default: others.resize(n);
  }
}

void RecordSet::Column::appendRows(const db::PgRows& rows, int column, int from, int to) {
  const int first = size();
  // Making the rows as NULL first means a NULL needs no further work below, and the array pointers
  // taken afterwards stay valid because the arrays do not grow again in the loop.
  appendNulls(to - from);
  // Reads each value that is not NULL with read(s, text, length); a value
  // read refuses is stored as the statement gives it typed. A NULL's text is
  // empty, so only an empty text needs asking whether it is NULL.
  const auto each = [&](auto read) {
    for (int r = from, s = first; r < to; ++r, ++s) {
      const char* const text = rows.text(r, column);
      if (!*text && rows.isNull(r, column)) continue;
      if (read(s, text, rows.length(r, column))) {
        nulls[s] = false;
      } else {
        setRead(s, rows.value(r, column));
      }
    }
  };
  switch (kind) {
    case FieldKind::Integer: {
      qint64* const values = ints.data();
      each([&](int s, const char* text, int length) {
        // A number out of range fails here and is then stored from its typed value by setRead.
        return std::from_chars(text, text + length, values[s]).ec == std::errc();
      });
      break;
    }
    case FieldKind::Real: {
      double* const values = reals.data();
      each([&](int s, const char* text, int length) {
        // from_chars would itself accept "NaN", "Infinity" and "-Infinity"; they are turned away
        // so that they go through setRead.
        if (text[0] == 'N' || text[0] == 'I' || (text[0] == '-' && text[1] == 'I')) return false;
        return std::from_chars(text, text + length, values[s]).ec == std::errc();
      });
      break;
    }
    case FieldKind::Boolean: {
      qint64* const values = ints.data();
      each([&](int s, const char* text, int) {
        // PostgreSQL writes a boolean as "t" or "f".
        values[s] = text[0] == 't' ? 1 : 0;
        return true;
      });
      break;
    }
    case FieldKind::Text: {
      // The rows' texts are decoded one after another into room made once
      // for all of them (a text has no more UTF-16 units than UTF-8 bytes);
      // the block is then cut to what they took.
      qsizetype bytes = 0;
      for (int r = from; r < to; ++r) bytes += rows.length(r, column);
      // Tested with the byte count, the upper bound, before the block grows. On a throw the texts
      // are untouched, but the new NULL rows are already there.
      if (quint64(chars.size()) + quint64(bytes) > std::numeric_limits<quint32>::max()) {
        throw db::DbError(QStringLiteral("一列的文字超过了记录集的容量"));
      }
      const qsizetype before = chars.size();
      chars.resize(before + bytes);
      QChar* const block = chars.data();
      QChar* next = block + before;
      quint32* const starts_ = starts.data();
      quint32* const sizes_ = sizes.data();
      // Stateless, so an incomplete sequence at the end of one value does not run into the next.
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      each([&](int s, const char* text, int length) {
        // When the ASCII attempt fails, the decoder starts again at the same place and writes over
        // it. This reader never refuses a value, so setRead cannot append to the block and move it
        // while `next` points into it.
        QChar* const end = widenAscii(text, length, next) ? next + length
                                                          : utf8.appendToBuffer(next, QByteArrayView(text, length));
        starts_[s] = quint32(next - block);
        sizes_[s] = quint32(end - next);
        next = end;
        return true;
      });
      // Three Chinese characters reserve 9 units for their 9 bytes and use 3; the other 6 are
      // dropped here.
      chars.truncate(next - block);
      break;
    }
    case FieldKind::DateTime: {
      const bool wallClock = rows.columnType(column) == db::pg_type::kTimestamp;
      qint64* const values = ints.data();
      each([&](int s, const char* text, int length) {
        // The parser writes into the array directly. If the column already keeps another time
        // spec, the answer below is false and setRead replaces that number with a converted one.
        if (!wallClock || !db::parseWallClock(text, length, &values[s])) return false;
        if (!timeSpecKnown) {
          timeSpec = Qt::LocalTime;
          timeSpecKnown = true;
        }
        return timeSpec == Qt::LocalTime;
      });
      break;
    }
    default: each([](int, const char*, int) { return false; });
  }
}

// The statement's fields must be the first columns, in its order; the columns after them get NULL.
// An exception midway leaves the columns with different lengths, which truncate can bring back to
// one.
void RecordSet::Column::appendBatch(std::vector<std::unique_ptr<Column>>& columns, const db::PgRows& rows) {
  // A block of rows at a time, column by column: each column looks at its
  // kind once a block, and the block's part of the rows stays in the
  // processor's cache while the columns read it.
  constexpr int kBlockRows = 256;
  const int count = rows.rowCount();
  const size_t fields = size_t(rows.columnCount());
  // 600 rows are read as 0 to 256, 256 to 512 and 512 to 600, the end not included.
  for (int from = 0; from < count; from += kBlockRows) {
    const int to = std::min(count, from + kBlockRows);
    for (size_t i = 0; i < fields; ++i) columns[i]->appendRows(rows, int(i), from, to);
  }
  for (size_t i = fields; i < columns.size(); ++i) columns[i]->appendNulls(count);
}

// Answers false before touching the row, so a refused value leaves the old one and its NULL flag
// in place. Storing NULL sets the flag only.
bool RecordSet::Column::set(int s, const QVariant& v) {
  if (v.isNull()) {
    nulls[s] = true;
    return true;
  }
  const int type = v.typeId();
  const bool isText = type == QMetaType::QString;
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Real: {
      if (isEmptyText(v)) {
        nulls[s] = true;
        return true;
      }
      if (kind == FieldKind::Integer) {
        const std::optional<qint64> n = integerOf(v);
        if (!n) return false;
        ints[s] = *n;
      } else {
        const std::optional<double> d = realOf(v);
        if (!d) return false;
        reals[s] = *d;
      }
      break;
    }
    case FieldKind::Boolean: ints[s] = v.toBool() ? 1 : 0; break;
    case FieldKind::Text:
      // The temporary text from toString lives until storeText returns, so the view of it holds
      // during the call.
      storeText(s, isText ? QStringView(*static_cast<const QString*>(v.constData())) : QStringView(v.toString()));
      break;
    case FieldKind::DateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return false;
      // The first time stored settles the spec for the whole column; later ones are converted to
      // it by storedDateTime.
      if (!timeSpecKnown) {
        timeSpec = dt.timeSpec();
        offsetSeconds = dt.offsetFromUtc();
        timeSpecKnown = true;
      }
      ints[s] = storedDateTime(dt);
      break;
    }
    default: others[s] = v;
  }
  nulls[s] = false;
  return true;
}

// A double read from the statement is kept as it is, without the limits set() puts on entered
// numbers, so NaN can be held and shown. Anything else goes through set(); if refused there, the
// row stays as it was, which is NULL for a row just appended.
void RecordSet::Column::setRead(int s, const QVariant& v) {
  // A NULL number comes typed as a double too: it stays NULL (set()).
  if (kind == FieldKind::Real && v.typeId() == QMetaType::Double && !v.isNull()) {
    reals[s] = *static_cast<const double*>(v.constData());
    nulls[s] = false;
    return;
  }
  set(s, v);
}

// Makes the same tests as set() without storing, so a change to what one accepts belongs in the
// other too.
bool RecordSet::Column::takes(const QVariant& v) const {
  if (v.isNull()) return true;
  switch (kind) {
    case FieldKind::Integer: return isEmptyText(v) || integerOf(v).has_value();
    case FieldKind::Real: return isEmptyText(v) || realOf(v).has_value();
    case FieldKind::DateTime: return v.toDateTime().isValid();
    default: return true;
  }
}

// A NULL comes back as a null QVariant that still has the column's type, except in a column of
// kind Other, where it has none.
QVariant RecordSet::Column::get(int s) const {
  switch (kind) {
    case FieldKind::Integer:
      return nulls[s] ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(ints[s]));
    case FieldKind::Boolean: return nulls[s] ? QVariant(QMetaType::fromType<bool>()) : QVariant(ints[s] != 0);
    case FieldKind::Real: return nulls[s] ? QVariant(QMetaType::fromType<double>()) : QVariant(reals[s]);
    case FieldKind::Text: return nulls[s] ? QVariant(QMetaType::fromType<QString>()) : QVariant(textAt(s));
    case FieldKind::DateTime: return nulls[s] ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(dateTimeAt(s));
    default: return nulls[s] ? QVariant() : others[s];
  }
}

double RecordSet::Column::number(int s) const {
  if (nulls[s]) return 0;
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean: return double(ints[s]);
    case FieldKind::Real: return reals[s];
    case FieldKind::Text: return parseNumber(textView(s)).value_or(0);
    case FieldKind::DateTime: return 0;
    default: return others[s].toDouble();
  }
}

QString RecordSet::Column::text(int s) const {
  if (nulls[s]) return {};
  switch (kind) {
    // `parsed` is used only when `format` is not empty, so the two must be changed together.
    case FieldKind::Integer: return format.isEmpty() ? QString::number(ints[s]) : parsed.format(double(ints[s]));
    case FieldKind::Real: return format.isEmpty() ? formatNumber(reals[s], QString()) : parsed.format(reals[s]);
    case FieldKind::Boolean: return {};
    case FieldKind::Text: return textAt(s);
    case FieldKind::DateTime: return dateTimeText(dateTimeAt(s));
    default: return dateTimeText(others[s]);
  }
}

// Must agree with the length of text(), but avoids building the text where it can; cases that
// leave the switch write it out and measure it.
int RecordSet::Column::textLength(int s) const {
  if (nulls[s]) return 0;
  switch (kind) {
    case FieldKind::Integer:
      if (!format.isEmpty()) return parsed.textLength(double(ints[s]));
      break;
    case FieldKind::Real:
      if (!format.isEmpty()) return parsed.textLength(reals[s]);
      break;
    case FieldKind::Boolean: return 0;
    case FieldKind::Text: return int(sizes[s]);
    // A local column counts milliseconds on the clock, so a multiple of a day is midnight:
    // 172800000 is 1970-01-03 and takes 10 characters, 172801000 takes 19. This also holds before
    // 1970, where the remainder at midnight is 0 too.
    case FieldKind::DateTime:
      // A date alone at midnight, with its time otherwise ("yyyy-MM-dd HH:mm:ss").
      if (timeSpec == Qt::LocalTime) return ints[s] % 86400000 == 0 ? 10 : 19;
      break;
    default: break;
  }
  return int(text(s).size());
}

// NULL equals only NULL, not 0 or an empty text. Texts match without regard to letter case, and a
// value that is no valid time matches no time.
bool RecordSet::Column::equals(int s, const QVariant& v) const {
  if (v.isNull()) return nulls[s];
  if (nulls[s]) return false;
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean: return ints[s] == v.toLongLong();
    case FieldKind::Real: return reals[s] == v.toDouble();
    case FieldKind::Text: return textView(s).compare(v.toString(), Qt::CaseInsensitive) == 0;
    case FieldKind::DateTime: {
      const QDateTime dt = v.toDateTime();
      return dt.isValid() && ints[s] == storedDateTime(dt);
    }
    default: return others[s] == v;
  }
}

}  // namespace sd::data
