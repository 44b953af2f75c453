#include "core/db/PgExecute.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <set>
#include <optional>
#include <utility>
#include <vector>

#include <libpq-fe.h>

#include "core/db/Log.h"
#include "core/db/SqlPlaceholders.h"

namespace sd::db {
namespace {

// The sessions whose running statement the program asked to stop.
std::mutex& cancelsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<const pg_conn*>& cancelsAsked() {
  static std::set<const pg_conn*> asked;
  return asked;
}
bool cancelAsked(const pg_conn* pg) {
  const std::lock_guard<std::mutex> lock(cancelsMutex());
  return cancelsAsked().contains(pg);
}

constexpr Oid kUnknown = 0;

// The values of one call in the form libpq takes them; the bytes live as
// long as this object.
struct EncodedParams {
  std::vector<QByteArray> bytes;
  std::vector<Oid> types;
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;

  explicit EncodedParams(const Params& params) {
    const size_t n = size_t(params.size());
    bytes.resize(n);
    types.assign(n, kUnknown);
    values.assign(n, nullptr);
    lengths.assign(n, 0);
    formats.assign(n, 0);
    for (size_t i = 0; i < n; ++i) encode(i, params.at(qsizetype(i)));
  }

  void encode(size_t i, const QVariant& v) {
    const std::optional<ValueText> text = valueText(v);
    if (!text) return;  // NULL, typed by its place like a NULL literal
    bytes[i] = text->bytes;
    types[i] = text->type;
    formats[i] = text->binary ? 1 : 0;
    values[i] = bytes[i].constData();
    lengths[i] = int(bytes[i].size());
  }
};

[[noreturn]] void fail(pg_conn* pg, PGresult* result, const QString& sql) {
  QString text = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(pg)).trimmed();
  const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  QString state = code ? QString::fromLatin1(code) : QString();
  PQclear(result);
  // A session the server ended or a network that went away leaves no code
  // of the server's, only libpq's text: the connection is what failed.
  if (state.isEmpty() && PQstatus(pg) == CONNECTION_BAD) state = kBrokenConnectionState;
  if (text.isEmpty()) text = QStringLiteral("数据库连接中断");
  if (state == QStringLiteral("57014") && cancelAsked(pg)) {
    qCDebug(lcStockdesk).noquote() << "statement stopped as asked:" << sql.simplified();
  } else {
    qCWarning(lcStockdesk).noquote() << "statement failed:" << sql.simplified() << "--" << text << "(" << state
                                     << ")";
  }
  throw DbError(text, state);
}

// The result of a call that succeeded; a failed one is thrown.
PgResult checked(pg_conn* pg, PGresult* result, const QString& sql) {
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(pg, result, sql);
  return PgResult(result);
}

// The libpq connection to run `sql` on; a closed one is logged and thrown.
pg_conn* openFor(const Connection& conn, const QString& sql) {
  if (!conn.isOpen()) {
    qCWarning(lcStockdesk).noquote() << "statement on a closed connection:" << sql.simplified();
    throw DbError(QStringLiteral("数据库连接未打开"), kNoConnectionState);
  }
  return pgConnection(conn);
}

// The statement's text with $1, $2, … for its placeholders; thrown when
// they are not as many as the values.
QByteArray numbered(const QString& sql, const Params& params) {
  NumberedStatement statement = numberPlaceholders(sql);
  if (statement.placeholders != params.size()) {
    qCWarning(lcStockdesk).noquote() << "statement with" << statement.placeholders << "placeholders given"
                                     << params.size() << "values:" << sql.simplified();
    throw DbError(QStringLiteral("语句的参数个数不符"));
  }
  return std::move(statement.text);
}

// Reads and drops what is left of the call under way, so that the
// connection can take the next one.
void drain(pg_conn* pg) {
  while (PGresult* rest = PQgetResult(pg)) PQclear(rest);
}

}  // namespace

std::optional<ValueText> valueText(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  ValueText t;
  switch (v.typeId()) {
    case QMetaType::Bool:
      t.type = pg_type::kBool;
      t.bytes = v.toBool() ? "true" : "false";
      break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
      t.type = pg_type::kInt4;
      t.bytes = QByteArray::number(v.toInt());
      break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      const qlonglong n = v.toLongLong();
      const bool small = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
      t.type = small ? pg_type::kInt4 : pg_type::kInt8;
      t.bytes = v.typeId() == QMetaType::ULongLong ? QByteArray::number(v.toULongLong()) : QByteArray::number(n);
      break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
      t.type = pg_type::kNumeric;
      t.bytes = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
      break;
    case QMetaType::QDate: t.bytes = v.toDate().toString(Qt::ISODate).toLatin1(); break;
    case QMetaType::QTime: t.bytes = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1(); break;
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return std::nullopt;
      const QDateTime local = dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
      t.bytes = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
      break;
    }
    case QMetaType::QByteArray:
      t.bytes = v.toByteArray();
      t.binary = true;  // as bytes: a bytea receives them unchanged
      break;
    default: t.bytes = v.toString().toUtf8();
  }
  return t;
}

pg_conn* pgConnection(const Connection& conn) {
  const QSqlDatabase db = conn.database();
  if (!db.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"), kNoConnectionState);
  const QVariant handle = db.driver()->handle();
  auto* pg = handle.isValid() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
  if (!pg) throw DbError(QStringLiteral("数据库连接未打开"), kNoConnectionState);
  return pg;
}

PgResult execute(const Connection& conn, const QString& sql, const Params& params) {
  pg_conn* pg = openFor(conn, sql);
  if (params.isEmpty()) {
    // Without values the statement goes as it is, which also lets a text of
    // several statements through.
    return checked(pg, PQexec(pg, sql.toUtf8().constData()), sql);
  }
  const QByteArray text = numbered(sql, params);
  const EncodedParams encoded(params);
  return checked(pg,
                 PQexecParams(pg, text.constData(), int(params.size()), encoded.types.data(),
                              encoded.values.data(), encoded.lengths.data(), encoded.formats.data(), 0),
                 sql);
}

PgResult executePrepared(const Connection& conn, const QString& sql, const Params& params, PreparedForm& form) {
  pg_conn* pg = openFor(conn, sql);
  const EncodedParams encoded(params);
  const int backendPid = PQbackendPID(pg);
  if (form.name.isEmpty() || form.pg != pg || form.backendPid != backendPid || form.types != encoded.types) {
    dropPrepared(conn, form);
    static std::atomic<quint64> made{0};
    const QByteArray name = "sd_statement_" + QByteArray::number(++made);
    const QByteArray text = numbered(sql, params);
    checked(pg, PQprepare(pg, name.constData(), text.constData(), int(params.size()), encoded.types.data()), sql);
    form = PreparedForm{name, encoded.types, pg, backendPid};
  }
  return checked(pg,
                 PQexecPrepared(pg, form.name.constData(), int(params.size()), encoded.values.data(),
                                encoded.lengths.data(), encoded.formats.data(), 0),
                 sql);
}

namespace {

// The kept form of `sql` for values `params` in the session of `pg`, made
// when there is none (executeKept).
const PreparedForm& keptForm(const Connection& conn, pg_conn* pg, const QString& sql, const Params& params) {
  // A connection serves only the thread that opened it; so do its forms.
  thread_local QHash<QString, PreparedForm> kept;
  PreparedForm& form = kept[conn.name() + QChar(u'\x1f') + sql];
  const int backendPid = PQbackendPID(pg);
  if (form.name.isEmpty() || form.pg != pg || form.backendPid != backendPid) {
    dropPrepared(conn, form);
    static std::atomic<quint64> made{0};
    const QByteArray name = "sd_kept_" + QByteArray::number(++made);
    const QByteArray text = numbered(sql, params);
    // No types given: each value's place in the statement types it.
    checked(pg, PQprepare(pg, name.constData(), text.constData(), int(params.size()), nullptr), sql);
    form = PreparedForm{name, std::vector<unsigned>(size_t(params.size()), kUnknown), pg, backendPid};
  } else if (form.types.size() != size_t(params.size())) {
    numbered(sql, params);  // says and throws that the values are not as many as the placeholders
  }
  return form;
}

}  // namespace

PgResult executeKept(const Connection& conn, const QString& sql, const Params& params) {
  pg_conn* pg = openFor(conn, sql);
  const PreparedForm& form = keptForm(conn, pg, sql, params);
  const EncodedParams encoded(params);
  return checked(pg,
                 PQexecPrepared(pg, form.name.constData(), int(params.size()), encoded.values.data(),
                                encoded.lengths.data(), encoded.formats.data(), 0),
                 sql);
}

// A statement of a batch answered row by row: libpq leaves single-row mode
// on after a read in that mode (executeRows) and applies it to the next
// pipeline's first statement. Its rows, read up to the statement's end,
// gathered into one result; an error met on the way is the answer instead.
PGresult* gatheredRows(pg_conn* pg, PGresult* first) {
  PGresult* all = PQcopyResult(first, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES);
  PQclear(first);
  while (PGresult* next = PQgetResult(pg)) {
    const ExecStatusType status = PQresultStatus(next);
    if (status == PGRES_SINGLE_TUPLE) {
      const int row = PQntuples(all);
      for (int column = 0; column < PQnfields(next); ++column) {
        const bool null = PQgetisnull(next, 0, column);
        PQsetvalue(all, row, column, null ? nullptr : PQgetvalue(next, 0, column),
                   null ? -1 : PQgetlength(next, 0, column));
      }
      PQclear(next);
      continue;
    }
    if (status == PGRES_TUPLES_OK) {
      PQclear(next);
      return all;
    }
    PQclear(all);
    return next;
  }
  return all;
}

std::vector<PgResult> executeKeptTogether(const Connection& conn, const std::vector<KeptStatement>& statements) {
  std::vector<PgResult> results;
  if (statements.empty()) return results;
  pg_conn* pg = openFor(conn, statements.front().sql);
  std::vector<QByteArray> names;
  for (const KeptStatement& s : statements) names.push_back(keptForm(conn, pg, s.sql, s.params).name);
  if (!PQenterPipelineMode(pg)) fail(pg, nullptr, statements.front().sql);
  bool syncSent = false;
  bool syncRead = false;
  try {
    for (size_t i = 0; i < statements.size(); ++i) {
      const EncodedParams encoded(statements[i].params);
      if (!PQsendQueryPrepared(pg, names[i].constData(), int(statements[i].params.size()), encoded.values.data(),
                               encoded.lengths.data(), encoded.formats.data(), 0)) {
        fail(pg, nullptr, statements[i].sql);
      }
    }
    if (!PQpipelineSync(pg)) fail(pg, nullptr, statements.front().sql);
    syncSent = true;
    std::exception_ptr failure;
    for (size_t i = 0; i < statements.size(); ++i) {
      PGresult* result = PQgetResult(pg);
      if (!result) fail(pg, nullptr, statements[i].sql);  // the connection went away
      if (failure || PQresultStatus(result) == PGRES_PIPELINE_ABORTED) {
        PQclear(result);
      } else if (PQresultStatus(result) == PGRES_SINGLE_TUPLE &&
                 PQresultStatus(result = gatheredRows(pg, result)) == PGRES_SINGLE_TUPLE) {
        results.emplace_back(result);
      } else {
        try {
          results.push_back(checked(pg, result, statements[i].sql));
        } catch (...) {
          failure = std::current_exception();
        }
      }
      // The end of this statement's answer.
      while (PGresult* rest = PQgetResult(pg)) PQclear(rest);
    }
    PGresult* sync = PQgetResult(pg);
    syncRead = sync != nullptr;
    const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!synced || !PQexitPipelineMode(pg)) fail(pg, nullptr, statements.back().sql);
    if (failure) std::rethrow_exception(failure);
  } catch (...) {
    // The connection leaves the pipeline with nothing left to read, ready
    // for the next statement (one gone away is told as such by it).
    if (PQpipelineStatus(pg) != PQ_PIPELINE_OFF && PQstatus(pg) == CONNECTION_OK) {
      if (!syncSent) syncSent = PQpipelineSync(pg) == 1;
      while (syncSent && !syncRead && PQstatus(pg) == CONNECTION_OK) {
        PGresult* r = PQgetResult(pg);
        if (!r) continue;  // between one statement's answer and the next
        syncRead = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
      }
      PQexitPipelineMode(pg);
    }
    throw;
  }
  return results;
}

void dropPrepared(const Connection& conn, PreparedForm& form) noexcept {
  if (form.name.isEmpty()) return;
  const PreparedForm dropped = std::exchange(form, PreparedForm{});
  try {
    if (!conn.isOpen()) return;
    pg_conn* pg = pgConnection(conn);
    const PGTransactionStatusType state = PQtransactionStatus(pg);
    if (pg != dropped.pg || PQbackendPID(pg) != dropped.backendPid ||
        (state != PQTRANS_IDLE && state != PQTRANS_INTRANS)) {
      return;
    }
    PQclear(PQexec(pg, ("deallocate " + dropped.name).constData()));
  } catch (...) {
    // The connection is gone, and the form with it.
  }
}

void executeRows(const Connection& conn, const QString& sql, const Params& params,
                 const std::function<void(const PgRows& rows)>& take, bool kept) {
  pg_conn* pg = openFor(conn, sql);
  int sent = 0;
  if (kept) {
    const PreparedForm& form = keptForm(conn, pg, sql, params);
    const EncodedParams encoded(params);
    sent = PQsendQueryPrepared(pg, form.name.constData(), int(params.size()), encoded.values.data(),
                               encoded.lengths.data(), encoded.formats.data(), 0);
  } else if (params.isEmpty()) {
    sent = PQsendQuery(pg, sql.toUtf8().constData());
  } else {
    const QByteArray text = numbered(sql, params);
    const EncodedParams encoded(params);
    sent = PQsendQueryParams(pg, text.constData(), int(params.size()), encoded.types.data(), encoded.values.data(),
                             encoded.lengths.data(), encoded.formats.data(), 0);
  }
  if (!sent) fail(pg, nullptr, sql);
  PQsetSingleRowMode(pg);  // when refused, the rows come in one result: a batch of their own

  PgRows batch;
  bool handed = false;
  const auto hand = [&] {
    take(batch);
    batch.clear();
    handed = true;
  };
  try {
    while (PGresult* raw = PQgetResult(pg)) {
      const ExecStatusType status = PQresultStatus(raw);
      if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        drain(pg);
        fail(pg, raw, sql);
      }
      PgResult result(raw);
      if (status == PGRES_SINGLE_TUPLE) {
        if (batch.rowCount() == 0) batch.clear();  // an earlier statement's fields
        batch.add(std::move(result));
        if (batch.rowCount() == kBatchRows) hand();
      } else if (result.rowCount() > 0) {
        // Single-row mode was refused: all the rows in one result.
        if (!batch.isEmpty()) hand();
        batch.add(std::move(result));
        hand();
      } else if (!handed && batch.rowCount() == 0) {
        // A statement without rows (so far): its result names the fields.
        batch.clear();
        batch.add(std::move(result));
      }
    }
    if (!batch.isEmpty()) hand();
  } catch (...) {
    drain(pg);
    throw;
  }
}

StatementCancel::StatementCancel(const Connection& conn) : pg_(pgConnection(conn)), cancel_(PQgetCancel(pg_)) {}

StatementCancel::~StatementCancel() {
  {
    const std::lock_guard<std::mutex> lock(cancelsMutex());
    cancelsAsked().erase(pg_);
  }
  if (cancel_) PQfreeCancel(cancel_);
}

void StatementCancel::cancel() {
  if (!cancel_) return;
  {
    const std::lock_guard<std::mutex> lock(cancelsMutex());
    cancelsAsked().insert(pg_);
  }
  char error[256];
  PQcancel(cancel_, error, sizeof error);
}

}  // namespace sd::db
