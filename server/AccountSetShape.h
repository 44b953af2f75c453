#pragma once

#include <QString>

namespace sd::db {
class Connection;
}

namespace sd::server {

// Why the database `restored` (a backup loaded into a database of its own)
// is no whole account set of this program, version and template layout, in
// words for the administrator; empty when it is one. Its version row must be
// this program's and version's, alone in its table, its layout row this
// program's layout, and every table of the template (schema::templateTables)
// must be there with every column the template gives it, of the template's
// type (a length or precision aside). Further columns, such as the
// user-defined goods columns, and further tables do not matter. Reads only
// the system catalogues and the two rows, whose tables are checked first.
// Throws DbError.
QString accountSetShapeProblem(const db::Connection& restored);

}  // namespace sd::server
