#pragma once

#include <QList>
#include <QString>


namespace sd::db {
class Connection;
}

namespace sd::server {

// A column as the account-set template writes it in its CREATE TABLE
// statement: "kcsl", "double precision".
struct TemplateColumn {
  QString name;
  QString type;
};

// The columns `script` (the template) gives `table` in its CREATE TABLE
// statement, in their order; nothing when it makes no such table.
QList<TemplateColumn> templateColumns(const QString& script, const QString& table);

// Why the database `restored` (a backup loaded into a database of its own)
// is no account set of this program and version, in words for the
// administrator; empty when it is one. Its version row must be this
// program's and version's, alone in its table, and each core table (see
// accountSetCoreTables) must have every column the template gives it, of the
// template's type (a length or precision aside). Further columns, such as the
// user-defined goods columns, do not matter. Reads only the system catalogues
// and the version row, whose columns are checked first. Throws DbError.
QString accountSetShapeProblem(const db::Connection& restored);

}  // namespace sd::server
