/*
 * Looks up codes and names, locks rows and draws the next code for entry forms, all on the one
 * connection given at construction, so its statements join whatever transaction the caller has
 * open there. Table and column names come from the descriptor and are checked before being joined
 * into the SQL.
 */
#include "core/dictionary/MasterStore.h"

#include "core/data/SqlNames.h"
#include "core/kinds/DocumentNumber.h"

namespace sd::dictionary {

bool MasterStore::exists(const QString& sql, const QVariant& value) const {
  // Only the presence of a row counts; its columns are not read.
  return conn_.queryOne(sql, {value}).has_value();
}

bool MasterStore::codeExists(const QString& code) const {
  data::requireSqlIdentifier(d_.table);
  data::requireSqlIdentifier(d_.codeColumn);
  return exists(QStringLiteral("select 1 from ") + d_.table + QStringLiteral(" where ") + d_.codeColumn +
                    QStringLiteral(" = ? limit 1"),
                code);
}

bool MasterStore::nameExists(const QString& name) const {
  data::requireSqlIdentifier(d_.table);
  data::requireSqlIdentifier(d_.nameColumn);
  return exists(QStringLiteral("select 1 from ") + d_.table + QStringLiteral(" where ") + d_.nameColumn +
                    QStringLiteral(" = ? limit 1"),
                name);
}

bool MasterStore::nameExistsElsewhere(const QString& name, const QString& code) const {
  data::requireSqlIdentifier(d_.table);
  data::requireSqlIdentifier(d_.nameColumn);
  data::requireSqlIdentifier(d_.codeColumn);
  return conn_
      .queryOne(QStringLiteral("select 1 from ") + d_.table + QStringLiteral(" where ") + d_.nameColumn +
                    QStringLiteral(" = ? and ") + d_.codeColumn + QStringLiteral(" <> ? limit 1"),
                {name, code})
      .has_value();
}

void MasterStore::lock(const QVariant& id) const {
  data::requireSqlIdentifier(d_.table);
  // The result is dropped: the select runs for its row lock, and an id that matches no row locks
  // nothing.
  conn_.query(QStringLiteral("select id from ") + d_.table + QStringLiteral(" where id = ? for update"), {id});
}

QString MasterStore::nextCode() const {
  const MasterEntry& e = d_.entry;
  // Prefix and width are optional functions; without them the code gets an empty prefix and a
  // width of 0.
  return document::nextCode(conn_, e.counter, e.codePrefix ? e.codePrefix() : QString(),
                            e.codeDigits ? e.codeDigits() : 0);
}

}  // namespace sd::dictionary
