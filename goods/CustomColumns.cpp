#include "goods/CustomColumns.h"

#include <QHash>

namespace sd::goods {

namespace {

QHash<QString, QList<CustomColumn>>& cache() {
  static QHash<QString, QList<CustomColumn>> columns;  // "host:port/database" -> columns
  return columns;
}

QString cacheKey(const db::Connection& conn) {
  const db::ConnectionParams p = conn.params();
  return p.host + QLatin1Char(':') + QString::number(p.port) + QLatin1Char('/') + p.database;
}

bool yes(const QVariant& v) { return v.toString().compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0; }

}  // namespace

const QList<CustomColumn>& customColumns(const db::Connection& conn) {
  const QString key = cacheKey(conn);
  auto found = cache().find(key);
  if (found != cache().end()) return *found;
  QList<CustomColumn> columns;
  const db::Rows rows = conn.query(QStringLiteral(
      "select c.zdbh, c.zdmc, c.nx, c.zdnx, c.zdcd, c.xskd, c.px, c.mrz, c.bt, c.zdjzbxs, c.bxwcyz, c.cyz "
      "from sp_sp_columnb c "
      "where exists (select 1 from pg_attribute a where a.attrelid = 'sp_spb'::regclass "
      "              and a.attname = lower(c.zdbh::text) and a.attnum > 0 and not a.attisdropped) "
      "order by c.px nulls first, c.id"));
  for (const db::Row& r : rows) {
    CustomColumn c;
    c.code = r.value(0).toString();
    c.caption = r.value(1).toString();
    c.kind = r.value(2).toString();
    c.sqlType = r.value(3).toString();
    c.length = r.value(4).toInt();
    c.width = r.value(5).toInt();
    c.order = r.value(6).isNull() ? QString() : r.value(6).toString();
    c.defaultValue = r.value(7).toString();
    c.required = yes(r.value(8));
    c.hiddenInDocuments = yes(r.value(9));
    c.mustBeCommon = yes(r.value(10));
    c.commonValues = r.value(11).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    columns << c;
  }
  return *cache().insert(key, columns);
}

QList<CustomColumn> documentColumns(const db::Connection& conn) {
  QList<CustomColumn> shown;
  for (const CustomColumn& c : customColumns(conn)) {
    if (!c.hiddenInDocuments) shown << c;
  }
  return shown;
}

QString customColumnSelectList(const db::Connection& conn) {
  QString list;
  for (const CustomColumn& c : documentColumns(conn)) list += QStringLiteral(", hh.") + c.code;
  return list;
}

void forgetCustomColumns() { cache().clear(); }

}  // namespace sd::goods
