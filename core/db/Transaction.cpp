#include "core/db/Transaction.h"

#include <libpq-fe.h>

#include "core/db/Log.h"
#include "core/db/PgExecute.h"
#include "core/db/PgResult.h"

namespace sd::db {
namespace {

// Whether the session under `conn` has broken (the server ended it, the
// network went away).
bool connectionBroken(const Connection& conn) {
  try {
    return PQstatus(pgConnection(conn)) == CONNECTION_BAD;
  } catch (const DbError&) {
    return true;
  }
}

// A begin or commit the driver refused, with the code of a broken connection
// where the server gave none.
DbError driverFailure(const QString& what, const Connection& conn, const QSqlError& error) {
  QString state = error.nativeErrorCode();
  if (state.isEmpty() && connectionBroken(conn)) state = kBrokenConnectionState;
  return DbError(what + QStringLiteral(": ") + errorText(error), state);
}

}  // namespace

Transaction::Transaction(const Connection& connection) : connection_(connection) {
  QSqlDatabase db = connection_.database();
  if (!db.isOpen()) {
    qCWarning(lcStockdesk) << "transaction on a closed connection";
    throw DbError(QStringLiteral("数据库连接未打开"), kNoConnectionState);
  }
  if (!db.transaction()) {
    qCWarning(lcStockdesk).noquote() << "begin failed:" << errorText(db.lastError());
    throw driverFailure(QStringLiteral("开始事务失败"), connection_, db.lastError());
  }
  active_ = true;
}

Transaction::~Transaction() {
  if (active_) rollback();
}

void Transaction::commit() {
  if (!active_) throw DbError(QStringLiteral("事务已结束"));
  QSqlDatabase db = connection_.database();
  active_ = false;
  if (!db.commit()) {
    const QSqlError error = db.lastError();
    qCWarning(lcStockdesk).noquote() << "commit failed:" << errorText(error);
    db.rollback();
    throw driverFailure(QStringLiteral("提交事务失败"), connection_, error);
  }
}

PgResult Transaction::commitWith(const KeptStatement& last) {
  if (!active_) throw DbError(QStringLiteral("事务已结束"));
  try {
    std::vector<PgResult> answers = executeKeptTogether(connection_, {last, {QStringLiteral("COMMIT"), {}}});
    active_ = false;
    return std::move(answers.front());
  } catch (const std::exception&) {
    // Still inside the transaction block (in error) only when `last`
    // failed and the COMMIT was passed over; a failed COMMIT has ended it.
    bool open = false;
    try {
      open = PQtransactionStatus(pgConnection(connection_)) == PQTRANS_INERROR;
    } catch (const DbError&) {
    }
    if (!open) active_ = false;
    throw;
  }
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  connection_.database().rollback();
}

}  // namespace sd::db
