#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::schema {

// The layout of the account-set template: its tables, columns, functions and
// checks. Every change of the template raises the number (a test keeps the
// script's fingerprint of each number), and every account set records the
// number of the template it was made from in sp_template_layout, beside the
// version row. The program works only in account sets of its own layout.
inline constexpr int kTemplateLayout = 25;

// The template's part that makes the table of the layout number and its row.
QString templateLayoutSql();

// The tables whose rows are the program's own, written by the template and
// never by the program at work: the version and layout rows, the catalogues
// of document kinds, offsets, rights and data clearing, and the text
// lengths (which the program's own goods columns add to). A restore keeps
// the template's rows of these and never takes a backup's.
QStringList templateCatalogueTables();

// The layout number an account set records; nothing when its table is
// missing, does not read, or holds no row or more than one.
std::optional<int> storedLayout(const db::Connection& conn);

// A column of a table as the template makes it, its type as the server
// names it without length or precision: "kcsl", "double precision".
struct TemplateColumn {
  QString name;
  QString type;
  bool operator==(const TemplateColumn&) const = default;
};

// Every table of the template with its columns in their order, by name, as
// an account set of this layout holds them (the list kept with the program,
// template_tables.tsv). Throws std::runtime_error when it is not there.
const QMap<QString, QList<TemplateColumn>>& templateTables();

// The same list as the lines of template_tables.tsv: "table<TAB>column<TAB>type".
QString templateTablesText(const QMap<QString, QList<TemplateColumn>>& tables);
QMap<QString, QList<TemplateColumn>> parseTemplateTables(const QString& text);

// The tables of the schema public of `conn` with their columns, in the same
// form; tables of extensions left out. Throws DbError.
QMap<QString, QList<TemplateColumn>> storedTables(const db::Connection& conn);

}  // namespace sd::schema
