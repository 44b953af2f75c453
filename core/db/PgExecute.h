#pragma once

#include "core/db/Connection.h"
#include "core/db/PgResult.h"

struct pg_conn;

namespace sd::db {

// The libpq connection under a registered connection; throws DbError when
// it is not open.
pg_conn* pgConnection(const Connection& conn);

// Runs `sql` with its "?" placeholders bound to `params` in one call to the
// server: the values travel as parameters, never inside the statement's text.
// Their types are those a literal of the value would have (integers int4 or
// int8, other numbers numeric, booleans bool); texts, dates, times and NULL
// take the type their place in the statement gives them. A local date and
// time is sent as its wall-clock time. Failures are logged with the
// statement's text and thrown as DbError with the server's SQLSTATE.
PgResult execute(const Connection& conn, const QString& sql, const Params& params);

}  // namespace sd::db
