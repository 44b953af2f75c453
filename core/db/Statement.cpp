/*
 * Counts the runs of one SQL text and picks how each goes to the server: directly the first time
 * or without values, through the prepared form afterwards.
 */
#include "core/db/Statement.h"

namespace sd::db {

Statement::Statement(const Connection& conn, const QString& sql) : conn_(conn), sql_(sql) {
  if (!conn.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"), kNoConnectionState);
}

Statement::~Statement() { dropPrepared(conn_, form_); }

PgResult Statement::run(const Params& params) {
  // A statement run once costs no more than any other.
  if (++runs_ == 1 || params.isEmpty()) return execute(conn_, sql_, params);
  return executePrepared(conn_, sql_, params, form_);
}

std::optional<Row> Statement::queryOne(const Params& params) {
  const PgResult result = run(params);
  // Rows after the first are dropped without complaint.
  if (result.rowCount() == 0) return std::nullopt;
  return result.record(0);
}

int Statement::exec(const Params& params) { return run(params).affectedRows(); }

}  // namespace sd::db
