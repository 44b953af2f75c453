#include "core/document/windows/DocumentStore.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <memory>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/data/SqlNames.h"
#include "core/db/PgCopy.h"
#include "core/db/PgExecute.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "core/dictionary/Refusal.h"
#include "core/kinds/DocumentNumber.h"
#include "core/kinds/DocumentState.h"
#include "core/document/PostingService.h"
#include "core/document/windows/NamedRecordLocks.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

const QString kChangedElsewhere = u"此单据在打开后已被其他操作员修改过,不能保存!请关闭后重新打开再修改."_s;

// The header row's version: PostgreSQL's xmin, the transaction that wrote
// the row last. A lock (for update) leaves it as it is.
const QString kVersion = u"xmin::text"_s;

// What an update leaves to the posting and the vouchers: the number, the
// state and its stamps, the settlement, the voucher link, the paid deposit
// and the completion flags.
const QStringList kNotWrittenOnUpdate = {u"id"_s,   u"djbh"_s,  u"sfsh"_s,  u"shrbh"_s, u"shrxm"_s, u"shrq"_s,
                                         u"sfzf"_s, u"zfrbh"_s, u"zfrxm"_s, u"zfrq"_s,  u"yje"_s,   u"sfcw"_s,
                                         u"cwdh"_s, u"cwyje"_s, u"sfone"_s, u"sftwo"_s};

bool isNumberType(const QString& type) {
  return type == u"double precision"_s || type == u"real"_s || type == u"numeric"_s || type == u"integer"_s ||
         type == u"bigint"_s || type == u"smallint"_s;
}

bool isDateType(const QString& type) { return type.startsWith(u"timestamp"_s) || type == u"date"_s; }

// The data types of a table's columns by lower-case name, read once per
// database and table (document tables do not change while the program runs).
QHash<QString, QString> columnTypes(const db::Connection& conn, const QString& table) {
  static QHash<QString, QHash<QString, QString>> known;
  const QString key = conn.params().host + u'|' + QString::number(conn.params().port) + u'|' +
                      conn.params().database + u'|' + table;
  if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
  QHash<QString, QString> types;
  const auto rows = conn.query(
      u"select column_name, data_type from information_schema.columns "
      u"where table_schema = current_schema() and table_name = ?"_s,
      {table});
  for (const db::Row& r : rows) types.insert(r.value(0).toString().toLower(), r.value(1).toString());
  if (!types.isEmpty()) known.insert(key, types);
  return types;
}

// A box's value as its column stores it.
QVariant storedValue(const QString& type, const QVariant& value) {
  const bool isText = value.typeId() == QMetaType::QString || value.isNull();
  if (isNumberType(type)) {
    if (!isText) return value;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return QVariant(QMetaType::fromType<double>());
    const std::optional<double> number = data::parseNumber(text);
    if (!number) throw std::invalid_argument("not a number: " + text.toStdString());
    return *number;
  }
  if (isDateType(type)) {
    if (isText && value.toString().isEmpty()) return QVariant(QMetaType::fromType<QDateTime>());
    return value;
  }
  return value.isNull() ? QVariant(u""_s) : QVariant(value.toString());
}

// Quantities, prices, amounts and the discount of the lines added or
// changed, as their formats show them.
void roundLines(data::LineSet& lines, const LineShape& shape) {
  const session::SystemSettings& s = session::sysSettings();
  QList<QPair<QString, QString>> formats = {{u"zk"_s, s.commonFormat}};
  for (const QString& f : shape.quantityFields) formats.append({f, s.qtyFormat});
  for (const QString& f : shape.priceFields) formats.append({f, s.priceFormat});
  for (const QString& f : shape.amountFields) formats.append({f, s.amountFormat});
  // Each field's column and format, looked up once for all the lines.
  QList<QPair<int, QString>> columns;
  for (const auto& [field, format] : formats) {
    const int column = lines.fieldIndex(field);
    if (column >= 0) columns.append({column, format});
  }
  for (int row = 0; row < lines.rowCount(); ++row) {
    if (lines.rowState(row) == data::RowState::Unchanged) continue;
    for (const auto& [column, format] : columns) {
      if (lines.isNull(row, column)) continue;
      const double value = lines.number(row, column);
      const double shown = data::roundedTo(value, format);
      if (shown != value) lines.setValue(row, column, shown);
    }
  }
}

// The line fields the save writes, of those the lines have.
QStringList writtenFields(const data::LineSet& lines, const QStringList& lineFields) {
  QStringList fields;
  for (const QString& f : lineFields) {
    if (f.compare(u"id"_s, Qt::CaseInsensitive) == 0 || !lines.hasField(f)) continue;
    data::requireSqlIdentifier(f);
    fields << f;
  }
  return fields;
}

QString operatorReason(const std::exception& e) { return db::operatorText(e); }

// The inserts of a new document's lines under its number, giving the ids
// the database gives them in line order. Consecutive lines that fill the
// same fields go in one statement, a batch at a time: a line alone by an
// insert prepared once; a batch of a document's usual size as one JSON text
// that the server reads into rows of the line table; a large one (a
// stocktake holds a warehouse's every stock row) copied straight into the
// line table (COPY: no statement per line, nothing sent back) under ids
// drawn first from the table's own sequence in line order. A batch that
// fails is tried again line by line from a savepoint, so that the failure
// names its line's goods code.
class LineInserts {
 public:
  // `fields` the line fields written, djbh among them.
  // A line that cannot be written is named by its key, under the key's
  // caption in the entry grid ("商品编号G1", "销售单据XC…").
  LineInserts(const db::Connection& conn, const DocumentLines& set, const data::LineSet& lines,
              const QStringList& fields, const QString& djbh)
      : conn_(conn),
        table_(set.table),
        keyField_(set.shape->keyField),
        keyCaption_(set.fieldCaption(set.shape->keyField)),
        lines_(lines),
        fields_(fields),
        djbh_(djbh) {
    for (const QString& f : fields_) columns_ << lines_.fieldIndex(f);
    for (qsizetype f = 0; f < fields_.size() && number_ < 0; ++f) {
      if (fields_.at(f).compare(u"djbh"_s, Qt::CaseInsensitive) == 0) number_ = f;
    }
    if (number_ < 0) throw std::invalid_argument("the lines have no field djbh");
  }

  // Writes every line; the ids in the order of the lines.
  QVariantList insertAll() {
    QList<int> filled;
    for (int row = 0; row < lines_.rowCount(); ++row) {
      filled.clear();
      for (qsizetype f = 0; f < fields_.size(); ++f) {
        if (f == number_ || !lines_.isNull(row, columns_.at(f))) filled << int(f);
      }
      if (filled != filled_ || rows_.size() >= kBatchRows) {
        flush();
        filled_ = filled;
        names_.clear();
        for (int f : filled_) names_ << fields_.at(f);
      }
      rows_ << row;
    }
    flush();
    return ids_;
  }

 private:
  static constexpr int kBatchRows = 20000;
  // The smallest batch worth copying.
  static constexpr int kCopiedRows = 1000;

  // The value a line writes in field `f` of fields_: the document's number
  // in djbh.
  QVariant valueAt(int row, int f) const { return f == number_ ? QVariant(djbh_) : lines_.value(row, columns_.at(f)); }

  db::Params params(int row) const {
    db::Params values;
    values.reserve(filled_.size());
    for (int f : filled_) values << valueAt(row, f);
    return values;
  }

  void flush() {
    if (rows_.isEmpty()) return;
    if (rows_.size() == 1) {
      insertOne(rows_.first());
    } else {
      insertBatch();
    }
    rows_.clear();
  }

  QString insertSql() const {
    return u"insert into "_s + table_ + u" ("_s + names_.join(u", "_s) + u") values ("_s +
           QStringList(names_.size(), u"?"_s).join(u", "_s) + u") returning id"_s;
  }

  // The rows come back in the order of the batch's values.
  QString jsonBatchSql() const {
    const QString columns = names_.join(u", "_s);
    return u"insert into "_s + table_ + u" ("_s + columns + u") select "_s + columns +
           u" from json_populate_recordset(null::"_s + table_ +
           u", ?::json) with ordinality as r order by r.ordinality returning id"_s;
  }

  static QJsonValue jsonOf(const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::Double:
      case QMetaType::Float:
      case QMetaType::Int:
      case QMetaType::LongLong: return v.toDouble();
      case QMetaType::Bool: return v.toBool();
      case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
      case QMetaType::QDateTime: return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
      default: return v.toString();
    }
  }

  // The batch's lines as a JSON array of objects named by their fields.
  QString batchJson() const {
    QJsonArray rows;
    for (const int row : rows_) {
      QJsonObject line;
      for (qsizetype j = 0; j < filled_.size(); ++j) line.insert(names_.at(j), jsonOf(valueAt(row, filled_.at(j))));
      rows.append(line);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
  }

  void insertOne(int row) {
    try {
      // Each shape of insert is prepared once for the whole save.
      const QString sql = insertSql();
      auto& statement = prepared_[sql];
      if (!statement) statement = std::make_unique<db::Statement>(conn_, sql);
      const std::optional<db::Row> id = statement->queryOne(params(row));
      ids_ << (id ? id->value(0) : QVariant());
    } catch (const std::exception& e) {
      const QString key = lines_.hasField(keyField_) ? lines_.value(row, keyField_).toString() : QString();
      throw DocumentSaveError(u"保存"_s + keyCaption_ + key + u"时出现错误!"_s, operatorReason(e));
    }
  }

  // The ids of the batch's lines, drawn from the sequence the line table's
  // id takes its values from, rising in the order of the lines.
  QList<qint64> drawIds() const {
    const db::PgResult drawn = db::execute(
        conn_, u"select nextval(pg_get_serial_sequence(?, 'id')) from generate_series(1, ?)"_s,
        {table_, int(rows_.size())});
    QList<qint64> ids;
    ids.reserve(drawn.rowCount());
    for (int i = 0; i < drawn.rowCount(); ++i) {
      if (drawn.isNull(i, 0)) throw std::runtime_error("the line table's id takes no values from a sequence");
      ids << QByteArray(drawn.text(i, 0)).toLongLong();
    }
    if (ids.size() != rows_.size()) throw std::runtime_error("ids not drawn");
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  QVariantList copyBatch() const {
    const QList<qint64> ids = drawIds();
    db::CopyIn copy(conn_, table_, QStringList{u"id"_s} + names_);
    db::Params values;
    values.reserve(filled_.size() + 1);
    for (qsizetype i = 0; i < rows_.size(); ++i) {
      values.clear();
      values << ids.at(i);
      for (int f : filled_) values << valueAt(rows_.at(i), f);
      copy.addRow(values);
    }
    copy.finish();
    QVariantList written;
    written.reserve(ids.size());
    for (const qint64 id : ids) written << id;
    return written;
  }

  void insertBatch() {
    try {
      conn_.exec(u"savepoint sd_lines"_s);
      QVariantList written;
      if (rows_.size() < kCopiedRows) {
        for (const db::Row& r : conn_.query(jsonBatchSql(), {batchJson()})) written << r.value(0);
      } else {
        written = copyBatch();
      }
      if (written.size() != rows_.size()) throw std::runtime_error("lines not written");
      conn_.exec(u"release savepoint sd_lines"_s);
      ids_ << written;
      return;
    } catch (const std::exception&) {
      conn_.exec(u"rollback to savepoint sd_lines"_s);
    }
    for (const int row : rows_) insertOne(row);
  }

  const db::Connection& conn_;
  QString table_;
  QString keyField_;
  QString keyCaption_;
  const data::LineSet& lines_;
  QStringList fields_;
  QList<int> columns_;  // of fields_ in the lines
  qsizetype number_ = -1;  // of djbh in fields_
  QString djbh_;
  std::map<QString, std::unique_ptr<db::Statement>> prepared_;
  // The batch: its lines, the positions in fields_ of the fields they fill,
  // and those fields.
  QList<int> rows_;
  QList<int> filled_;
  QStringList names_;
  QVariantList ids_;
};

// The goods codes of the goods lines of every set.
QStringList goodsCodes(const QList<DocumentLines>& sets, const QList<data::LineSet*>& lines) {
  QStringList codes;
  for (qsizetype i = 0; i < sets.size() && i < lines.size(); ++i) {
    if (!sets.at(i).carriesGoods()) continue;
    const int column = lines.at(i)->fieldIndex(u"spbh"_s);
    if (column < 0) continue;
    for (int row = 0; row < lines.at(i)->rowCount(); ++row) codes << lines.at(i)->value(row, column).toString();
  }
  return codes;
}

// The goods and the partner the save wrote, locked against their deletes.
void lockNamed(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
               const QVariantMap& header, const QStringList& codes) {
  try {
    lockNamedRecords(conn, d, djbh, header, codes);
  } catch (const dictionary::Refusal&) {
    throw;
  } catch (const std::exception& e) {
    throw DocumentSaveError(ui::kSaveFailed, operatorReason(e));
  }
}

}  // namespace

double documentTotal(const data::RecordSet& lines, const QString& amountField) {
  const int column = lines.fieldIndex(amountField);
  return data::roundedTo(column < 0 ? 0 : lines.sum(column), session::sysSettings().amountFormat);
}

double documentTotal(const QList<DocumentLines>& sets, const QList<const data::RecordSet*>& lines) {
  double total = 0;
  for (qsizetype i = 0; i < sets.size() && i < lines.size(); ++i) {
    if (!sets.at(i).makesTotal || !lines.at(i)) continue;
    const int column = lines.at(i)->fieldIndex(sets.at(i).shape->amountField);
    if (column >= 0) total += lines.at(i)->sum(column);
  }
  return data::roundedTo(total, session::sysSettings().amountFormat);
}

DocumentStore::DocumentStore(db::Connection conn, const DocumentDescriptor& descriptor)
    : conn_(std::move(conn)), d_(descriptor), sets_(descriptor.lineSets()) {}

void DocumentStore::checkSets(const QList<data::LineSet*>& sets) const {
  if (sets.size() != sets_.size() || sets.contains(nullptr)) {
    throw std::invalid_argument("the lines handed to the save are not one set per line set of the kind");
  }
  // A set that needs a line has one ("没有入库商品,不能保存!").
  for (qsizetype i = 0; i < sets.size(); ++i) {
    if (!sets_.at(i).required || sets.at(i)->rowCount() > 0) continue;
    const QString& name = sets_.at(i).caption;
    throw dictionary::Refusal(u"没有"_s + (name.isEmpty() ? u"明细"_s : name) + u",不能保存!"_s);
  }
}

// The failure of writing set `set`'s lines, naming the set where the kind
// names its sets ("保存出库商品明细时出现错误!").
QString DocumentStore::linesSaveFailed(qsizetype set) const {
  return u"保存"_s + sets_.at(set).caption + u"明细时出现错误!"_s;
}

std::optional<QVariantMap> DocumentStore::header(const QString& djbh) const {
  const auto row = conn_.queryOne(d_.headerSql(u"djbh = ?"_s), {djbh});
  if (!row) return std::nullopt;
  QVariantMap values;
  for (int i = 0; i < row->count(); ++i) values.insert(row->fieldName(i).toLower(), row->value(i));
  return values;
}

QString DocumentStore::version(const QString& djbh) const {
  data::requireSqlIdentifier(d_.headerTable());
  return conn_
      .scalar(u"select "_s + kVersion + u" from "_s + d_.headerTable() + u" where djbh = ? and "_s +
                  d_.prefixCondition(),
              {djbh})
      .toString();
}

void DocumentStore::openLines(data::LineSet& lines, const QString& djbh, int set) const {
  lines.setQuery(conn_, sets_.at(set).linesSql(djbh.isEmpty()), djbh.isEmpty() ? db::Params{} : db::Params{djbh});
  lines.open();
}

void DocumentStore::copyLines(data::LineSet& lines, const data::RecordSet& from, int set) const {
  openLines(lines, {}, set);
  for (int row = 0; row < from.rowCount(); ++row) {
    QVariantMap values;
    for (int c = 0; c < from.fieldCount(); ++c) {
      if (lines.hasField(from.fieldName(c))) values.insert(from.fieldName(c), from.value(row, c));
    }
    lines.appendRow(values);
  }
  lines.acceptChanges();
}

QVariantMap DocumentStore::storedHeader(const QVariantMap& header, const QStringList& skipped) const {
  const QHash<QString, QString> types = columnTypes(conn_, d_.headerTable());
  QVariantMap values;
  for (auto it = header.cbegin(); it != header.cend(); ++it) {
    const QString column = it.key().toLower();
    if (!types.contains(column) || skipped.contains(column)) continue;
    values.insert(column, storedValue(types.value(column), it.value()));
  }
  return values;
}

QVariant DocumentStore::insertHeader(const QVariantMap& values, const QMap<QString, SqlValue>& computed) const {
  QStringList names;
  QStringList placeholders;
  db::Params params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (computed.contains(it.key())) continue;
    names << data::sqlName(it.key());
    placeholders << u"?"_s;
    params << it.value();
  }
  for (auto it = computed.cbegin(); it != computed.cend(); ++it) {
    names << data::sqlName(it.key());
    placeholders << it->expression;
    params << it->params;
  }
  data::requireSqlIdentifier(d_.headerTable());
  return conn_.scalar(u"insert into "_s + d_.headerTable() + u" ("_s + names.join(u", "_s) + u") values ("_s +
                          placeholders.join(u", "_s) + u") returning id"_s,
                      params);
}

void DocumentStore::lockForUpdate(const QString& djbh, const QString& version) const {
  data::requireSqlIdentifier(d_.headerTable());
  const auto row = conn_.queryOne(u"select sfsh, sfzf, "_s + kVersion + u" from "_s + d_.headerTable() +
                                      u" where djbh = ? and "_s + d_.prefixCondition() + u" for update"_s,
                                  {djbh});
  if (!row) throw dictionary::Refusal(u"此单据已经删除了,不能修改!"_s);
  const DocumentState state = documentState(row->value(0).toString().toUpper(), row->value(1).toString().toUpper());
  if (state != DocumentState::Unaudited) throw dictionary::Refusal(u"此单据已经审核了,不能修改!"_s);
  if (isDrawnOn(conn_, *d_.kind, djbh)) throw dictionary::Refusal(drawnOnRefusal(DocumentOperation::Edit));
  // Lines and header as this save read them are no longer what is stored:
  // writing its changes over another save's would mix the two.
  if (row->value(2).toString() != version) throw dictionary::Refusal(kChangedElsewhere);
}

// The total typed in the header for a document without lines, rounded to
// the amount decimals; nothing for a kind without such a box.
std::optional<double> DocumentStore::typedTotal(const QVariantMap& header) const {
  const HeaderBox* b = d_.box(HeaderRole::TypedTotal);
  if (!b) return std::nullopt;
  const double typed = data::parseNumber(header.value(b->column.toLower()).toString()).value_or(0);
  return data::roundedTo(typed, session::sysSettings().amountFormat);
}

// The total of the document's lines as they are stored now, in this
// transaction, over the sets that make it, rounded like the entry form's
// total to the amount decimals the server holds (it rounded the lines so as
// it stored them); `withoutLines` when the document has no line at all and
// it is given. One statement for every set.
double DocumentStore::storedTotal(const QString& djbh, std::optional<double> withoutLines) const {
  QStringList counts;
  QStringList sums;
  db::Params countParams;
  db::Params sumParams;
  for (const DocumentLines& set : sets_) {
    data::requireSqlIdentifier(set.table);
    counts << u"(select count(*) from "_s + set.table + u" where djbh = ?)"_s;
    countParams << djbh;
    if (!set.makesTotal) continue;
    const QString& amount = set.shape->amountField;
    data::requireSqlIdentifier(amount);
    sums << u"(select coalesce(sum("_s + amount + u"), 0) from "_s + set.table + u" where djbh = ?)"_s;
    sumParams << djbh;
  }
  const auto row = conn_.queryOne(u"select "_s + counts.join(u" + "_s) + u", sp_round(("_s +
                                      (sums.isEmpty() ? u"0"_s : sums.join(u" + "_s)) +
                                      u")::double precision, (sp_line_decimals())[3])"_s,
                                  countParams + sumParams);
  if (withoutLines && row->value(0).toLongLong() == 0) return *withoutLines;
  const double total = row->value(1).toDouble();
  return total == 0.0 ? 0.0 : total;  // no "-0"
}

SavedDocument DocumentStore::add(const QVariantMap& header, const QList<data::LineSet*>& sets) const {
  checkSets(sets);
  QList<QVariantList> ids(sets.size());
  SavedDocument saved;
  {
    db::Transaction tx(conn_);
    QDateTime t0;
    try {
      t0 = conn_.serverTime();
      saved.djbh = nextDocumentNumber(conn_, *d_.kind, t0.date());
    } catch (const std::exception& e) {
      throw DocumentSaveError(ui::kSaveFailed, operatorReason(e));
    }
    if (saved.djbh.isEmpty()) throw dictionary::Refusal(u"生成编号时出现错误!"_s);

    for (qsizetype i = 0; i < sets.size(); ++i) {
      data::LineSet& lines = *sets.at(i);
      const DocumentLines& set = sets_.at(i);
      const QStringList fields = writtenFields(lines, set.shape->storedFields);
      data::requireSqlIdentifier(set.table);
      roundLines(lines, *set.shape);
      if (!lines.hasField(u"djbh"_s)) throw std::invalid_argument("the lines have no field djbh");
      ids[i] = LineInserts(conn_, set, lines, fields, saved.djbh).insertAll();
    }
    lockNamed(conn_, d_, saved.djbh, header, goodsCodes(sets_, sets));

    try {
      const session::User& user = session::curUser();
      QVariantMap values = header;
      values.insert(u"djbh"_s, saved.djbh);
      values.insert(u"czrq"_s, t0);
      values.insert(u"czybh"_s, user.czybh);
      values.insert(u"czyxm"_s, user.czyxm);
      // The total of the lines as the server stored them.
      const double total = storedTotal(saved.djbh, typedTotal(header));
      values.insert(u"ze"_s, total);
      values.insert(u"sfsh"_s, u"N"_s);
      values.insert(u"sfzf"_s, u"N"_s);
      values.insert(u"cwdh"_s, u""_s);
      values.insert(u"yje"_s, 0.0);
      values.insert(u"sfcw"_s, u"N"_s);
      if (!d_.origin.column.isEmpty()) values.insert(d_.origin.column, d_.origin.manual);
      const QVariantMap stored = storedHeader(values, {u"id"_s});
      // The settled flag follows the settled rule from the start: nothing
      // paid yet, so a document with nothing to pay (a total of 0) is
      // settled, as an update and every posting judge it.
      QMap<QString, SqlValue> computed;
      if (d_.kind && !d_.kind->settledColumn.isEmpty() && stored.contains(d_.kind->settledColumn.toString())) {
        computed.insert(d_.kind->settledColumn.toString(),
                        {u"sp_settled_flag(?, 0, sp_amount_decimals())"_s, {total}});
      }
      saved.id = insertHeader(stored, computed);
      tx.commit();
    } catch (const std::exception& e) {
      throw DocumentSaveError(ui::kSaveFailed, operatorReason(e));
    }
  }
  // The lines take the number and the ids they were written with.
  for (qsizetype i = 0; i < sets.size(); ++i) {
    data::LineSet& lines = *sets.at(i);
    lines.acceptWritten({{u"djbh"_s, QVariantList(lines.rowCount(), saved.djbh)}, {u"id"_s, ids.at(i)}});
  }
  return saved;
}

SavedDocument DocumentStore::update(const QString& djbh, const QString& version, const QVariantMap& header,
                                    const QList<data::LineSet*>& sets) const {
  checkSets(sets);
  for (qsizetype i = 0; i < sets.size(); ++i) {
    data::LineSet& lines = *sets.at(i);
    const QStringList fields = writtenFields(lines, sets_.at(i).shape->storedFields);
    for (int c = 0; c < lines.fieldCount(); ++c) {
      lines.setFieldWritable(lines.fieldName(c), fields.contains(lines.fieldName(c), Qt::CaseInsensitive));
    }
  }
  SavedDocument saved{djbh, {}};
  {
    db::Transaction tx(conn_);
    QDateTime t0;
    try {
      t0 = conn_.serverTime();
      // The settled flag written below follows the amount decimals this
      // transaction reads, as the postings read them; should a change of
      // them commit before this save does, the flag is judged again at its
      // commit (sp_settled_flag_committing).
      if (d_.kind && !d_.kind->settledColumn.isEmpty()) conn_.scalar(u"select sp_amount_decimals()"_s);
      lockForUpdate(djbh, version);
    } catch (const dictionary::Refusal&) {
      throw;
    } catch (const std::exception& e) {
      throw DocumentSaveError(ui::kSaveFailed, operatorReason(e));
    }

    for (qsizetype i = 0; i < sets.size(); ++i) {
      try {
        data::LineSet& lines = *sets.at(i);
        roundLines(lines, *sets_.at(i).shape);
        for (int row = 0; row < lines.rowCount(); ++row) {
          if (lines.rowState(row) == data::RowState::New) lines.setValue(row, u"djbh"_s, djbh);
        }
        data::requireSqlIdentifier(sets_.at(i).table);
        lines.applyDelta(conn_, sets_.at(i).table);
      } catch (const std::exception& e) {
        throw DocumentSaveError(linesSaveFailed(i), operatorReason(e));
      }
    }
    lockNamed(conn_, d_, djbh, header, goodsCodes(sets_, sets));

    try {
      const session::User& user = session::curUser();
      QVariantMap values = header;
      values.insert(u"czrq"_s, t0);
      values.insert(u"czybh"_s, user.czybh);
      values.insert(u"czyxm"_s, user.czyxm);
      const double total = storedTotal(djbh, typedTotal(header));
      values.insert(u"ze"_s, total);
      const QVariantMap stored = storedHeader(values, kNotWrittenOnUpdate);
      QStringList assignments;
      db::Params params;
      for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        assignments << data::sqlName(it.key()) + u" = ?"_s;
        params << it.value();
      }
      // The settled flag (a kind settled in advance has none) follows the
      // settled rule from the new total and the paid amount the document
      // keeps.
      if (d_.kind && !d_.kind->settledColumn.isEmpty()) {
        assignments << data::sqlName(d_.kind->settledColumn.toString()) + u" = sp_settled_flag(?, "_s +
                           data::sqlName(d_.kind->paidColumn.toString()) + u", sp_amount_decimals())"_s;
        params << total;
      }
      params << djbh;
      const int changed = conn_.exec(u"update "_s + d_.headerTable() + u" set "_s + assignments.join(u", "_s) +
                                         u" where djbh = ? and "_s + d_.prefixCondition(),
                                     params);
      if (changed != 1) throw db::DbError(u"单据已不存在: "_s + djbh);
      if (!d_.origin.column.isEmpty()) {
        // A document an audit wrote is one changed by hand from now on.
        data::requireSqlIdentifier(d_.origin.column);
        conn_.exec(u"update "_s + d_.headerTable() + u" set "_s + d_.origin.column + u" = ? where djbh = ? and "_s +
                       d_.origin.column + u" = ?"_s,
                   {d_.origin.changed, djbh, d_.origin.automatic});
      }
      saved.id = conn_.scalar(u"select id from "_s + d_.headerTable() + u" where djbh = ?"_s, {djbh});
      tx.commit();
    } catch (const std::exception& e) {
      throw DocumentSaveError(ui::kSaveFailed, operatorReason(e));
    }
  }
  for (data::LineSet* lines : sets) lines->acceptChanges();
  return saved;
}

}  // namespace sd::document
