/*
 * Feeds the rows of a backup into the tables of an account set and afterwards rebuilds what was
 * put off during the load. The reader of the backup drives it through the callbacks of events():
 * start opens a COPY for a table, add passes a row on, end closes the COPY, and sequence positions
 * are merely collected. finish() works from what the callbacks gathered, so it must come after the
 * last of them. Names the set does not have end in BackupRefusal; errors of the server while rows,
 * indexes or foreign keys are put in place end in RefusedRow.
 */
#include "server/AccountSetLoad.h"

#include <QRegularExpression>
#include <optional>

#include "core/db/PgCopy.h"
#include "schema/TemplateLayout.h"
#include "server/BackupRefusal.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::server {
namespace {

// The schema is spelled out because the session's search path holds just the system catalogue; a
// bare table name would not be found.
QString qualified(const QString& name) { return u"public."_s + quotedIdentifier(name); }

// The tables of the schema public with their columns.
QMap<QString, QStringList> tableColumns(const db::Connection& target) {
  // One result row per column, in column order. Dropped columns stay in pg_attribute and are
  // filtered out; relkind 'r' leaves out views, so a file that names one is refused in start().
  QMap<QString, QStringList> tables;
  for (const db::Row& r : target.query(
           u"select c.relname::text, a.attname::text from pg_class c "
           "join pg_namespace n on n.oid = c.relnamespace "
           "join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
           "where n.nspname = 'public' and c.relkind = 'r' order by c.relname, a.attnum"_s)) {
    tables[r.value(0).toString()] << r.value(1).toString();
  }
  return tables;
}

}  // namespace

RowLoader::RowLoader(const db::Connection& target)
    : target_(target), columns_(tableColumns(target)), catalogue_(schema::templateCatalogueTables()) {}

// Defined here because the header only forward-declares db::CopyIn, and unique_ptr needs the
// complete type to destroy it.
RowLoader::~RowLoader() = default;

// The callbacks hold `this`, so the loader must outlive them and stay where it is. A sequence
// reported twice keeps the later position.
BackupDataEvents RowLoader::events() {
  return {
      [this](const QString& table, const QStringList& columns) { start(table, columns); },
      [this](QByteArrayView row) { add(row); },
      [this] { end(); },
      [this](const QString& sequence, qint64 value, bool called) { sequences_.insert(sequence, {value, called}); },
  };
}

void RowLoader::start(const QString& table, const QStringList& columns) {
  const auto found = columns_.constFind(table);
  if (found == columns_.cend()) throw BackupRefusal(u"备份文件中有账套没有的数据表: "_s + table);
  // Unknown columns are gathered first, so that the message lists them all at once. This check
  // also covers the catalogue tables, whose rows are not loaded.
  QStringList unknown;
  QStringList named;
  for (const QString& c : columns) {
    if (!found->contains(c)) unknown << c;
    named << quotedIdentifier(c);
  }
  if (!unknown.isEmpty()) {
    throw BackupRefusal(u"备份文件中的数据表%1有账套没有的列: %2"_s.arg(table, unknown.join(u"、"_s)));
  }
  table_ = table;
  line_ = 0;
  // With no COPY open, add() and end() pass over this table's rows. It also stays out of loaded_,
  // so finish() leaves its sequences alone.
  if (catalogue_.contains(table)) return;  // the template's rows stay
  try {
    // Rows of one table may come in several parts. Only the first part empties the table and drops
    // its indexes; truncating again would lose the rows already loaded.
    if (!loaded_.contains(table)) {
      target_.exec(u"truncate table "_s + qualified(table));
      setIndexesAside(table);
    }
    loaded_.insert(table);
    copy_ = std::make_unique<db::CopyIn>(target_, qualified(table), named);
  } catch (const db::DbError& e) {
    refused(e);
  }
}

void RowLoader::setIndexesAside(const QString& table) {
  // An index that a constraint stands on cannot be dropped by itself, and it goes on refusing bad
  // rows during the COPY. The definition is read before the drop, since the server no longer has
  // it afterwards.
  const db::Rows indexes = target_.query(
      u"select c.relname::text, pg_get_indexdef(i.indexrelid) from pg_index i "
      "join pg_class c on c.oid = i.indexrelid join pg_class t on t.oid = i.indrelid "
      "join pg_namespace n on n.oid = t.relnamespace and n.nspname = 'public' "
      "where t.relname = ? and not exists (select from pg_constraint k where k.conindid = i.indexrelid) "
      "order by c.relname"_s,
      {table});
  for (const db::Row& index : indexes) {
    target_.exec(u"drop index "_s + qualified(index.value(0).toString()));
    indexes_.append({table, index.value(1).toString()});
  }
}

void RowLoader::add(QByteArrayView row) {
  ++line_;
  if (!copy_) return;
  try {
    copy_->addTextRow(row);
  } catch (const db::DbError& e) {
    refused(e);
  }
}

void RowLoader::end() {
  if (!copy_) return;
  try {
    // The server may report a bad row only when the COPY is closed, so this call needs the same
    // handling as add().
    copy_->finish();
  } catch (const db::DbError& e) {
    refused(e);
  }
  copy_.reset();
}

void RowLoader::refused(const db::DbError& error) {
  copy_.reset();
  // The server names the row: "COPY sp_spb, line 5, column spjj: ...".
  static const QRegularExpression where(u"COPY [^,]+, line (\\d+)"_s);
  // The row number is taken from the server's text, not from where the error was caught, because
  // COPY can report a row later than it was sent. The message quoted above gives 5; a message
  // without that pattern gives 0.
  const QRegularExpressionMatch m = where.match(QString::fromUtf8(error.what()));
  throw RefusedRow{table_, m.hasMatch() ? m.captured(1).toLongLong() : 0, error};
}

void RowLoader::finish() {
  for (const auto& [table, definition] : indexes_) {
    try {
      target_.exec(definition);
    } catch (const db::DbError& e) {
      // Making an index names no line of the file, hence 0.
      throw RefusedRow{table, 0, e};
    }
  }
  // The sequences of the numbers of the loaded tables.
  const db::Rows owned = target_.query(
      u"select s.relname::text, t.relname::text, a.attname::text from pg_depend d "
      "join pg_class s on s.oid = d.objid and s.relkind = 'S' "
      "join pg_namespace n on n.oid = s.relnamespace and n.nspname = 'public' "
      "join pg_class t on t.oid = d.refobjid "
      "join pg_attribute a on a.attrelid = t.oid and a.attnum = d.refobjsubid "
      "where d.classid = 'pg_class'::regclass and d.refclassid = 'pg_class'::regclass and d.deptype in ('a', 'i')"_s);
  // deptype 'a' is the sequence of a serial column, 'i' that of an identity column. A position
  // from the file for a sequence that no column owns is not used.
  for (const db::Row& r : owned) {
    const QString sequence = r.value(0).toString();
    const QString table = r.value(1).toString();
    if (!loaded_.contains(table)) continue;
    const QVariant highest = target_.scalar(u"select max(%1) from %2"_s.arg(quotedIdentifier(r.value(2).toString()),
                                                                              qualified(table)));
    const auto kept = sequences_.constFind(sequence);
    // The file's position wins unless the table has gone past it. With 50 in the file, already
    // called, and 40 as the highest number, the next one is 51; with 70 as the highest, the branch
    // below makes it 71 (for a step of 1).
    if (kept != sequences_.cend() && (highest.isNull() || kept->first >= highest.toLongLong())) {
      target_.query(u"select setval(?::regclass, ?, ?)"_s, {qualified(sequence), kept->first, kept->second});
    } else if (!highest.isNull() && highest.toLongLong() > 0) {
      target_.query(u"select setval(?::regclass, ?, true)"_s, {qualified(sequence), highest.toLongLong()});
    }
  }
  // The foreign keys were not checked while no trigger fired: each key
  // between loaded tables is made anew, which checks every row.
  const db::Rows keys = target_.query(
      u"select k.conname::text, t.relname::text, f.relname::text, pg_get_constraintdef(k.oid) from pg_constraint k "
      "join pg_class t on t.oid = k.conrelid join pg_class f on f.oid = k.confrelid "
      "join pg_namespace n on n.oid = t.relnamespace and n.nspname = 'public' "
      "where k.contype = 'f' order by t.relname, k.conname"_s);
  for (const db::Row& k : keys) {
    const QString table = k.value(1).toString();
    // One loaded end is enough: new rows may point at a missing key, and a reloaded table may lack
    // a row that an untouched one points at.
    if (!loaded_.contains(table) && !loaded_.contains(k.value(2).toString())) continue;
    const QString name = quotedIdentifier(k.value(0).toString());
    try {
      // Dropping and adding in one statement keeps the old key when the check fails. The arguments
      // are filled in one pass, so a percent sign inside a name is not taken for a placeholder.
      target_.exec(u"alter table %1 drop constraint %2, add constraint %2 %3"_s.arg(qualified(table), name,
                                                                                    k.value(3).toString()));
    } catch (const db::DbError& e) {
      table_ = table;
      throw RefusedRow{table, 0, e};
    }
  }
}

QStringList keyColumns(const db::Connection& target, const QString& table) {
  // Builds one row per unique index, its columns in key order, and takes the best. False sorts
  // before true, so an index without id comes first, then the primary key. A table with primary
  // key (id) and a unique index (a, b) yields a and b; with the primary key alone it yields id.
  const std::optional<db::Row> row = target.queryOne(
      u"select array_to_string(array_agg(a.attname::text order by k.ord), ',') from pg_index i "
      "join pg_class t on t.oid = i.indrelid "
      "join pg_namespace n on n.oid = t.relnamespace and n.nspname = 'public' "
      "cross join lateral unnest(i.indkey::int2[]) with ordinality k(attnum, ord) "
      "join pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum "
      "where t.relname = ? and i.indisunique and i.indexprs is null "
      "group by i.indexrelid, i.indisprimary "
      "order by bool_or(a.attname = 'id'), i.indisprimary desc, i.indexrelid limit 1"_s,
      {table});
  return row ? row->value(0).toString().split(u',', Qt::SkipEmptyParts) : QStringList();
}

}  // namespace sd::server
