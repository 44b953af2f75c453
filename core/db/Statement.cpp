#include "core/db/Statement.h"

#include <QSqlError>

#include "core/db/Log.h"

namespace sd::db {

Statement::Statement(const Connection& conn, const QString& sql) : sql_(sql), query_(conn.database()) {
  if (!conn.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
  query_.setForwardOnly(true);
  if (!query_.prepare(sql)) throwStatementError(sql, query_.lastError());
}

void Statement::run(const Params& params) {
  for (int i = 0; i < params.size(); ++i) query_.bindValue(i, params.at(i));
  if (!query_.exec()) throwStatementError(sql_, query_.lastError());
}

std::optional<Row> Statement::queryOne(const Params& params) {
  run(params);
  if (query_.next()) return query_.record();
  if (query_.lastError().isValid()) throwStatementError(sql_, query_.lastError());
  return std::nullopt;
}

int Statement::exec(const Params& params) {
  run(params);
  return query_.numRowsAffected();
}

}  // namespace sd::db
