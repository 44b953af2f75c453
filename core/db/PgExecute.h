#pragma once

#include <functional>

#include "core/db/Connection.h"
#include "core/db/PgResult.h"
#include "core/db/PgRows.h"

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

// Rows handed to executeRows' reader at a time, at most.
inline constexpr int kBatchRows = 256;

// Runs a statement that gives rows like execute(), but hands the rows to
// `take` in batches as they arrive (libpq's single-row mode) instead of
// gathering them all first: they are worked on while the server still
// sends the rest, and nothing holds every row's text at once. A statement
// without rows gives one empty batch, which names the fields. When the
// statement fails part way, or `take` throws, the rest is read and dropped
// (the connection is ready for the next statement) and the error thrown;
// the batches handed until then are to be dropped by the caller.
void executeRows(const Connection& conn, const QString& sql, const Params& params,
                 const std::function<void(const PgRows& rows)>& take);

}  // namespace sd::db
