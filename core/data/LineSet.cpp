/*
 * Turns the row states kept by the record set into delete, update and insert statements, in that
 * order. applyDelta() only reads the rows and notes the keys returned for new ones in
 * insertedKeys_. The rows themselves change when acceptChanges() runs after the commit, filling in
 * those keys before it clears the states. acceptWritten() is the other ending, for rows the caller
 * stored itself.
 */
#include "core/data/LineSet.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "core/data/SqlNames.h"
#include "core/db/Statement.h"

namespace sd::data {
namespace {

// Null equals only null here, so a field going from null to 0 counts as changed and is written.
bool sameValue(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return a == b;
}

// In SQL "= null" matches no row, so a null key becomes "is null" and binds nothing: a = 5 with b
// null gives "a = ? and b is null" and the single parameter 5.
QString keyCondition(const QStringList& keys, const QVariantList& values, db::Params& params) {
  QStringList parts;
  for (int i = 0; i < keys.size(); ++i) {
    if (values.at(i).isNull()) {
      parts << keys.at(i) + QStringLiteral(" is null");
    } else {
      parts << keys.at(i) + QStringLiteral(" = ?");
      params << values.at(i);
    }
  }
  return parts.join(QStringLiteral(" and "));
}

}  // namespace

LineSet::LineSet(QObject* parent) : RecordSet(parent) {}

bool LineSet::hasChanges() const {
  if (!removedRows().isEmpty()) return true;
  for (int row = 0; row < rowCount(); ++row) {
    if (rowState(row) != RowState::Unchanged) return true;
  }
  return false;
}

void LineSet::applyDelta(const db::Connection& conn, const QString& table, const QStringList& keyFields) {
  requireSqlIdentifier(table);
  if (keyFields.isEmpty()) throw std::invalid_argument("applyDelta needs a key field");
  QList<int> keyColumns;
  for (const QString& k : keyFields) {
    requireSqlIdentifier(k);
    const int column = fieldIndex(k);
    if (column < 0) throw std::invalid_argument("line set has no key field " + k.toStdString());
    keyColumns << column;
  }
  QList<int> written;
  for (int c = 0; c < fieldCount(); ++c) {
    if (!isFieldWritable(c) || keyColumns.contains(c)) continue;
    requireSqlIdentifier(fieldName(c));
    written << c;
  }
  const auto keyValues = [&](int s) {
    QVariantList values;
    for (int c : keyColumns) values << originalValue(s, c);
    return values;
  };
  // A count of 0 means the line is gone, more than 1 that keyFields do not single it out; either
  // stops the save.
  const auto requireOneRow = [&](int changed) {
    if (changed != 1) {
      throw db::DbError(QStringLiteral("表%1中要保存的行已不存在,可能已被其他用户删除!").arg(table));
    }
  };

  // Keys from an earlier attempt that was rolled back would otherwise reach the rows in
  // acceptChanges().
  insertedKeys_.clear();
  insertedKeyFields_ = keyFields;

  // Deletes go first, so a new line may reuse a unique value held by a removed one.
  for (int s : removedRows()) {
    db::Params params;
    const QString where = keyCondition(keyFields, keyValues(s), params);
    requireOneRow(conn.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + where, params));
  }

  for (int row = 0; row < rowCount(); ++row) {
    const int s = storageIndex(row);
    if (storageState(s) != RowState::Changed) continue;
    QStringList sets;
    db::Params params;
    for (int c : written) {
      const QVariant now = storageValue(s, c);
      if (sameValue(originalValue(s, c), now)) continue;
      sets << sqlName(fieldName(c)) + QStringLiteral(" = ?");
      params << now;
    }
    // A field edited from 5 to 7 and back to 5 is not written; with nothing else changed the row
    // needs no statement.
    if (sets.isEmpty()) continue;
    // Key values are appended after the set values, matching the placeholders: two changed fields
    // and id bind as new, new, id.
    const QString where = keyCondition(keyFields, keyValues(s), params);
    requireOneRow(conn.exec(QStringLiteral("update ") + table + QStringLiteral(" set ") +
                                sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + where,
                            params));
  }

  const QString returning = QStringLiteral(" returning ") + keyFields.join(QStringLiteral(", "));
  std::map<QString, std::unique_ptr<db::Statement>> prepared;
  for (int row = 0; row < rowCount(); ++row) {
    const int s = storageIndex(row);
    if (storageState(s) != RowState::New) continue;
    QStringList names;
    db::Params params;
    for (int c = 0; c < fieldCount(); ++c) {
      if (!isFieldWritable(c) && !keyColumns.contains(c)) continue;
      const QVariant v = storageValue(s, c);
      // Leaving nulls out lets a column default, such as a generated id, apply; an explicit null
      // would override it.
      if (v.isNull()) continue;
      names << sqlName(fieldName(c));
      params << v;
    }
    const QString sql = names.isEmpty()
        ? QStringLiteral("insert into ") + table + QStringLiteral(" default values") + returning
        : QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
              QStringLiteral(") values (") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
              QStringLiteral(")") + returning;
    // New lines mostly fill the same fields: each shape of insert is
    // prepared once for the whole save.
    auto& statement = prepared[sql];
    if (!statement) statement = std::make_unique<db::Statement>(conn, sql);
    const std::optional<db::Row> keys = statement->queryOne(params);
    QVariantList values;
    // Kept in keyFields order, since acceptChanges() pairs them with the fields by position.
    for (int i = 0; keys && i < keys->count(); ++i) values << keys->value(i);
    insertedKeys_.insert(s, values);
  }
}

void LineSet::acceptChanges() {
  for (auto it = insertedKeys_.cbegin(); it != insertedKeys_.cend(); ++it) {
    for (int i = 0; i < insertedKeyFields_.size() && i < it->size(); ++i) {
      const int column = fieldIndex(insertedKeyFields_.at(i));
      if (column >= 0) setStorageValue(it.key(), column, it->at(i));
    }
  }
  insertedKeys_.clear();
  acceptAllChanges();
}

void LineSet::acceptWritten(const QList<QPair<QString, QVariantList>>& values) {
  for (const auto& [field, column] : values) {
    const int c = fieldIndex(field);
    if (c >= 0) setShownColumn(c, column);
  }
  // Keys left from an applyDelta() must not overwrite these rows at a later acceptChanges().
  insertedKeys_.clear();
  acceptAllChanges();
}

}  // namespace sd::data
