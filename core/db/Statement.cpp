#include "core/db/Statement.h"

#include "core/db/PgExecute.h"

namespace sd::db {

Statement::Statement(const Connection& conn, const QString& sql) : conn_(conn), sql_(sql) {
  if (!conn.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
}

std::optional<Row> Statement::queryOne(const Params& params) {
  const PgResult result = execute(conn_, sql_, params);
  if (result.rowCount() == 0) return std::nullopt;
  return result.record(0);
}

int Statement::exec(const Params& params) { return execute(conn_, sql_, params).affectedRows(); }

}  // namespace sd::db
