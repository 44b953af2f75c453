#include "core/data/RecordSetColumn.h"

#include <limits>

#include "core/db/DbError.h"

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

}  // namespace

QDateTime RecordSet::Column::dateTimeAt(int s) const {
  switch (timeSpec) {
    case Qt::UTC: return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::UTC);
    case Qt::OffsetFromUTC: return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::OffsetFromUTC, offsetSeconds);
    default: return QDateTime::fromMSecsSinceEpoch(ints[s]);
  }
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
      ints[s] = dt.toMSecsSinceEpoch();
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
    case FieldKind::DateTime: return ints[s] == v.toDateTime().toMSecsSinceEpoch();
    default: return others[s] == v;
  }
}

}  // namespace sd::data
