#pragma once

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

#include "core/db/Connection.h"
#include "core/db/PgResult.h"
#include "core/db/PgRows.h"

struct pg_conn;
struct pg_cancel;

namespace sd::db {

// The libpq connection under a registered connection; throws DbError when
// it is not open.
pg_conn* pgConnection(const Connection& conn);

// A value as execute() sends it: its text (its bytes when `binary`) and the
// type a literal of it would have (0: the type its place gives it); nothing
// for NULL and for a date and time that is not valid.
struct ValueText {
  QByteArray bytes;
  unsigned type = 0;
  bool binary = false;
};
std::optional<ValueText> valueText(const QVariant& v);

// Runs `sql` with its "?" placeholders bound to `params` in one call to the
// server: the values travel as parameters, never inside the statement's text.
// Their types are those a literal of the value would have (integers int4 or
// int8, other numbers numeric, booleans bool); texts, dates, times and NULL
// take the type their place in the statement gives them. A local date and
// time is sent as its wall-clock time. Failures are logged with the
// statement's text and thrown as DbError with the server's SQLSTATE.
PgResult execute(const Connection& conn, const QString& sql, const Params& params);

// A statement's form parsed and planned once by the server, for one list of
// value types, in one session (see executePrepared).
struct PreparedForm {
  QByteArray name;              // empty while there is none
  std::vector<unsigned> types;  // the types of the values it was made for
  pg_conn* pg = nullptr;        // the session it lives in: its connection
  int backendPid = 0;           // and the server process behind it
};

// Runs `sql` with `params` as execute() does, through a form of it the
// server parsed and planned before, so that running it again costs the
// server only the run. `form` is made, or made again under a new name, when
// there is none for values of these types in this session.
PgResult executePrepared(const Connection& conn, const QString& sql, const Params& params, PreparedForm& form);

// Runs `sql` with `params` through a form of it the server parsed and
// planned once for this connection's session: made on the first run, made
// again once the connection was opened anew (another session), and kept
// for every later run, for the statements an operation sends every time it
// runs (an audit's voucher). Every value takes the type its place in the
// statement gives it, so that the one form serves values of any type and
// NULL alike. The forms are kept per thread, by connection and statement.
PgResult executeKept(const Connection& conn, const QString& sql, const Params& params);

// One statement of a batch (executeKeptTogether).
struct KeptStatement {
  QString sql;
  Params params;
};

// Runs `statements` in their order, each through its kept form as
// executeKept does, all sent in one call to the server and answered
// together (libpq's pipeline): a run of statements that depend on each
// other, inside the caller's transaction, at the cost of one. The first
// that fails ends the batch (those after it are not run) and is thrown as
// execute() throws it; the results of the others, in order. Outside a
// transaction the batch is one transaction of its own.
std::vector<PgResult> executeKeptTogether(const Connection& conn, const std::vector<KeptStatement>& statements);

// Drops the form from the server. Nothing is sent where that could do harm,
// when the form's session is gone or its transaction failed: the server
// then keeps the form until the session ends.
void dropPrepared(const Connection& conn, PreparedForm& form) noexcept;

// What lets another thread stop the statement a connection runs (libpq's
// cancel request), made on the connection's own thread before the statement
// starts. A statement stopped so failed because the program asked: it is
// thrown as any failure (SQLSTATE 57014) but not logged as one. Live no
// longer than the connection.
class StatementCancel {
 public:
  explicit StatementCancel(const Connection& conn);
  ~StatementCancel();
  StatementCancel(const StatementCancel&) = delete;
  StatementCancel& operator=(const StatementCancel&) = delete;

  // Asks the server to stop the statement running now, if any; from any
  // thread.
  void cancel();

 private:
  pg_conn* pg_ = nullptr;
  pg_cancel* cancel_ = nullptr;
};

// Rows handed to executeRows' reader at a time, at most.
inline constexpr int kBatchRows = 256;

// Runs a statement that gives rows like execute(), but hands the rows to
// `take` in batches as they arrive (libpq's single-row mode) instead of
// gathering them all first: they are worked on while the server still
// sends the rest, and nothing holds every row's text at once. A statement
// without rows gives one empty batch, which names the fields. When the
// statement fails part way, or `take` throws, the rest is read and dropped
// (the connection is ready for the next statement) and the error thrown;
// the batches handed until then are to be dropped by the caller. With
// `kept`, through a form the server keeps for the session, as executeKept:
// for a statement read again and again with other values whose plan does
// not hang on them.
void executeRows(const Connection& conn, const QString& sql, const Params& params,
                 const std::function<void(const PgRows& rows)>& take, bool kept = false);

}  // namespace sd::db
