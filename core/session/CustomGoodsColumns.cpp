/*
 * Reads the definitions of the user-defined goods columns and derives from them the session's
 * select list and filter rows. loadCustomGoodsColumns() replaces all three session values
 * together.
 */
#include "core/session/CustomGoodsColumns.h"

#include "core/session/Session.h"

namespace sd::session {

namespace {

// The exists test keeps definitions whose zdbh is a column of sp_spb in the current schema,
// ignoring case, because the name later becomes part of a statement. Values are read by position,
// so the select list and the indexes below must change together.
QList<CustomGoodsColumn> readColumns(const db::Connection& conn) {
  const db::Rows rows = conn.query(
      QStringLiteral("select a.zdbh, a.zdmc, a.px, a.nx, a.zdnx, a.zdcd, a.xskd, a.mrz, a.bxwcyz, "
                     "a.bt, a.zdjzbxs, a.cyz from sp_sp_columnb as a "
                     "where exists (select 1 from information_schema.columns as c "
                     "where c.table_schema = current_schema() and c.table_name = 'sp_spb' "
                     "and lower(c.column_name::text) = lower(a.zdbh::text)) "
                     "order by a.px nulls first, a.id"));
  QList<CustomGoodsColumn> columns;
  columns.reserve(rows.size());
  for (const db::Row& r : rows) {
    columns.append({.zdbh = r.value(0).toString(),
                    .zdmc = r.value(1).toString(),
                    .px = r.value(2).toInt(),
                    .nx = r.value(3).toString(),
                    .zdnx = r.value(4).toString(),
                    .zdcd = r.value(5).toInt(),
                    .xskd = r.value(6).toInt(),
                    .mrz = r.value(7).toString(),
                    .bxwcyz = r.value(8).toString(),
                    .bt = r.value(9).toString(),
                    .zdjzbxs = r.value(10).toString(),
                    .cyz = r.value(11).toString()});
  }
  return columns;
}

// The filter rows of the columns shown in documents.
QList<CustomFilterColumn> filterColumnsOf(const QList<CustomGoodsColumn>& columns) {
  QList<CustomFilterColumn> rows;
  for (const CustomGoodsColumn& c : columns) {
    if (c.zdjzbxs == QLatin1String("Y")) continue;
    QString caption = c.zdmc;
    // A text column without cyz gets a percent sign: 颜色 becomes 颜色%. One whose nx is 数字, or that
    // has a cyz, keeps its caption.
    if (c.cyz.isEmpty() && c.nx != QStringLiteral("数字")) caption += QLatin1Char('%');
    rows.append({.zdbh = c.zdbh,
                 .zdmc = caption,
                 .zdnr = QString(),
                 .bt = c.bt,
                 .mrz = c.mrz,
                 .cyz = c.cyz,
                 .bxwcyz = c.bxwcyz,
                 .nx = c.nx});
  }
  return rows;
}

}  // namespace

// The columns are read before any session value changes, so a query that throws leaves the earlier
// ones in place.
void loadCustomGoodsColumns(const db::Connection& conn) {
  const QList<CustomGoodsColumn> columns = readColumns(conn);
  QString selectList;
  for (const CustomGoodsColumn& c : columns) {
    // Each name brings its own leading comma, so the list can follow other columns directly: a and
    // b give ",hh.a,hh.b", and no columns give an empty string. Columns marked Y are left out here
    // but stay in customGoodsColumns().
    if (c.zdjzbxs != QLatin1String("Y")) selectList += QStringLiteral(",hh.") + c.zdbh;
  }
  customGoodsColumns() = columns;
  customColumnSelectList() = selectList;
  customFilterColumns() = filterColumnsOf(columns);
}

}  // namespace sd::session
