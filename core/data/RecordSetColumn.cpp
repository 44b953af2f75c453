#include "core/data/RecordSetColumn.h"

#include <QStringDecoder>
#include <charconv>
#include <limits>

#include "core/db/DbError.h"
#include "core/db/PgResult.h"

namespace sd::data {
namespace {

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
  return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch();
}

}  // namespace

QDateTime RecordSet::Column::dateTimeAt(int s) const {
  switch (timeSpec) {
    case Qt::UTC: return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::UTC);
    case Qt::OffsetFromUTC: return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::OffsetFromUTC, offsetSeconds);
    default: {
      const QDateTime clock = QDateTime::fromMSecsSinceEpoch(ints[s], Qt::UTC);
      return QDateTime(clock.date(), clock.time());
    }
  }
}

qint64 RecordSet::Column::storedDateTime(const QDateTime& dt) const {
  if (timeSpec == Qt::LocalTime) return wallClock(dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime());
  return dt.toMSecsSinceEpoch();
}

void RecordSet::Column::storeText(int s, QStringView text) {
  if (quint64(chars.size()) + quint64(text.size()) > std::numeric_limits<quint32>::max()) {
    throw db::DbError(QStringLiteral("一列的文字超过了记录集的容量"));
  }
  starts[s] = quint32(chars.size());
  sizes[s] = quint32(text.size());
  chars.append(text);
}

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

void RecordSet::Column::reserve(int rows) {
  nulls.reserve(size_t(rows));
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::DateTime: ints.reserve(rows); break;
    case FieldKind::Real: reals.reserve(rows); break;
    case FieldKind::Text:
      starts.reserve(rows);
      sizes.reserve(rows);
      break;
    default: others.reserve(rows);
  }
}

void RecordSet::Column::appendNull() {
  nulls.push_back(true);
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::DateTime: ints.push_back(0); break;
    case FieldKind::Real: reals.push_back(0); break;
    case FieldKind::Text:
      starts.push_back(0);
      sizes.push_back(0);
      break;
    default: others.append(QVariant());
  }
}

void RecordSet::Column::append(const QVariant& v) {
  // The kinds a statement gives, stored at once; anything else converted.
  const int type = v.typeId();
  if (!v.isNull()) {
    if (kind == FieldKind::Real && type == QMetaType::Double) {
      nulls.push_back(false);
      reals.push_back(*static_cast<const double*>(v.constData()));
      return;
    }
    if (kind == FieldKind::Text && type == QMetaType::QString) {
      const QString& text = *static_cast<const QString*>(v.constData());
      nulls.push_back(false);
      starts.push_back(0);
      sizes.push_back(0);
      storeText(size() - 1, text);
      return;
    }
  }
  appendNull();
  set(size() - 1, v);
}

void RecordSet::Column::append(const db::PgResult& result, int row, int column) {
  if (result.isNull(row, column)) {
    appendNull();
    return;
  }
  const char* text = result.text(row, column);
  const int length = result.length(row, column);
  switch (kind) {
    case FieldKind::Integer: {
      qint64 n = 0;
      if (std::from_chars(text, text + length, n).ec != std::errc()) break;
      nulls.push_back(false);
      ints.push_back(n);
      return;
    }
    case FieldKind::Real: {
      if (text[0] == 'N' || text[0] == 'I' || (text[0] == '-' && text[1] == 'I')) break;
      double d = 0;
      if (std::from_chars(text, text + length, d).ec != std::errc()) break;
      nulls.push_back(false);
      reals.push_back(d);
      return;
    }
    case FieldKind::Boolean:
      nulls.push_back(false);
      ints.push_back(text[0] == 't' ? 1 : 0);
      return;
    case FieldKind::Text: {
      if (quint64(chars.size()) + quint64(length) > std::numeric_limits<quint32>::max()) {
        throw db::DbError(QStringLiteral("一列的文字超过了记录集的容量"));
      }
      // Decoded into the column's block, without a string per value.
      const qsizetype before = chars.size();
      chars.resize(before + length);
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      QChar* end = utf8.appendToBuffer(chars.data() + before, QByteArrayView(text, length));
      chars.truncate(end - chars.constData());
      nulls.push_back(false);
      starts.push_back(quint32(before));
      sizes.push_back(quint32(chars.size() - before));
      return;
    }
    case FieldKind::DateTime: {
      qint64 clock = 0;
      if (result.columnType(column) != db::pg_type::kTimestamp || !db::parseWallClock(text, length, &clock)) break;
      if (!timeSpecKnown) {
        timeSpec = Qt::LocalTime;
        timeSpecKnown = true;
      }
      if (timeSpec != Qt::LocalTime) break;
      nulls.push_back(false);
      ints.push_back(clock);
      return;
    }
    default: break;
  }
  append(result.value(row, column));
}

bool RecordSet::Column::set(int s, const QVariant& v) {
  if (v.isNull()) {
    nulls[s] = true;
    return true;
  }
  const int type = v.typeId();
  const bool isText = type == QMetaType::QString;
  switch (kind) {
    case FieldKind::Integer: {
      if (type == QMetaType::LongLong || type == QMetaType::Int) {
        ints[s] = type == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                         : *static_cast<const qlonglong*>(v.constData());
        break;
      }
      if (isText && v.toString().trimmed().isEmpty()) {
        nulls[s] = true;
        return true;
      }
      bool ok = false;
      const qint64 n = isText ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
      if (!ok) return false;
      ints[s] = n;
      break;
    }
    case FieldKind::Real: {
      if (type == QMetaType::Double) {
        reals[s] = *static_cast<const double*>(v.constData());
        break;
      }
      if (isText && v.toString().trimmed().isEmpty()) {
        nulls[s] = true;
        return true;
      }
      bool ok = false;
      const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
      if (!ok) return false;
      reals[s] = d;
      break;
    }
    case FieldKind::Boolean: ints[s] = v.toBool() ? 1 : 0; break;
    case FieldKind::Text:
      storeText(s, isText ? QStringView(*static_cast<const QString*>(v.constData())) : QStringView(v.toString()));
      break;
    case FieldKind::DateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return false;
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
    case FieldKind::Text: return textView(s).trimmed().toDouble();
    case FieldKind::DateTime: return 0;
    default: return others[s].toDouble();
  }
}

QString RecordSet::Column::text(int s) const {
  if (nulls[s]) return {};
  switch (kind) {
    case FieldKind::Integer: return format.isEmpty() ? QString::number(ints[s]) : parsed.format(double(ints[s]));
    case FieldKind::Real: return format.isEmpty() ? formatNumber(reals[s], QString()) : parsed.format(reals[s]);
    case FieldKind::Boolean: return {};
    case FieldKind::Text: return textAt(s);
    case FieldKind::DateTime: return dateTimeText(dateTimeAt(s));
    default: return dateTimeText(others[s]);
  }
}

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
