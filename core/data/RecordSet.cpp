#include "core/data/RecordSet.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "core/data/NumberFormat.h"

namespace sd::data {
namespace {

FieldKind kindOf(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return FieldKind::Real;
    case QMetaType::QString:
      return FieldKind::Text;
    case QMetaType::Bool:
      return FieldKind::Boolean;
    case QMetaType::QDateTime:
      return FieldKind::DateTime;
    default:
      return FieldKind::Other;
  }
}

QString lower(const QString& name) { return name.toLower(); }

QString dateTimeText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
      return v.toString();
  }
}

QCollator chineseCollator() {
  QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

}  // namespace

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
  QList<qint64> ints;     // Integer, Boolean; DateTime as milliseconds since 1970
  QList<double> reals;    // Real
  // Text: the characters of every text of the column one after another,
  // and per row where its text starts and how long it is. One block instead
  // of a string per row: reading a hundred thousand rows makes no small
  // allocations that outlive the row, and a row costs 8 bytes beyond its
  // characters.
  QString chars;
  QList<quint32> starts;
  QList<quint32> sizes;
  QList<QVariant> others; // Other
  // DateTime: how the instants are given back (as the driver gave them).
  Qt::TimeSpec timeSpec = Qt::LocalTime;
  int offsetSeconds = 0;
  bool timeSpecKnown = false;

  QDateTime dateTimeAt(int s) const {
    switch (timeSpec) {
      case Qt::UTC:
        return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::UTC);
      case Qt::OffsetFromUTC:
        return QDateTime::fromMSecsSinceEpoch(ints[s], Qt::OffsetFromUTC, offsetSeconds);
      default:
        return QDateTime::fromMSecsSinceEpoch(ints[s]);
    }
  }

  int size() const { return static_cast<int>(nulls.size()); }

  QStringView textView(int s) const { return QStringView(chars).mid(starts[s], sizes[s]); }
  QString textAt(int s) const { return textView(s).toString(); }
  void storeText(int s, QStringView text) {
    if (quint64(chars.size()) + quint64(text.size()) > std::numeric_limits<quint32>::max()) {
      throw db::DbError(QStringLiteral("一列的文字超过了记录集的容量"));
    }
    starts[s] = quint32(chars.size());
    sizes[s] = quint32(text.size());
    chars.append(text);
  }

  // Drops the rows from storage index `size` on; the texts of the rows
  // kept take the first `charCount` characters.
  void truncate(int size, qsizetype charCount) {
    if (size >= this->size()) return;
    nulls.resize(size);
    switch (kind) {
      case FieldKind::Integer:
      case FieldKind::Boolean:
      case FieldKind::DateTime:
        ints.resize(size);
        break;
      case FieldKind::Real:
        reals.resize(size);
        break;
      case FieldKind::Text:
        chars.truncate(charCount);
        starts.resize(size);
        sizes.resize(size);
        break;
      default:
        others.resize(size);
    }
  }

  void appendNull() {
    nulls.push_back(true);
    switch (kind) {
      case FieldKind::Integer:
      case FieldKind::Boolean:
      case FieldKind::DateTime:
        ints.push_back(0);
        break;
      case FieldKind::Real:
        reals.push_back(0);
        break;
      case FieldKind::Text:
        starts.push_back(0);
        sizes.push_back(0);
        break;
      default:
        others.append(QVariant());
    }
  }

  void append(const QVariant& v) {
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

  // Stores v converted to the column's kind; false (nothing changed) when it
  // cannot be converted. A null value, or an empty text for a number, is NULL.
  bool set(int s, const QVariant& v) {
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
      case FieldKind::Boolean:
        ints[s] = v.toBool() ? 1 : 0;
        break;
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
      default:
        others[s] = v;
    }
    nulls[s] = false;
    return true;
  }

  QVariant get(int s) const {
    switch (kind) {
      case FieldKind::Integer:
        return nulls[s] ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(ints[s]));
      case FieldKind::Boolean:
        return nulls[s] ? QVariant(QMetaType::fromType<bool>()) : QVariant(ints[s] != 0);
      case FieldKind::Real:
        return nulls[s] ? QVariant(QMetaType::fromType<double>()) : QVariant(reals[s]);
      case FieldKind::Text:
        return nulls[s] ? QVariant(QMetaType::fromType<QString>()) : QVariant(textAt(s));
      case FieldKind::DateTime:
        return nulls[s] ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(dateTimeAt(s));
      default:
        return nulls[s] ? QVariant() : others[s];
    }
  }

  double number(int s) const {
    if (nulls[s]) return 0;
    switch (kind) {
      case FieldKind::Integer:
      case FieldKind::Boolean:
        return double(ints[s]);
      case FieldKind::Real:
        return reals[s];
      case FieldKind::Text:
        return textView(s).trimmed().toDouble();
      case FieldKind::DateTime:
        return 0;
      default:
        return others[s].toDouble();
    }
  }

  QString text(int s) const {
    if (nulls[s]) return {};
    switch (kind) {
      case FieldKind::Integer:
        return format.isEmpty() ? QString::number(ints[s]) : parsed.format(double(ints[s]));
      case FieldKind::Real:
        return format.isEmpty() ? formatNumber(reals[s], QString()) : parsed.format(reals[s]);
      case FieldKind::Boolean:
        return {};
      case FieldKind::Text:
        return textAt(s);
      case FieldKind::DateTime:
        return dateTimeText(dateTimeAt(s));
      default:
        return dateTimeText(others[s]);
    }
  }

  // Equality as findRow sees it: texts ignore letter case, as the database's
  // citext does.
  bool equals(int s, const QVariant& v) const {
    if (v.isNull()) return nulls[s];
    if (nulls[s]) return false;
    switch (kind) {
      case FieldKind::Integer:
      case FieldKind::Boolean:
        return ints[s] == v.toLongLong();
      case FieldKind::Real:
        return reals[s] == v.toDouble();
      case FieldKind::Text:
        return textView(s).compare(v.toString(), Qt::CaseInsensitive) == 0;
      case FieldKind::DateTime:
        return ints[s] == v.toDateTime().toMSecsSinceEpoch();
      default:
        return others[s] == v;
    }
  }
};

RecordSet::RecordSet(QObject* parent) : QAbstractTableModel(parent) {}

RecordSet::~RecordSet() = default;

// ---------------------------------------------------------------- statement

void RecordSet::setQuery(const db::Connection& conn, const QString& sql, const db::Params& params) {
  conn_ = conn;
  sql_ = sql;
  params_ = params;
}

void RecordSet::open() { load(false); }

void RecordSet::requery() { load(true); }

void RecordSet::close() {
  beginResetModel();
  columns_.clear();
  index_.clear();
  base_.clear();
  order_.clear();
  states_.clear();
  originals_.clear();
  removed_.clear();
  open_ = false;
  endResetModel();
  moveCurrentTo(-1);
}

void RecordSet::buildColumns(std::vector<std::unique_ptr<Column>>& columns) const {
  for (const Extra& e : extras_) {
    const bool present = std::any_of(columns.begin(), columns.end(), [&](const auto& c) {
      return c->name.compare(e.name, Qt::CaseInsensitive) == 0;
    });
    if (present) continue;
    auto c = std::make_unique<Column>();
    c->name = e.name;
    c->kind = e.kind;
    columns.push_back(std::move(c));
  }
  for (auto& c : columns) {
    const auto it = settings_.constFind(lower(c->name));
    if (it == settings_.cend()) continue;
    c->caption = it->caption;
    c->format = it->format;
    c->parsed = NumberFormat::parse(it->format);
    c->writable = it->writable;
  }
}

namespace {

// Runs a statement for reading forward only, its values bound.
void runForward(QSqlQuery& q, const QString& sql, const db::Params& params) {
  q.setForwardOnly(true);
  if (params.isEmpty()) {
    if (!q.exec(sql)) throw db::DbError(QString(), q.lastError());
  } else {
    if (!q.prepare(sql)) throw db::DbError(QString(), q.lastError());
    for (const QVariant& v : params) q.addBindValue(v);
    if (!q.exec()) throw db::DbError(QString(), q.lastError());
  }
}

}  // namespace

int RecordSet::appendQuery(const db::Connection& conn, const QString& sql, const db::Params& params) {
  if (!open_) throw db::DbError(QStringLiteral("记录集没有打开"));
  const QSqlDatabase database = conn.database();
  if (!database.isOpen()) throw db::DbError(QStringLiteral("数据库连接未打开"));
  QSqlQuery q(database);
  runForward(q, sql, params);
  const int statementFields = q.record().count();
  if (statementFields > fieldCount()) throw db::DbError(QStringLiteral("后续语句的字段与记录集不符"));
  const int first = storageSize();
  std::vector<qsizetype> charCounts;
  for (const auto& c : columns_) charCounts.push_back(c->chars.size());
  const auto dropAdded = [&] {
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->truncate(first, charCounts[i]);
  };
  int rows = 0;
  try {
    while (q.next()) {
      for (int i = 0; i < statementFields; ++i) columns_[i]->append(q.value(i));
      for (size_t i = statementFields; i < columns_.size(); ++i) columns_[i]->appendNull();
      ++rows;
    }
    if (q.lastError().isValid()) throw db::DbError(QString(), q.lastError());
  } catch (...) {
    dropAdded();
    throw;
  }
  std::vector<int> added;
  const int column = filterColumn();
  for (int s = first; s < first + rows; ++s) {
    base_.push_back(s);
    states_.push_back(quint8(RowState::Unchanged));
    if (kept(s, column)) added.push_back(s);
  }
  if (added.empty()) return rows;
  const int at = rowCount();
  beginInsertRows({}, at, at + int(added.size()) - 1);
  order_.insert(order_.end(), added.begin(), added.end());
  endInsertRows();
  if (!sortKeys_.isEmpty()) applySort(sortKeys_, true);
  if (current_ < 0) moveCurrentTo(0);
  return rows;
}

void RecordSet::load(bool keepCurrent) {
  if (sql_.isEmpty()) throw db::DbError(QStringLiteral("记录集没有查询语句"));
  QVariant currentId;
  const int currentPosition = current_;
  if (keepCurrent && current_ >= 0) {
    const int idColumn = fieldIndex(QStringLiteral("id"));
    if (idColumn >= 0) currentId = value(current_, idColumn);
  }

  const QSqlDatabase database = conn_.database();
  if (!database.isOpen()) throw db::DbError(QStringLiteral("数据库连接未打开"));
  QSqlQuery q(database);
  runForward(q, sql_, params_);

  std::vector<std::unique_ptr<Column>> columns;
  const QSqlRecord record = q.record();
  const int statementFields = record.count();
  for (int i = 0; i < statementFields; ++i) {
    auto c = std::make_unique<Column>();
    c->name = record.fieldName(i);
    c->kind = kindOf(record.field(i).metaType());
    columns.push_back(std::move(c));
  }
  buildColumns(columns);

  int rows = 0;
  while (q.next()) {
    for (int i = 0; i < statementFields; ++i) columns[i]->append(q.value(i));
    for (size_t i = statementFields; i < columns.size(); ++i) columns[i]->appendNull();
    ++rows;
  }
  if (q.lastError().isValid()) throw db::DbError(QString(), q.lastError());
  for (auto& c : columns) {
    c->ints.squeeze();
    c->reals.squeeze();
    c->chars.squeeze();
    c->starts.squeeze();
    c->sizes.squeeze();
    c->others.squeeze();
  }

  beginResetModel();
  columns_ = std::move(columns);
  rebuildIndex();
  base_.resize(rows);
  std::iota(base_.begin(), base_.end(), 0);
  states_.assign(rows, quint8(RowState::Unchanged));
  originals_.clear();
  removed_.clear();
  order_ = sortedOrder(sortKeys_);
  open_ = true;
  current_ = -1;
  endResetModel();

  int row = rows > 0 ? 0 : -1;
  if (keepCurrent && rows > 0) {
    const int found = currentId.isValid() ? findRow(QStringLiteral("id"), currentId) : -1;
    if (found >= 0) {
      row = found;
    } else if (currentPosition >= 0) {
      row = std::min(currentPosition, rows - 1);
    }
  }
  current_ = row;
  Q_EMIT currentRowChanged(current_);
}

// ---------------------------------------------------------------- fields

void RecordSet::setFields(const QList<Field>& fields) {
  std::vector<std::unique_ptr<Column>> columns;
  for (const Field& f : fields) {
    auto c = std::make_unique<Column>();
    c->name = f.name;
    c->kind = f.kind;
    columns.push_back(std::move(c));
  }
  buildColumns(columns);
  beginResetModel();
  columns_ = std::move(columns);
  rebuildIndex();
  base_.clear();
  order_.clear();
  states_.clear();
  originals_.clear();
  removed_.clear();
  sql_.clear();
  params_.clear();
  open_ = true;
  endResetModel();
  moveCurrentTo(-1);
}

void RecordSet::addField(const QString& name, FieldKind kind, bool writable) {
  settings_[lower(name)].writable = writable;
  const bool known = std::any_of(extras_.cbegin(), extras_.cend(), [&](const Extra& e) {
    return e.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (!known) extras_.append(Extra{name, kind});
  const int existing = fieldIndex(name);
  if (existing >= 0) {
    columns_[existing]->writable = writable;
    return;
  }
  if (columns_.empty() && !open_) return;  // comes with the first open()
  const int at = fieldCount();
  beginInsertColumns({}, at, at);
  auto c = std::make_unique<Column>();
  c->name = name;
  c->kind = kind;
  c->writable = writable;
  for (int s = 0, n = storageSize(); s < n; ++s) c->appendNull();
  columns_.push_back(std::move(c));
  rebuildIndex();
  endInsertColumns();
}

void RecordSet::rebuildIndex() {
  index_.clear();
  for (int i = 0; i < fieldCount(); ++i) {
    const QString k = lower(columns_[i]->name);
    if (!index_.contains(k)) index_.insert(k, i);
  }
}

RecordSet::Column& RecordSet::columnAt(int column) const {
  if (column < 0 || column >= fieldCount()) throw std::out_of_range("record set column out of range");
  return *columns_[column];
}

int RecordSet::requireField(const QString& field) const {
  const int column = fieldIndex(field);
  if (column < 0) throw std::out_of_range("record set has no field " + field.toStdString());
  return column;
}

QString RecordSet::fieldName(int column) const { return columnAt(column).name; }

QStringList RecordSet::fieldNames() const {
  QStringList names;
  for (const auto& c : columns_) names << c->name;
  return names;
}

int RecordSet::fieldIndex(const QString& name) const { return index_.value(lower(name), -1); }

FieldKind RecordSet::fieldKind(int column) const { return columnAt(column).kind; }

bool RecordSet::isNumeric(int column) const {
  const FieldKind k = fieldKind(column);
  return k == FieldKind::Integer || k == FieldKind::Real;
}

void RecordSet::setCaption(const QString& field, const QString& caption) {
  settings_[lower(field)].caption = caption;
  const int column = fieldIndex(field);
  if (column < 0) return;
  columns_[column]->caption = caption;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString RecordSet::caption(int column) const {
  const Column& c = columnAt(column);
  return c.caption.isEmpty() ? c.name : c.caption;
}

bool RecordSet::setDisplayFormat(const QString& field, const QString& format) {
  settings_[lower(field)].format = format;
  const int column = fieldIndex(field);
  if (column < 0) return false;
  Column& c = *columns_[column];
  c.format = format;
  c.parsed = NumberFormat::parse(format);
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
  return true;
}

QString RecordSet::displayFormat(int column) const { return columnAt(column).format; }

void RecordSet::setFieldWritable(const QString& field, bool writable) {
  settings_[lower(field)].writable = writable;
  const int column = fieldIndex(field);
  if (column >= 0) columns_[column]->writable = writable;
}

bool RecordSet::isFieldWritable(int column) const { return columnAt(column).writable; }

// ---------------------------------------------------------------- values

int RecordSet::storageSize() const { return columns_.empty() ? 0 : columns_.front()->size(); }

QVariant RecordSet::value(int row, int column) const { return columnAt(column).get(order_.at(row)); }

QVariant RecordSet::value(int row, const QString& field) const { return value(row, requireField(field)); }

bool RecordSet::isNull(int row, int column) const { return columnAt(column).nulls[order_.at(row)]; }

double RecordSet::number(int row, int column) const { return columnAt(column).number(order_.at(row)); }

QString RecordSet::text(int row, int column) const { return columnAt(column).text(order_.at(row)); }

bool RecordSet::setValue(int row, int column, const QVariant& v) {
  Column& c = columnAt(column);
  const int s = order_.at(row);
  const QVariant before = c.get(s);
  const RowState stateBefore = storageState(s);
  markChanged(s);
  if (!c.set(s, v)) {
    if (stateBefore == RowState::Unchanged) {
      states_[s] = quint8(RowState::Unchanged);
      originals_.remove(s);
    }
    return false;
  }
  const QVariant after = c.get(s);
  if (stateBefore == RowState::Unchanged && before.isNull() == after.isNull() && before == after) {
    states_[s] = quint8(RowState::Unchanged);
    originals_.remove(s);
  }
  Q_EMIT dataChanged(index(row, column), index(row, column));
  return true;
}

bool RecordSet::setValue(int row, const QString& field, const QVariant& v) {
  return setValue(row, requireField(field), v);
}

double RecordSet::sum(int column) const {
  const Column& c = columnAt(column);
  double total = 0;
  switch (c.kind) {
    case FieldKind::Real:
      for (int s : order_) {
        if (!c.nulls[s]) total += c.reals[s];
      }
      break;
    case FieldKind::Integer:
      for (int s : order_) {
        if (!c.nulls[s]) total += double(c.ints[s]);
      }
      break;
    default:
      for (int s : order_) total += c.number(s);
  }
  return total;
}

int RecordSet::findRow(const QString& field, const QVariant& v) const {
  const int column = fieldIndex(field);
  if (column < 0) return -1;
  const Column& c = *columns_[column];
  for (int row = 0; row < rowCount(); ++row) {
    if (c.equals(order_[row], v)) return row;
  }
  return -1;
}

// ---------------------------------------------------------------- rows

RowState RecordSet::storageState(int s) const { return RowState(states_.at(s)); }

RowState RecordSet::rowState(int row) const { return storageState(order_.at(row)); }

QVariant RecordSet::storageValue(int s, int column) const { return columnAt(column).get(s); }

QVariant RecordSet::originalValue(int s, int column) const {
  const auto it = originals_.constFind(s);
  if (it != originals_.cend()) return it->at(column);
  return storageValue(s, column);
}

void RecordSet::setStorageValue(int s, int column, const QVariant& v) {
  columnAt(column).set(s, v);
  const auto pos = std::find(order_.begin(), order_.end(), s);
  if (pos != order_.end()) {
    const int row = int(pos - order_.begin());
    Q_EMIT dataChanged(index(row, column), index(row, column));
  }
}

void RecordSet::acceptAllChanges() {
  std::fill(states_.begin(), states_.end(), quint8(RowState::Unchanged));
  originals_.clear();
  removed_.clear();
}

void RecordSet::markChanged(int s) {
  if (storageState(s) != RowState::Unchanged) return;
  QVariantList values;
  values.reserve(fieldCount());
  for (const auto& c : columns_) values << c->get(s);
  originals_.insert(s, values);
  states_[s] = quint8(RowState::Changed);
}

int RecordSet::addStorageRow(const QVariantMap& values) {
  for (auto it = values.cbegin(); it != values.cend(); ++it) requireField(it.key());
  for (auto& c : columns_) c->appendNull();
  const int s = storageSize() - 1;
  for (auto it = values.cbegin(); it != values.cend(); ++it) columns_[fieldIndex(it.key())]->set(s, it.value());
  states_.push_back(quint8(RowState::New));
  return s;
}

int RecordSet::appendRow(const QVariantMap& values) { return insertRowAt(rowCount(), values); }

int RecordSet::insertRowAt(int row, const QVariantMap& values) {
  if (columns_.empty()) throw std::logic_error("record set has no fields");
  row = std::clamp(row, 0, rowCount());
  const bool atEnd = row == rowCount();
  if (!atEnd && (!sortKeys_.isEmpty() || isFiltered())) {
    // A row put between sorted rows fixes the order shown.
    fixShownOrder();
    if (!sortKeys_.isEmpty()) {
      sortKeys_.clear();
      Q_EMIT sortKeysChanged();
    }
  }
  const int s = addStorageRow(values);
  beginInsertRows({}, row, row);
  order_.insert(order_.begin() + row, s);
  if (atEnd) {
    base_.push_back(s);
  } else {
    base_.insert(base_.begin() + row, s);
  }
  endInsertRows();
  if (current_ >= row) ++current_;
  return row;
}

bool RecordSet::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  const int currentBefore = current_;
  beginRemoveRows({}, row, row + count - 1);
  std::vector<char> gone(storageSize(), 0);
  for (int i = row; i < row + count; ++i) {
    const int s = order_[i];
    gone[s] = 1;
    if (storageState(s) != RowState::New) removed_.append(s);
  }
  base_.erase(std::remove_if(base_.begin(), base_.end(), [&](int s) { return gone[s] != 0; }), base_.end());
  order_.erase(order_.begin() + row, order_.begin() + row + count);
  endRemoveRows();
  int next = currentBefore;
  if (currentBefore >= row + count) {
    next = currentBefore - count;
  } else if (currentBefore >= row) {
    next = std::min(row, rowCount() - 1);
  }
  current_ = -2;  // forces the signal: the row under the cursor is another one
  moveCurrentTo(next);
  return true;
}

void RecordSet::swapRows(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= rowCount() || b >= rowCount()) return;
  if (!sortKeys_.isEmpty() || isFiltered()) {
    fixShownOrder();
    if (!sortKeys_.isEmpty()) {
      sortKeys_.clear();
      Q_EMIT sortKeysChanged();
    }
  }
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::swap(order_[a], order_[b]);
  std::swap(base_[a], base_[b]);
  QModelIndexList from;
  QModelIndexList to;
  for (const QModelIndex& i : persistentIndexList()) {
    if (i.row() != a && i.row() != b) continue;
    from << i;
    to << index(i.row() == a ? b : a, i.column());
  }
  changePersistentIndexList(from, to);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---------------------------------------------------------------- current row

void RecordSet::moveCurrentTo(int row) {
  if (row < -1 || row >= rowCount()) row = rowCount() > 0 ? 0 : -1;
  if (row == current_) return;
  current_ = row;
  Q_EMIT currentRowChanged(current_);
}

void RecordSet::setCurrentRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  moveCurrentTo(row);
}

// ---------------------------------------------------------------- sorting

std::vector<int> RecordSet::ranks(int column) const {
  const Column& c = *columns_[column];
  const int n = storageSize();
  std::vector<int> rank(n, 0);  // NULL ranks lowest
  std::vector<int> rows;
  rows.reserve(n);
  for (int s = 0; s < n; ++s) {
    if (!c.nulls[s]) rows.push_back(s);
  }
  if (rows.empty()) return rank;

  const auto assign = [&](auto less) {
    std::sort(rows.begin(), rows.end(), less);
    int r = 1;
    rank[rows[0]] = r;
    for (size_t i = 1; i < rows.size(); ++i) {
      if (less(rows[i - 1], rows[i])) ++r;
      rank[rows[i]] = r;
    }
  };
  switch (c.kind) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
    case FieldKind::DateTime:
      assign([&](int a, int b) { return c.ints[a] < c.ints[b]; });
      break;
    case FieldKind::Real:
      assign([&](int a, int b) { return c.reals[a] < c.reals[b]; });
      break;
    case FieldKind::Text: {
      // Sort keys make each comparison a byte comparison.
      const QCollator collator = chineseCollator();
      std::vector<QCollatorSortKey> keys;
      keys.reserve(n);
      std::vector<int> slot(n, -1);
      for (int s : rows) {
        slot[s] = int(keys.size());
        keys.push_back(collator.sortKey(c.textAt(s)));
      }
      assign([&](int a, int b) { return keys[slot[a]].compare(keys[slot[b]]) < 0; });
      break;
    }
    default:
      assign([&](int a, int b) {
        return QVariant::compare(c.others[a], c.others[b]) == QPartialOrdering::Less;
      });
  }
  return rank;
}

int RecordSet::filterColumn() const { return filterTest_ ? fieldIndex(filterField_) : -1; }

bool RecordSet::kept(int s, int column) const { return column < 0 || filterTest_(columns_[column]->get(s)); }

void RecordSet::fixShownOrder() {
  std::vector<char> shown(storageSize(), 0);
  for (int s : order_) shown[s] = 1;
  std::vector<int> base = order_;
  for (int s : base_) {
    if (!shown[s]) base.push_back(s);
  }
  base_ = std::move(base);
}

void RecordSet::setRowFilter(const QString& field, RowTest keep) {
  filterField_ = field;
  filterTest_ = std::move(keep);
  applyFilter();
}

void RecordSet::clearRowFilter() {
  if (!isFiltered()) return;
  filterField_.clear();
  filterTest_ = nullptr;
  applyFilter();
}

void RecordSet::applyFilter() {
  beginResetModel();
  order_ = sortedOrder(sortKeys_);
  current_ = -1;
  endResetModel();
  moveCurrentTo(0);
}

std::vector<int> RecordSet::sortedOrder(const QList<SortKey>& keys) const {
  std::vector<int> order = base_;
  if (const int column = filterColumn(); column >= 0) {
    order.erase(std::remove_if(order.begin(), order.end(), [&](int s) { return !kept(s, column); }), order.end());
  }
  std::vector<std::vector<int>> rankOf;
  std::vector<bool> descending;
  for (const SortKey& k : keys) {
    const int column = fieldIndex(k.field);
    if (column < 0) continue;
    rankOf.push_back(ranks(column));
    descending.push_back(k.descending);
  }
  if (rankOf.empty()) return order;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (size_t k = 0; k < rankOf.size(); ++k) {
      const int ra = rankOf[k][a];
      const int rb = rankOf[k][b];
      if (ra != rb) return descending[k] ? ra > rb : ra < rb;
    }
    return false;
  });
  return order;
}

void RecordSet::applySort(const QList<SortKey>& keys, bool keepPersistent) {
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const std::vector<int> before = order_;
  order_ = sortedOrder(keys);
  sortKeys_ = keys;
  std::vector<int> position(storageSize(), -1);
  for (int row = 0; row < int(order_.size()); ++row) position[order_[row]] = row;
  if (keepPersistent) {
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to << index(position[before[i.row()]], i.column());
    changePersistentIndexList(from, to);
  }
  const int currentBefore = current_;
  if (current_ >= 0) current_ = position[before[current_]];
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  Q_EMIT sortKeysChanged();
  if (current_ != currentBefore) Q_EMIT currentRowChanged(current_);
}

void RecordSet::sortBy(const QList<SortKey>& keys) { applySort(keys, true); }

void RecordSet::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= fieldCount()) {
    sortBy({});
    return;
  }
  sortBy({SortKey{fieldName(column), order == Qt::DescendingOrder}});
}

// ---------------------------------------------------------------- write-through

int RecordSet::refreshRow(const QVariant& id) {
  const int idColumn = fieldIndex(QStringLiteral("id"));
  if (sql_.isEmpty() || !open_ || idColumn < 0) return -1;
  db::Params params = params_;
  params << id;
  const std::optional<db::Row> fresh = conn_.queryOne(
      QStringLiteral("select * from (") + sql_ + QStringLiteral(") as sd_row where sd_row.id = ?"), params);
  const int row = findRow(QStringLiteral("id"), id);

  if (!fresh) {
    if (row < 0) return -1;
    const int s = order_[row];
    beginRemoveRows({}, row, row);
    order_.erase(order_.begin() + row);
    base_.erase(std::find(base_.begin(), base_.end(), s));
    endRemoveRows();
    const int currentBefore = current_;
    current_ = -2;
    moveCurrentTo(currentBefore > row ? currentBefore - 1 : std::min(currentBefore, rowCount() - 1));
    return -1;
  }

  const auto store = [&](int s) {
    for (int i = 0; i < fresh->count(); ++i) {
      const int column = fieldIndex(fresh->fieldName(i));
      if (column >= 0) columns_[column]->set(s, fresh->value(i));
    }
  };
  if (row >= 0) {
    store(order_[row]);
    Q_EMIT dataChanged(index(row, 0), index(row, fieldCount() - 1));
    return row;
  }
  const int s = addStorageRow({});
  states_[s] = quint8(RowState::Unchanged);
  store(s);
  const int at = rowCount();
  beginInsertRows({}, at, at);
  order_.push_back(s);
  base_.push_back(s);
  endInsertRows();
  return at;
}

// ---------------------------------------------------------------- item model

int RecordSet::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int RecordSet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fieldCount(); }

QVariant RecordSet::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= fieldCount()) return {};
  const Column& c = *columns_[index.column()];
  const int s = order_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return c.text(s);
    case Qt::EditRole:
      if (c.kind == FieldKind::Integer || c.kind == FieldKind::Real) return c.text(s);
      return c.get(s);
    case kRawValueRole:
      return c.get(s);
    case Qt::TextAlignmentRole:
      if (c.kind == FieldKind::Integer || c.kind == FieldKind::Real) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      }
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::CheckStateRole:
      if (c.kind == FieldKind::Boolean) return (!c.nulls[s] && c.ints[s]) ? Qt::Checked : Qt::Unchecked;
      return {};
    default:
      return {};
  }
}

bool RecordSet::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= fieldCount()) return false;
  if (role == Qt::CheckStateRole) {
    if (fieldKind(index.column()) != FieldKind::Boolean) return false;
    return setValue(index.row(), index.column(), value.toInt() == Qt::Checked);
  }
  if (role != Qt::EditRole && role != Qt::DisplayRole && role != kRawValueRole) return false;
  return setValue(index.row(), index.column(), value);
}

QVariant RecordSet::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  if (section < 0 || section >= fieldCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return caption(section);
    case kFieldNameRole:
      return columns_[section]->name;
    case kDisplayFormatRole:
      return columns_[section]->format;
    default:
      return {};
  }
}

bool RecordSet::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= fieldCount()) return false;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      setCaption(fieldName(section), value.toString());
      return true;
    case kDisplayFormatRole:
      return setDisplayFormat(fieldName(section), value.toString());
    default:
      return false;
  }
}

Qt::ItemFlags RecordSet::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) {
    f |= fieldKind(index.column()) == FieldKind::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return f;
}

}  // namespace sd::data
