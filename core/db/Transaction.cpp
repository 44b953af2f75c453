#include "core/db/Transaction.h"

#include "core/db/Log.h"

namespace sd::db {

Transaction::Transaction(const Connection& connection) : connection_(connection) {
  QSqlDatabase db = connection_.database();
  if (!db.isOpen()) {
    qCWarning(lcStockdesk) << "transaction on a closed connection";
    throw DbError(QStringLiteral("数据库连接未打开"));
  }
  if (!db.transaction()) {
    qCWarning(lcStockdesk).noquote() << "begin failed:" << errorText(db.lastError());
    throw DbError(QStringLiteral("开始事务失败"), db.lastError());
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
    throw DbError(QStringLiteral("提交事务失败"), error);
  }
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  connection_.database().rollback();
}

}  // namespace sd::db
