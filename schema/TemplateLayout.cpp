/*
 * Records a layout number in an account set and describes its tables as a map from table name to
 * ordered columns. The expected map is parsed from a resource, the actual one is read from the
 * server's catalogue, and both take the same shape so they can be compared directly.
 */
#include "schema/TemplateLayout.h"

#include <QFile>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace sd::schema {

QString templateLayoutSql() {
  return u"-- The layout of the template this account set was made from; the program\n"
         "-- works only in account sets of its own layout.\n"
         "CREATE TABLE sp_template_layout (\n"
         "  layout integer NOT NULL\n"
         ");\n"
         "INSERT INTO sp_template_layout (layout) VALUES (%1);\n"_s.arg(kTemplateLayout);
}

QStringList templateCatalogueTables() {
  return {u"sp_xtbb"_s,   u"sp_template_layout"_s, u"sp_doc_kinds"_s,  u"sp_offset_kinds"_s,
          u"sp_xtqxb"_s,  u"sp_sjqkb"_s,           u"sp_text_limits"_s};
}

std::optional<int> storedLayout(const db::Connection& conn) {
  try {
    // Two rows are enough to tell a single row from several.
    const db::Rows rows = conn.query(u"select layout from sp_template_layout limit 2"_s);
    if (rows.size() != 1) return std::nullopt;
    return rows[0].value(0).toInt();
  } catch (const db::DbError&) {
    return std::nullopt;
  }
}

// QMap runs in key order, so equal maps give equal text; a table without columns leaves no line.
QString templateTablesText(const QMap<QString, QList<TemplateColumn>>& tables) {
  QString text;
  for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
    for (const TemplateColumn& c : it.value()) text += it.key() + u'\t' + c.name + u'\t' + c.type + u'\n';
  }
  return text;
}

QMap<QString, QList<TemplateColumn>> parseTemplateTables(const QString& text) {
  QMap<QString, QList<TemplateColumn>> tables;
  for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
    // Only tabs separate fields, so a type such as "double precision" stays in one piece.
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 3) throw std::runtime_error("a line of the template's table list does not read");
    tables[fields[0]].append({fields[1], fields[2]});
  }
  return tables;
}

const QMap<QString, QList<TemplateColumn>>& templateTables() {
  // Read once, on the first call; if the initializer throws, the static stays unset and the next
  // call tries again.
  static const QMap<QString, QList<TemplateColumn>> tables = [] {
    QFile f(u":/schema/template_tables.tsv"_s);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing template resource");
    return parseTemplateTables(QString::fromUtf8(f.readAll()));
  }();
  return tables;
}

QMap<QString, QList<TemplateColumn>> storedTables(const db::Connection& conn) {
  QMap<QString, QList<TemplateColumn>> tables;
  // The null type modifier drops lengths, so numeric(12,2) comes back as numeric. Ordering by
  // attnum keeps each table's columns in their order when they are appended below.
  const db::Rows rows = conn.query(
      u"select c.relname::text, a.attname::text, pg_catalog.format_type(a.atttypid, null) "
      "from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
      "join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
      "where n.nspname = 'public' and c.relkind in ('r', 'p') and not exists ("
      "  select 1 from pg_catalog.pg_depend d where d.classid = 'pg_catalog.pg_class'::regclass "
      "  and d.objid = c.oid and d.deptype = 'e') "
      "order by c.relname, a.attnum"_s);
  for (const db::Row& r : rows) tables[r.value(0).toString()].append({r.value(1).toString(), r.value(2).toString()});
  return tables;
}

}  // namespace sd::schema
