#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/Connection.h"
#include "schema/AccountSetObjects.h"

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
// The database belongs to the login of `master`. While it is being made only
// the administrator's own sessions are in it: it is created closed to every
// connection, PUBLIC loses CONNECT and TEMPORARY before the first one is
// allowed, and any other session found in it is ended. It must hold nothing
// before its extensions are made, and exactly what the script made when it
// is opened. With an `owner`, that role owns every object the script
// makes, may make more in the schema public, and, once the database is
// complete, only it, its members and superusers may connect; it never owns
// the database, so it cannot drop, rename or close it. Without one, PUBLIC
// may connect once it is complete. When any step fails the new database is
// dropped again and DbError is thrown; an existing database of that name is
// refused and left alone.
void createAccountSetDatabase(const db::Connection& master, const QString& name, const QString& script,
                              const QString& owner = QString());

// The first part of createAccountSetDatabase, for work that must be done
// before anybody else may connect (a restore loads its rows): the database
// made and its script run, still closed to everyone but superusers. Returns
// the objects it holds then. Throws DbError, the database dropped.
AccountSetObjects makeClosedAccountSetDatabase(const db::Connection& master, const QString& name,
                                               const QString& script, const QString& owner);
// The last check of a database made by makeClosedAccountSetDatabase, before
// it is opened: nobody else is in it, and it holds exactly `made`. Throws
// DbError; the database is left as it is.
void checkClosedAccountSetDatabase(const db::Connection& master, const QString& name, const AccountSetObjects& made);
// The database without the script, closed as above, with the extensions and
// the owner's rights on the schema public. Throws DbError.
void createEmptyAccountSetDatabase(const db::Connection& master, const QString& name, const QString& owner = QString());
// The last step of making a database: `owner` (PUBLIC when empty) may
// connect to it. Throws DbError.
void openAccountSetDatabase(const db::Connection& master, const QString& name, const QString& owner);

// Ends every session in the database `conn` is connected to but its own,
// waiting until they are gone; returns how many were ended. Throws DbError.
int endOtherSessions(const db::Connection& conn);

// The moments of making a database at which tests act as another session
// would: created and nothing made in it yet (Empty), about to take a
// restore's rows (Filling), and everything done before its objects are
// checked for the last time (Complete).
enum class MakingPoint { Empty, Filling, Complete };
using MakingProbe = std::function<void(const QString& database, MakingPoint point)>;
// Tests set a function that the making of a database calls at those moments;
// an empty one ends it.
void setMakingProbe(MakingProbe probe);
// Calls the probe, when one is set.
void probeMaking(const QString& database, MakingPoint point);

// Drops a database, ending the connections to it first.
void dropDatabase(const db::Connection& master, const QString& name);

bool databaseExists(const db::Connection& master, const QString& name);

}  // namespace sd::schema
