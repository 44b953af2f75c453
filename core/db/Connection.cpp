#include "core/db/Connection.h"

#include <QSqlError>
#include <libpq-fe.h>
#include <poll.h>

#include "core/db/Log.h"
#include "core/db/PgExecute.h"

namespace sd::db {

// How long a session waits for a lock another session holds, and how soon
// the server lets go of a client that went quiet in a transaction or whose
// machine or network is gone. A client stopped in the middle of a save
// would otherwise hold its locks until the network gave up (hours) and stop
// every other save at those rows; with these, a waiting save ends with
// "busy, try again" (SQLSTATE 55P03) after the lock wait, and the server
// ends the stopped client's session, and with it its locks, within a minute.
// A transaction never waits for the operator, so no sound session is idle
// in one for long. The client's own keep-alives notice a server that is gone.
// The server compiles no statement of the session to machine code: the
// program's statements are short, or lists read page by page whose pages
// the server would compile anew each time, at more than the compiled code
// saves (a later page of a month's detail, 80 000 rows: 0.4 s without,
// 1.1-1.5 s with).
QString sessionOptions(const QString& searchPath) {
  // The path is one of the program's own constants; the options take it
  // without its spaces, which would part it.
  const QString path =
      searchPath.isEmpty() ? QString() : QStringLiteral(" -c search_path=") + QString(searchPath).remove(QLatin1Char(' '));
  return QStringLiteral(
      "connect_timeout=10;application_name=stockdesk;"
      "keepalives=1;keepalives_idle=20;keepalives_interval=10;keepalives_count=3;"
      "options='-c lock_timeout=%1s -c idle_in_transaction_session_timeout=%2s "
      "-c tcp_keepalives_idle=20 -c tcp_keepalives_interval=10 -c tcp_keepalives_count=3 -c jit=off%3'")
      .arg(kLockWaitSeconds)
      .arg(kIdleInTransactionSeconds)
      .arg(path);
}

Connection::Connection(const QString& name) : name_(name) {
  // The parameters are kept with the registered connection itself.
  const QSqlDatabase db = QSqlDatabase::database(name, false);
  params_.host = db.hostName();
  params_.port = db.port();
  params_.user = db.userName();
  params_.password = db.password();
  params_.database = db.databaseName();
  params_.searchPath = db.connectOptions().contains(QStringLiteral("search_path=")) ? kCatalogueOnlyPath : QString();
}

Connection Connection::open(const QString& name, const ConnectionParams& params) {
  remove(name);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
  db.setHostName(params.host);
  db.setPort(params.port);
  db.setUserName(params.user);
  db.setPassword(params.password);
  db.setDatabaseName(params.database);
  db.setConnectOptions(sessionOptions(params.searchPath));
  if (!db.open()) {
    const QSqlError error = db.lastError();
    // Where it tried to connect, never with what password.
    qCWarning(lcStockdesk).noquote() << "connection failed:" << params.user << "@" << params.host << ":"
                                     << params.port << "/" << params.database << "--" << errorText(error);
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DbError(QString(), error);
  }
  Connection c;
  c.name_ = name;
  c.params_ = params;
  return c;
}

void Connection::remove(const QString& name) {
  if (!QSqlDatabase::contains(name)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

bool Connection::isOpen() const {
  return !name_.isEmpty() && QSqlDatabase::contains(name_) && database().isOpen();
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

Rows Connection::query(const QString& sql, const Params& params) const {
  const PgResult result = execute(*this, sql, params);
  Rows rows;
  rows.reserve(result.rowCount());
  for (int r = 0; r < result.rowCount(); ++r) rows.append(result.record(r));
  return rows;
}

std::optional<Row> Connection::queryOne(const QString& sql, const Params& params) const {
  const PgResult result = execute(*this, sql, params);
  if (result.rowCount() == 0) return std::nullopt;
  return result.record(0);
}

QVariant Connection::scalar(const QString& sql, const Params& params) const {
  const PgResult result = execute(*this, sql, params);
  if (result.rowCount() == 0 || result.columnCount() == 0) return {};
  return result.value(0, 0);
}

int Connection::exec(const QString& sql, const Params& params) const {
  return execute(*this, sql, params).affectedRows();
}

void Connection::execScript(const QString& script) const {
  // The driver's query reads only the first result of a multi-statement
  // text, so an error in a later statement would pass unnoticed. The script
  // goes to libpq as one command instead, which stops at and reports the
  // first failing statement.
  PGconn* pg = pgConnection(*this);
  PGresult* result = PQexec(pg, script.toUtf8().constData());
  const ExecStatusType status = PQresultStatus(result);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ||
                  status == PGRES_EMPTY_QUERY;
  const QString message = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
  if (!ok) qCWarning(lcStockdesk).noquote() << "script failed:" << message;
  const QString state = ok ? QString() : QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
  PQclear(result);
  if (!ok) throw DbError(message.isEmpty() ? QStringLiteral("执行脚本失败") : message, state);
}

QDateTime Connection::serverTime() const {
  return scalar(QStringLiteral("select clock_timestamp()::timestamp(3)")).toDateTime();
}

bool serverAnswers(const ConnectionParams& params) {
  const QByteArray host = params.host.toUtf8();
  const QByteArray port = QByteArray::number(params.port);
  const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
  const char* values[] = {host.constData(), port.constData(), "postgres", "5", nullptr};
  const PGPing ping = PQpingParams(keys, values, 0);
  return ping == PQPING_OK || ping == PQPING_REJECT;
}

bool Connection::quietlyOpen() const {
  if (!isOpen()) return false;
  try {
    PGconn* pg = pgConnection(*this);
    if (PQstatus(pg) != CONNECTION_OK || PQtransactionStatus(pg) != PQTRANS_IDLE) return false;
    pollfd socket{PQsocket(pg), POLLIN, 0};
    if (socket.fd < 0) return false;
    // Anything to read (the server's last word, or the end of the stream),
    // a hang-up or an error: not quiet.
    return ::poll(&socket, 1, 0) == 0;
  } catch (const DbError&) {
    return false;
  }
}

bool Connection::probe() const {
  try {
    return scalar(QStringLiteral("select 1 as a")).toInt() == 1;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace sd::db
