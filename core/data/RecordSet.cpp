/*
 * Keeps a statement's rows in memory column by column and shows them as a Qt table model. A row's
 * values stay at a fixed storage index; base_ lists those indexes in the set's own order and
 * order_ lists the ones shown, so sorting, filtering, inserting and removing move indexes and not
 * values. The public methods take shown rows and go through order_ to the storage index, by which
 * states_, originals_ and removed_ are also kept. Reading fills the columns first and touches the
 * lists afterwards, so a failed statement leaves the rows as they were. Edits pass through
 * markChanged, which saves the old values until acceptAllChanges drops them.
 */
#include "core/data/RecordSet.h"

#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/data/RecordSetColumn.h"
#include "core/db/PgExecute.h"

namespace sd::data {
namespace {

// Signed and unsigned integers of every listed width become one kind, so the rest of the class has
// a single integer case. A type not listed, a plain date or a byte array for example, becomes
// Other.
FieldKind kindOf(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return FieldKind::Real;
    case QMetaType::QString: return FieldKind::Text;
    case QMetaType::Bool: return FieldKind::Boolean;
    case QMetaType::QDateTime: return FieldKind::DateTime;
    default: return FieldKind::Other;
  }
}

// settings_ and index_ are keyed by this form, so a field is found whatever the case of its name;
// a lookup that skips it would miss.
QString lower(const QString& name) { return name.toLower(); }

}  // namespace

RecordSet::RecordSet(QObject* parent) : QAbstractTableModel(parent) {}

RecordSet::~RecordSet() = default;

// ---------------------------------------------------------------- statement

void RecordSet::setQuery(const db::Connection& conn, const QString& sql, const db::Params& params) {
  // Nothing is read here: the rows shown stay those of the earlier statement until open() or
  // requery().
  conn_ = conn;
  sql_ = sql;
  rowSource_.clear();
  params_ = params;
}

// Unlike requery(), this puts the cursor on the first row instead of looking for the row it was
// on.
void RecordSet::open() { load(false); }

void RecordSet::requery() { load(true); }

// The statement, its parameters, extras_ and settings_ are kept, so a later open() reads the same
// list with the same added fields, captions and formats.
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
  statementFields_ = 0;
  endResetModel();
  moveCurrentTo(-1);
}

// Finishes a set of columns before it is installed: adds the fields of addField that the statement
// did not give, then puts back the caption, format and writable flag remembered by name. This is
// how those settings outlive a requery, which builds new columns each time.
void RecordSet::buildColumns(std::vector<std::unique_ptr<Column>>& columns) const {
  for (const Extra& e : extras_) {
    const bool present = std::any_of(columns.begin(), columns.end(),
                                     [&](const auto& c) { return c->name.compare(e.name, Qt::CaseInsensitive) == 0; });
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

// Adds the rows of a further statement after those in storage and returns how many were read,
// which can be more than appear when a filter hides some. The set must be open, and the statement
// may not give more fields than the set has.
int RecordSet::appendQuery(const db::Connection& conn, const QString& sql, const db::Params& params) {
  if (!open_) throw db::DbError(QStringLiteral("记录集没有打开"));
  const int first = storageSize();
  // Text columns keep their characters in one block, so undoing a partial read needs the old
  // length of each block as well as the old row count.
  std::vector<qsizetype> charCounts;
  for (const auto& c : columns_) charCounts.push_back(c->chars.size());
  try {
    db::executeRows(conn, sql, params, [&](const db::PgRows& batch) {
      if (batch.columnCount() > fieldCount()) throw db::DbError(QStringLiteral("后续语句的字段与记录集不符"));
      Column::appendBatch(columns_, batch);
    });
  } catch (...) {
    // Batches may already have been appended when the statement fails. With 1000 rows before and a
    // failure after 500 more, every column goes back to 1000 rows; states_ and base_ have not
    // grown yet and need no undoing.
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->truncate(first, charCounts[i]);
    throw;
  }
  const int rows = storageSize() - first;
  std::vector<int> added;
  const int column = filterColumn();
  for (int s = first; s < first + rows; ++s) {
    base_.push_back(s);
    states_.push_back(quint8(RowState::Unchanged));
    // Every row read enters base_, but a row the filter rejects stays out of order_, so the filter
    // holds for later pages too.
    if (kept(s, column)) added.push_back(s);
  }
  if (added.empty()) return rows;
  // The rows go in at the end of what is shown, as one insertion the views can follow; a sort done
  // on the client then moves them to their places.
  const int at = rowCount();
  beginInsertRows({}, at, at + int(added.size()) - 1);
  order_.insert(order_.end(), added.begin(), added.end());
  endInsertRows();
  if (!clientKeys().isEmpty()) applySort(sortKeys_, true);
  // A set that was empty until now has no current row, so the first rows to arrive give it one.
  if (current_ < 0) moveCurrentTo(0);
  return rows;
}

// Searches in storage order, not in the order shown, so a client sort or a filter does not change
// the answer. A removed row still counts, because its values stay in storage. Gives an invalid
// value when there is no such row.
QVariant RecordSet::lastReadValue(int column) const {
  // Rows added in memory come after those read; the last read is the last
  // unchanged-or-changed row that did not start as a new one.
  for (int s = storageSize() - 1; s >= 0; --s) {
    if (storageState(s) != RowState::New) return columnAt(column).get(s);
  }
  return {};
}

// Reads the whole statement into new columns and then exchanges them for the old ones. With
// keepCurrent the cursor returns to the row with the same id, or failing that to about the same
// position.
void RecordSet::load(bool keepCurrent) {
  if (sql_.isEmpty()) throw db::DbError(QStringLiteral("记录集没有查询语句"));
  QVariant currentId;
  const int currentPosition = current_;
  if (keepCurrent && current_ >= 0) {
    const int idColumn = fieldIndex(QStringLiteral("id"));
    // The id has to be taken now: after the exchange the old row's values are gone and its
    // position may belong to another row.
    if (idColumn >= 0) currentId = value(current_, idColumn);
  }

  std::vector<std::unique_ptr<Column>> columns;
  bool described = false;
  int statementColumns = 0;
  int rows = 0;
  const auto take = [&](const db::PgRows& batch) {
    // The names and types come with the first batch, so the columns are made then; the batches
    // after it only add rows.
    if (!described) {
      for (int i = 0; i < batch.columnCount(); ++i) {
        auto c = std::make_unique<Column>();
        c->name = batch.columnName(i);
        c->kind = kindOf(batch.metaType(i));
        columns.push_back(std::move(c));
      }
      statementColumns = int(columns.size());
      buildColumns(columns);
      described = true;
    }
    Column::appendBatch(columns, batch);
    rows += batch.rowCount();
  };
  // The rows go into local columns. If the statement throws, the model has not been touched and
  // still shows the old list.
  db::executeRows(conn_, sql_, params_, take, readsKept_);
  // The text blocks give back the room no text took (a block shrinks in
  // place). The lists are left as they grew: squeezing a list copies it,
  // and the room past its end was never written, so it holds no memory.
  for (auto& c : columns) c->chars.squeeze();

  // From here to endResetModel the columns, index, states and order are replaced together, so a
  // view cannot see new columns with old row numbers.
  beginResetModel();
  retire(columns_);
  columns_ = std::move(columns);
  statementFields_ = statementColumns;
  rebuildIndex();
  base_.resize(rows);
  // Fresh rows are numbered as they came: three rows give base_ 0, 1, 2. order_ is then derived
  // from them with the keys the client sorts by.
  std::iota(base_.begin(), base_.end(), 0);
  states_.assign(rows, quint8(RowState::Unchanged));
  originals_.clear();
  removed_.clear();
  order_ = sortedOrder(clientKeys());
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
  // Sent directly and not through moveCurrentTo, which stays silent when the number is unchanged.
  // After a load, row 0 is a different record even if the cursor was on row 0 before, and an empty
  // result must be announced as -1.
  Q_EMIT currentRowChanged(current_);
  Q_EMIT loaded();
}

// The rows of a long list read before are given back to the system a
// column at a time from the event loop, once the new rows have been shown:
// a hundred megabytes take tens of milliseconds to give back, which the
// first screen of the next list would otherwise wait for.
void RecordSet::retire(std::vector<std::unique_ptr<Column>>& columns) {
  // The argument is left empty on both paths, so the caller can install its new columns straight
  // away.
  constexpr int kRetiredLater = 20000;  // rows; fewer go at once
  const bool later = !columns.empty() && columns.front()->size() >= kRetiredLater;
  if (!later) {
    columns.clear();
    return;
  }
  // At most one list waits: one still waiting (no event loop has run since)
  // goes now.
  const bool pending = !retired_.empty();
  retired_.clear();
  for (auto& c : columns) retired_.push_back(std::move(c));
  columns.clear();
  // When a list was already waiting, its timer is still due and will work through the new columns.
  // A second timer would start a second chain releasing two columns a turn.
  if (!pending) QTimer::singleShot(0, this, &RecordSet::releaseRetired);
}

// Frees one column and books the next turn, so the event loop can paint and take input in between:
// a list of 12 columns goes in 12 turns.
void RecordSet::releaseRetired() {
  if (retired_.empty()) return;
  retired_.pop_back();
  if (!retired_.empty()) QTimer::singleShot(0, this, &RecordSet::releaseRetired);
}

// ---------------------------------------------------------------- fields

void RecordSet::setFields(const QList<Field>& fields) {
  // Makes an open set without a statement, filled by appendRow and insertRowAt. Clearing sql_
  // means that requery() throws and refreshRow() returns -1 afterwards.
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
  statementFields_ = 0;
  rebuildIndex();
  base_.clear();
  order_.clear();
  states_.clear();
  originals_.clear();
  removed_.clear();
  sql_.clear();
  rowSource_.clear();
  params_.clear();
  open_ = true;
  endResetModel();
  moveCurrentTo(-1);
}

// Remembers the field in extras_ and settings_, so it comes back with every later read, and adds
// it to the columns present now. For a field that exists already just the writable flag changes;
// its kind and values stay.
void RecordSet::addField(const QString& name, FieldKind kind, bool writable) {
  settings_[lower(name)].writable = writable;
  const bool known = std::any_of(extras_.cbegin(), extras_.cend(),
                                 [&](const Extra& e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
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
  // The new column needs a null for every storage row, hidden and removed ones included, because
  // all columns are indexed by the same storage index.
  for (int s = 0, n = storageSize(); s < n; ++s) c->appendNull();
  columns_.push_back(std::move(c));
  rebuildIndex();
  endInsertColumns();
}

void RecordSet::rebuildIndex() {
  index_.clear();
  for (int i = 0; i < fieldCount(); ++i) {
    const QString k = lower(columns_[i]->name);
    // When a statement gives the same name twice, the name stands for the first of them: with id
    // in columns 0 and 4, lookups give 0. The later one is reached by its number.
    if (!index_.contains(k)) index_.insert(k, i);
  }
}

RecordSet::Column& RecordSet::columnAt(int column) const {
  if (column < 0 || column >= fieldCount()) throw std::out_of_range("record set column out of range");
  return *columns_[column];
}

// For callers that cannot go on without the field: throws where fieldIndex() returns -1.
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
  // Kept even when no such field exists yet, so captions can be set before the first open();
  // buildColumns applies them.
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

// False means that no present column took the format. It is remembered all the same and applies
// when a read brings the field.
bool RecordSet::setDisplayFormat(const QString& field, const QString& format) {
  settings_[lower(field)].format = format;
  const int column = fieldIndex(field);
  if (column < 0) return false;
  Column& c = *columns_[column];
  c.format = format;
  c.parsed = NumberFormat::parse(format);
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  // The format changes the text of every cell in the column, so the views must redraw all its rows
  // and not just the header.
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

// Row numbers are shown rows and pass through order_. at() makes a row out of range throw instead
// of reading another record's value.
QVariant RecordSet::value(int row, int column) const { return columnAt(column).get(order_.at(row)); }

QVariant RecordSet::value(int row, const QString& field) const { return value(row, requireField(field)); }

bool RecordSet::isNull(int row, int column) const { return columnAt(column).nulls[order_.at(row)]; }

double RecordSet::number(int row, int column) const { return columnAt(column).number(order_.at(row)); }

QString RecordSet::text(int row, int column) const { return columnAt(column).text(order_.at(row)); }

// Finds the rows whose text is longest, looking at the first `limit` shown rows, without building
// the text of every cell. Given charWidth, a text column is measured by the sum of its characters'
// widths; other kinds go by text length.
QList<int> RecordSet::longestTextRows(int column, int count, int limit,
                                      const std::function<int(QChar)>& charWidth) const {
  const Column& c = columnAt(column);
  const int n = std::min(rowCount(), limit);
  const bool weighed = charWidth && c.kind == FieldKind::Text;
  std::vector<std::pair<int, int>> lengths;  // (length or width, row)
  lengths.reserve(size_t(std::max(0, n)));
  for (int row = 0; row < n; ++row) {
    const int s = order_[row];
    if (!weighed || c.nulls[s]) {
      lengths.emplace_back(c.textLength(s), row);
      continue;
    }
    int width = 0;
    for (QChar ch : c.textView(s)) width += charWidth(ch);
    lengths.emplace_back(width, row);
  }
  // Among equal lengths the upper row wins, which keeps the result stable. Lengths 3, 9, 9, 5 with
  // count 2 give rows 1 and 2.
  const auto longer = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  };
  const auto kept = lengths.begin() + std::min<qsizetype>(std::max(0, count), qsizetype(lengths.size()));
  std::partial_sort(lengths.begin(), kept, lengths.end(), longer);
  QList<int> rows;
  for (auto it = lengths.begin(); it != kept; ++it) rows << it->second;
  return rows;
}

// Changes one cell and keeps the row's state in step. False means the column refused the value,
// and then the row's state is as before. The row keeps its place even when the new value would
// sort elsewhere.
bool RecordSet::setValue(int row, int column, const QVariant& v) {
  Column& c = columnAt(column);
  const int s = order_.at(row);
  const QVariant before = c.get(s);
  const RowState stateBefore = storageState(s);
  // Must come before set(), since it copies the row's values as the originals.
  markChanged(s);
  if (!c.set(s, v)) {
    if (stateBefore == RowState::Unchanged) {
      states_[s] = quint8(RowState::Unchanged);
      originals_.remove(s);
    }
    return false;
  }
  const QVariant after = c.get(s);
  // Storing an equal value does not make an untouched row Changed. Null is compared separately, so
  // that going between null and a zero or empty value counts as a change. A row that was Changed
  // already stays so: 5 to 7 and back to 5 leaves it Changed.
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

bool RecordSet::accepts(int column, const QVariant& value) const { return columnAt(column).takes(value); }

// Adds the shown rows, so a filter narrows the total. The loops for real and integer columns read
// the stored numbers directly and skip nulls.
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

// For lists that repeat a total on each line of a group: the first shown row of every key counts
// and the others are passed over. Keys A, A, B with 100, 100, 50 give 150. Null keys count
// together as one key.
double RecordSet::sumOncePer(int column, int keyColumn) const {
  const Column& c = columnAt(column);
  const Column& key = columnAt(keyColumn);
  double total = 0;
  if (key.kind == FieldKind::Text) {
    // The keys as views of the column's text block, which stays as it is
    // while the sum is taken: no text is copied.
    QSet<QStringView> counted;
    for (int s : order_) {
      const QStringView k = key.nulls[s] ? QStringView() : key.textView(s);
      if (counted.contains(k)) continue;
      counted.insert(k);
      total += c.number(s);
    }
    return total;
  }
  QSet<QString> counted;
  for (int s : order_) {
    const QString k = key.get(s).toString();
    if (counted.contains(k)) continue;
    counted.insert(k);
    total += c.number(s);
  }
  return total;
}

// A linear search of the shown rows that returns the topmost match. A row hidden by the filter is
// not found, and an unknown field gives -1 instead of throwing.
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

// The saved copy exists for rows that markChanged has seen; for the others the value in storage is
// the answer.
QVariant RecordSet::originalValue(int s, int column) const {
  const auto it = originals_.constFind(s);
  if (it != originals_.cend()) return it->at(column);
  return storageValue(s, column);
}

// Writes a value without marking the row Changed. A row that is filtered out or removed has no
// place in order_, so it is written without a signal.
void RecordSet::setStorageValue(int s, int column, const QVariant& v) {
  columnAt(column).set(s, v);
  const auto pos = std::find(order_.begin(), order_.end(), s);
  if (pos != order_.end()) {
    const int row = int(pos - order_.begin());
    Q_EMIT dataChanged(index(row, column), index(row, column));
  }
}

// Fills a column from the top of the shown rows without marking them Changed, and sends one signal
// for the whole range instead of one per cell. Values beyond the last row are ignored.
void RecordSet::setShownColumn(int column, const QVariantList& values) {
  Column& c = columnAt(column);
  const int rows = std::min(rowCount(), static_cast<int>(values.size()));
  for (int row = 0; row < rows; ++row) c.set(order_[row], values.at(row));
  if (rows > 0) Q_EMIT dataChanged(index(0, column), index(rows - 1, column));
}

// Makes the present values the baseline: new and changed rows become Unchanged and the list of
// removed rows is forgotten.
void RecordSet::acceptAllChanges() {
  std::fill(states_.begin(), states_.end(), quint8(RowState::Unchanged));
  originals_.clear();
  removed_.clear();
}

// Copies the whole row the first time it changes. Later edits return early, so the originals stay
// those from before the first edit; a New row has none to keep and remains New.
void RecordSet::markChanged(int s) {
  if (storageState(s) != RowState::Unchanged) return;
  QVariantList values;
  values.reserve(fieldCount());
  for (const auto& c : columns_) values << c->get(s);
  originals_.insert(s, values);
  states_[s] = quint8(RowState::Changed);
}

// Appends a row to storage alone and returns its index. It is invisible until the caller puts the
// index into base_ and order_.
int RecordSet::addStorageRow(const QVariantMap& values) {
  // Every name is checked before anything is appended. An unknown field found halfway would
  // otherwise leave a row in the columns without an entry in states_.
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
  // An insertion inside the list uses the same position in base_ and order_, which requires both
  // to hold the same sequence. At the end each list simply gets the index last, so the sort can
  // stay.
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
  // The cursor stays on its record, whose number has grown by one: inserting at row 1 with row 3
  // current makes it 4. The record is the same, so no signal is sent.
  if (current_ >= row) ++current_;
  return row;
}

bool RecordSet::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  const int currentBefore = current_;
  beginRemoveRows({}, row, row + count - 1);
  // Flags by storage index let base_, which may be in another order than order_, be cleaned in one
  // pass however many rows go.
  std::vector<char> gone(storageSize(), 0);
  for (int i = row; i < row + count; ++i) {
    const int s = order_[i];
    gone[s] = 1;
    // Rows that came from the server are remembered so that their deletion can be written later. A
    // row added in memory was never stored and is simply dropped.
    if (storageState(s) != RowState::New) removed_.append(s);
  }
  base_.erase(std::remove_if(base_.begin(), base_.end(), [&](int s) { return gone[s] != 0; }), base_.end());
  order_.erase(order_.begin() + row, order_.begin() + row + count);
  endRemoveRows();
  int next = currentBefore;
  // Removing rows 2 and 3 moves a cursor on row 5 to 3. A cursor on a removed row goes to the row
  // that took its place, or to the last one left; when nothing is left this gives -1.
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
  // Both lists are swapped at the same positions, which is right because they hold the same
  // sequence here: either there was no sort or filter, or the shown order has just been fixed.
  std::swap(order_[a], order_[b]);
  std::swap(base_[a], base_[b]);
  QModelIndexList from;
  QModelIndexList to;
  // Persistent indexes, such as those of a view's selection, must be moved by the model itself in
  // a layout change; those on a and b follow their records.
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
  // A row outside the list falls back to the first row, or to -1 when there is none. -1 itself is
  // accepted and means no current row.
  if (row < -1 || row >= rowCount()) row = rowCount() > 0 ? 0 : -1;
  if (row == current_) return;
  current_ = row;
  Q_EMIT currentRowChanged(current_);
}

void RecordSet::setCurrentRow(int row) {
  // A row out of range is ignored here, so a bad number from a caller cannot send the cursor to
  // the first row as moveCurrentTo would.
  if (row < 0 || row >= rowCount()) return;
  moveCurrentTo(row);
}

// ---------------------------------------------------------------- write-through

int RecordSet::refreshRow(const QVariant& id) {
  // Reads one record again by its id and brings the list in line with it: updated in place,
  // appended if it was not shown, or taken out if the server no longer gives it. Returns its row,
  // or -1 when it is gone or cannot be read this way.
  const int idColumn = fieldIndex(QStringLiteral("id"));
  if (sql_.isEmpty() || !open_ || idColumn < 0) return -1;
  const bool stored = !storedRows_.isEmpty();
  db::Params params = stored ? db::Params{} : params_;
  // The id comes last because its "?" stands after the whole inner statement. storedRows_ is read
  // without the query's parameters, so there the id is the single value.
  params << id;
  const QString& source = stored ? storedRows_ : rowSource_.isEmpty() ? sql_ : rowSource_;
  const QString rowSql = QStringLiteral("select * from (") + source + QStringLiteral(") as sd_row where sd_row.id = ?");
  std::optional<db::Row> fresh;
  if (rowReadsKept_) {
    const db::PgResult read = db::executeKept(conn_, rowSql, params);
    if (read.rowCount() > 0) fresh = read.record(0);
  } else {
    fresh = conn_.queryOne(rowSql, params);
  }
  const int row = findRow(QStringLiteral("id"), id);

  if (!fresh) {
    if (row < 0) return -1;
    const int s = order_[row];
    beginRemoveRows({}, row, row);
    order_.erase(order_.begin() + row);
    // The index is not added to removed_: the server has no such record any more, so there is
    // nothing to delete later.
    base_.erase(std::find(base_.begin(), base_.end(), s));
    endRemoveRows();
    const int currentBefore = current_;
    current_ = -2;
    // With row 2 gone, a cursor on row 4 goes to 3, and one on row 2 stays at 2, now the next
    // record. The -2 before makes the signal go out even if the number is the same.
    moveCurrentTo(currentBefore > row ? currentBefore - 1 : std::min(currentBefore, rowCount() - 1));
    return -1;
  }

  // Values are matched by field name, so the source may give its fields in another order; fields
  // it lacks, such as those of addField, keep their values.
  const auto store = [&](int s) {
    for (int i = 0; i < fresh->count(); ++i) {
      const int column = fieldIndex(fresh->fieldName(i));
      if (column >= 0) columns_[column]->setRead(s, fresh->value(i));
    }
  };
  if (row >= 0) {
    store(order_[row]);
    Q_EMIT dataChanged(index(row, 0), index(row, fieldCount() - 1));
    return row;
  }
  const int s = addStorageRow({});
  // addStorageRow marks the row New, but this one was read from the server and must not be taken
  // for one still to be written.
  states_[s] = quint8(RowState::Unchanged);
  store(s);
  // The row is appended at the end whatever the sort; it is not moved to its sorted place here.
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
    case Qt::DisplayRole: return c.text(s);
    case Qt::EditRole:
      // Numbers are edited as the text the cell shows; kRawValueRole gives the plain value.
      if (c.kind == FieldKind::Integer || c.kind == FieldKind::Real) return c.text(s);
      return c.get(s);
    case kRawValueRole: return c.get(s);
    case Qt::TextAlignmentRole:
      if (c.kind == FieldKind::Integer || c.kind == FieldKind::Real) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      }
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::CheckStateRole:
      // A null boolean shows as an empty check box, the same as false.
      if (c.kind == FieldKind::Boolean) return (!c.nulls[s] && c.ints[s]) ? Qt::Checked : Qt::Unchecked;
      return {};
    default: return {};
  }
}

bool RecordSet::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= fieldCount()) return false;
  if (role == Qt::CheckStateRole) {
    if (fieldKind(index.column()) != FieldKind::Boolean) return false;
    // Edits from a view go through setValue like those from code, so the row's state and originals
    // are kept for them too.
    return setValue(index.row(), index.column(), value.toInt() == Qt::Checked);
  }
  if (role != Qt::EditRole && role != Qt::DisplayRole && role != kRawValueRole) return false;
  return setValue(index.row(), index.column(), value);
}

QVariant RecordSet::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // Vertical headers count rows from 1, while the model counts from 0.
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  if (section < 0 || section >= fieldCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return caption(section);
    case kFieldNameRole: return columns_[section]->name;
    case kDisplayFormatRole: return columns_[section]->format;
    default: return {};
  }
}

bool RecordSet::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= fieldCount()) return false;
  switch (role) {
    case Qt::DisplayRole:
    // Goes through setCaption and not straight to the column, so a caption changed in a view is
    // remembered for the next read.
    case Qt::EditRole: setCaption(fieldName(section), value.toString()); return true;
    case kDisplayFormatRole: return setDisplayFormat(fieldName(section), value.toString());
    default: return false;
  }
}

Qt::ItemFlags RecordSet::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) {
    // A boolean field is toggled by its check box and gets no text editor; the other kinds get an
    // editor and no check box.
    f |= fieldKind(index.column()) == FieldKind::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return f;
}

}  // namespace sd::data
