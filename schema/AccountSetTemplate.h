#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::schema {

// The account-set template: the SQL files of the schema in the order of their
// names, joined into one plain SQL script. An account set is made by creating
// an empty database and running that script in it.

// The names of the template's files, in the order they run.
QStringList templateFiles();
// The extensions every account set uses (case-insensitive text for codes and
// names, trigram indexes for searching by part of a name). The script
// creates them first; a new account set gets them from the administrator
// before its script or a restore runs in it.
QStringList templateExtensions();
// The whole script.
QString templateScript();

// The template file name in the data folder ("stockdesk.sys").
QString templateFileName();
// Writes the script into the data folder as the template file, unless it
// already holds exactly that; returns the file's path. Throws
// std::runtime_error when the file cannot be written.
QString installTemplateFile(const QString& dataFolder);
// Reads a template file; throws std::runtime_error when it cannot be read.
QString readTemplateFile(const QString& path);

// A database name as an SQL identifier, quoted. Throws DbError for a name
// that cannot be a database name (empty, too long, a NUL character).
QString quoteIdentifier(const QString& name);

// Creates the database `name` on the server `master` is connected to (UTF8,
// Chinese ICU ordering, the template's extensions) and runs `script` in it.
// The database belongs to the login of `master`. With an `owner`, that role
// owns every object the script makes, may make more in the schema public,
// and only it, its members and superusers may connect; it never owns the
// database, so it cannot drop, rename or close it. When any step fails the
// new database is dropped again and DbError is thrown; an existing database
// of that name is refused and left alone.
void createAccountSetDatabase(const db::Connection& master, const QString& name, const QString& script,
                              const QString& owner = QString());
// The same database without the script, for a restore to fill. Throws DbError.
void createEmptyAccountSetDatabase(const db::Connection& master, const QString& name, const QString& owner = QString());

// Drops a database, ending the connections to it first.
void dropDatabase(const db::Connection& master, const QString& name);

bool databaseExists(const db::Connection& master, const QString& name);

}  // namespace sd::schema
