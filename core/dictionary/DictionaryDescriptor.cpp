/*
 * Supplies the defaults for what a dictionary's descriptor leaves empty and composes its select
 * statements. The windows ask these methods instead of reading the fields, so a descriptor with
 * little more than names still yields columns, commands, rights and a filter.
 */
#include "core/dictionary/DictionaryDescriptor.h"

#include "core/data/SqlNames.h"

namespace sd::dictionary {

QList<grid::GridColumn> DictionaryDescriptor::gridColumns() const {
  if (!columns.isEmpty()) return columns;
  return {{nameColumn, nameLabel, 150}};
}

QList<ui::ListCommand> DictionaryDescriptor::listCommands(bool picker) const {
  using ui::ListCommand;
  // A command list of the descriptor's own counts for the list window only; the picker is always
  // built from the standard order, with Pick after Delete.
  if (!picker && !commands.isEmpty()) return commands;
  QList<ListCommand> list{ListCommand::All, ListCommand::Add, ListCommand::Edit, ListCommand::Delete};
  if (picker) list << ListCommand::Pick;
  list << ListCommand::Find << ListCommand::View;
  if (!picker && columnsButton) list << ListCommand::Columns;
  if (!picker || pickerHelp) list << ListCommand::Help;
  return list << ListCommand::Quit;
}

QList<ui::CommandRight> DictionaryDescriptor::rightsTable() const {
  using ui::ListCommand;
  if (!rights.isEmpty()) return rights;
  return {{right(1), {ListCommand::Add}},
          {right(2), {ListCommand::Edit}},
          {right(3), {ListCommand::Delete}},
          {right(4), {ListCommand::All, ListCommand::Find, ListCommand::View}},
          {right(5), {ListCommand::Columns}}};
}

FilterDescription DictionaryDescriptor::filterDescription() const {
  if (!filter.isEmpty()) return filter;
  return {.sections = {{.items = {{FilterKind::Contains, nameLabel + QLatin1Char('%'), nameColumn}}}}};
}

FilterTarget DictionaryDescriptor::filterTarget() const { return {filterForm(), filterCaption(), table, orderByText()}; }

QString DictionaryDescriptor::entryCaption(const QString& mode) const {
  const QString noun = entryNoun.isEmpty() ? caption : entryNoun;
  if (mode == kAddMode) return QStringLiteral("添加") + noun;
  if (mode == kUpdateMode) return QStringLiteral("修改") + noun;
  // Any mode other than add and update is captioned as viewing.
  return QStringLiteral("查看") + noun;
}

// Only the table name is checked here. The condition and the order text go in as they are, so they
// must already be valid SQL; values belong in placeholders.
QString DictionaryDescriptor::selectSql(const QString& condition) const {
  data::requireSqlIdentifier(table);
  QString sql = QStringLiteral("select * from ") + table;
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  return sql + QStringLiteral(" order by ") + orderByText();
}

QString DictionaryDescriptor::listSql(bool limited) const {
  QString sql = selectSql({});
  // The limit has to follow the order by, as in "select * from sp_zffsb order by zffs limit 100",
  // so that the first rows in order are kept. A listLimit of 0 adds none.
  if (limited && listLimit > 0) sql += QStringLiteral(" limit ") + QString::number(listLimit);
  return sql;
}

}  // namespace sd::dictionary
