/*
 * Turns a master descriptor into the SQL text its windows run, and into the entry-form and report
 * descriptions drawn from the same names and columns. Each result is computed afresh from the
 * descriptor's fields; nothing is stored and no statement is run here. Names go through an
 * identifier check before they are joined into a statement, while values stay as "?" for the
 * caller to bind. Ready-made statements (`joinedSelect`, `sql`, `noneSql`) are taken as they
 * stand.
 */
#include "core/dictionary/MasterDescriptor.h"

#include "core/data/SqlNames.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"

namespace sd::dictionary {

QStringList MasterDescriptor::fields() const {
  QStringList list;
  for (const grid::GridColumn& c : columns) list << c.field;
  return list;
}

namespace {

// The id of the member's rows in a statement, with the table's alias when
// the rows are joined.
QString idColumn(const QString& alias) {
  // With the alias "a" this gives "a.id". A joined table may have an id of its own, which would
  // make the bare name ambiguous.
  if (alias.isEmpty()) return QStringLiteral("id");
  data::requireSqlIdentifier(alias);
  return alias + QStringLiteral(".id");
}

}  // namespace

QString MasterDescriptor::selectSql(const QString& condition, int limit) const {
  data::requireSqlIdentifier(table);
  // `joinedSelect` replaces only the select and from clauses: the where, order and limit are
  // appended behind it, so it must not bring its own. For sp_ryb with no condition and a limit of
  // 100 the text is "select * from sp_ryb order by id desc limit 100".
  QString sql = joinedSelect.isEmpty() ? QStringLiteral("select * from ") + table : joinedSelect;
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  sql += QStringLiteral(" order by ") + idColumn(alias) + QStringLiteral(" desc");
  if (limit > 0) sql += QStringLiteral(" limit ") + QString::number(limit);
  return sql;
}

QString MasterDescriptor::recentSql() const { return selectSql({}, recentLimit); }

data::Paging MasterDescriptor::paging() const {
  data::Paging p = data::newestFirstPaging();
  // Must name the same column that selectSql() orders by. Ids fall from page to page, so the next
  // page holds the ids strictly below the bound one, and that row is not listed twice.
  p.afterCondition = idColumn(alias) + QStringLiteral(" < ?");
  return p;
}

QString MasterDescriptor::subtreeCondition() const {
  // Relies on a node's code being the beginning of the codes below it: "01" bound here matches
  // "01" and "0102" but not "02".
  return data::sqlName(tree.filterColumn) + QStringLiteral("::text like ? || '%'");
}

QString MasterLines::selectSql() const {
  // Returns before the checks, so a page with its own statement may leave `table`, `keyColumn` and
  // `orderColumn` empty.
  if (!sql.isEmpty()) return sql;
  data::requireSqlIdentifier(table);
  data::requireSqlIdentifier(keyColumn);
  data::requireSqlIdentifier(orderColumn);
  return QStringLiteral("select * from ") + table + QStringLiteral(" where ") + keyColumn +
         QStringLiteral(" = ? order by ") + orderColumn;
}

QString MasterLines::emptySql() const {
  if (!noneSql.isEmpty()) return noneSql;
  data::requireSqlIdentifier(table);
  data::requireSqlIdentifier(orderColumn);
  // No row meets 1 = 2, yet the result still has the table's columns. Unlike selectSql(), this
  // statement takes no bound value.
  return QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 2 order by ") + orderColumn;
}

DictionaryDescriptor MasterDescriptor::entryDescriptor() const {
  // Designated initializers must keep the order in which DictionaryDescriptor declares its fields.
  return {.stem = stem,
          .caption = caption,
          .action = action,
          .table = table,
          .nameColumn = nameColumn,
          .nameLabel = nameLabel,
          .rightCode = rightCode,
          .emptyNameMessage = {},
          .duplicateNameMessage = duplicateCodeMessage,
          .helpFolder = helpFolder,
          .helpPage = entryHelpPage,
          .orderBy = kNewestFirst,
          .suggestionWidth = 150,
          .suggestionCode = codeColumn,
          .suggestionCodeTitle = columnTitle(codeColumn),
          .listLimit = recentLimit};
}

QString MasterDescriptor::columnTitle(const QString& field) const {
  for (const grid::GridColumn& c : columns) {
    if (c.field == field) return c.title;
  }
  // Also reached from entryDescriptor() when the code column is not among the grid's columns; the
  // suggestion list is then titled with the field name.
  return field;
}

namespace {

report::ReportDescriptor reportOf(const QString& title, const QList<grid::GridColumn>& columns,
                                  const QStringList& printed = {}) {
  report::ReportDescriptor r;
  r.title = title;
  for (const grid::GridColumn& c : columns) {
    if (!printed.isEmpty() && !printed.contains(c.field)) continue;
    report::ReportColumn column;
    column.field = c.field;
    column.caption = c.title;
    column.width = c.width;
    column.format = grid::displayFormatOf(c.format);
    r.columns << column;
  }
  return r;
}

}  // namespace

report::ReportDescriptor MasterDescriptor::reportDescriptor() const {
  return reportOf(caption, columns, printedColumns);
}

report::ReportDescriptor MasterDescriptor::linesReportDescriptor() const {
  // value(0) answers an empty MasterLines when there are no pages, which gives a report with a
  // title and no columns, where at(0) would be out of range.
  return reportOf(caption, pages.value(0).columns);
}

report::ReportLayout MasterDescriptor::defaultReportLayout(const QAbstractItemModel* rows) const {
  return report::printedLayout(reportDescriptor(), rows);
}

}  // namespace sd::dictionary
