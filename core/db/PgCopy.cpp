#include "core/db/PgCopy.h"

#include <libpq-fe.h>

#include "core/db/Log.h"
#include "core/db/PgExecute.h"

namespace sd::db {
namespace {

// The rows sent to the server at a time, about.
constexpr qsizetype kSendBytes = 256 * 1024;

// A value's text as COPY's text form takes it: backslash, tab, newline and
// carriage return escaped with a backslash.
void appendEscaped(QByteArray& out, const QByteArray& text) {
  for (const char c : text) {
    switch (c) {
      case '\\': out.append("\\\\", 2); break;
      case '\t': out.append("\\t", 2); break;
      case '\n': out.append("\\n", 2); break;
      case '\r': out.append("\\r", 2); break;
      default: out.append(c);
    }
  }
}

[[noreturn]] void failed(pg_conn* pg, PGresult* result, const QString& sql) {
  QString text = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(pg)).trimmed();
  const char* code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  QString state = code ? QString::fromLatin1(code) : QString();
  PQclear(result);
  if (state.isEmpty() && PQstatus(pg) == CONNECTION_BAD) state = kBrokenConnectionState;
  if (text.isEmpty()) text = QStringLiteral("数据库连接中断");
  qCWarning(lcStockdesk).noquote() << "copy failed:" << sql << "--" << text << "(" << state << ")";
  throw DbError(text, state);
}

// The result of the copy once its data has ended; throws a failed one after
// reading what is left, so that the connection takes the next statement.
qint64 copyResult(pg_conn* pg, const QString& sql) {
  PGresult* first = PQgetResult(pg);
  while (PGresult* rest = PQgetResult(pg)) PQclear(rest);
  if (!first || PQresultStatus(first) != PGRES_COMMAND_OK) failed(pg, first, sql);
  const qint64 rows = QByteArray(PQcmdTuples(first)).toLongLong();
  PQclear(first);
  return rows;
}

}  // namespace

CopyIn::CopyIn(const Connection& conn, const QString& table, const QStringList& columns)
    : pg_(pgConnection(conn)),
      sql_(QStringLiteral("copy ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") from stdin")),
      width_(columns.size()) {
  PGresult* started = PQexec(pg_, sql_.toUtf8().constData());
  if (!started || PQresultStatus(started) != PGRES_COPY_IN) {
    // A statement the server refused ends there; nothing else to read.
    failed(pg_, started, sql_);
  }
  PQclear(started);
  open_ = true;
  buffer_.reserve(kSendBytes + 4096);
}

CopyIn::~CopyIn() { abort(); }

void CopyIn::addRow(const Params& values) {
  if (!open_) throw DbError(QStringLiteral("数据复制已经结束"));
  if (values.size() != width_) {
    abort();
    throw DbError(QStringLiteral("复制的值的个数不符"));
  }
  for (qsizetype i = 0; i < width_; ++i) {
    if (i > 0) buffer_.append('\t');
    const std::optional<ValueText> text = valueText(values.at(i));
    if (!text) {
      buffer_.append("\\N", 2);
    } else if (text->binary) {
      buffer_.append("\\\\x", 3);  // a bytea's hex text, its backslash escaped
      buffer_.append(text->bytes.toHex());
    } else {
      appendEscaped(buffer_, text->bytes);
    }
  }
  buffer_.append('\n');
  ++rows_;
  if (buffer_.size() >= kSendBytes) send();
}

void CopyIn::addTextRow(QByteArrayView row) {
  if (!open_) throw DbError(QStringLiteral("数据复制已经结束"));
  if (row.size() < kSendBytes) {
    buffer_.append(row);
  } else {
    // A long row (a picture's bytes) goes out in pieces where it lies,
    // never copied whole: the server joins the pieces into the row.
    send();
    for (qsizetype at = 0; at < row.size(); at += kSendBytes) {
      put(row.sliced(at, std::min(kSendBytes, row.size() - at)));
    }
  }
  buffer_.append('\n');
  ++rows_;
  if (buffer_.size() >= kSendBytes) send();
}

void CopyIn::send() {
  if (buffer_.isEmpty()) return;
  put(buffer_);
  buffer_.clear();
}

void CopyIn::put(QByteArrayView data) {
  if (PQputCopyData(pg_, data.constData(), int(data.size())) != 1) {
    open_ = false;
    PQputCopyEnd(pg_, "send failed");
    const QString reason = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
    copyResult(pg_, sql_);  // throws the server's error when it has one
    throw DbError(reason, PQstatus(pg_) == CONNECTION_BAD ? kBrokenConnectionState : QString());
  }
}

qint64 CopyIn::finish() {
  if (!open_) throw DbError(QStringLiteral("数据复制已经结束"));
  try {
    send();
  } catch (...) {
    open_ = false;
    throw;
  }
  open_ = false;
  if (PQputCopyEnd(pg_, nullptr) != 1) failed(pg_, nullptr, sql_);
  const qint64 written = copyResult(pg_, sql_);
  if (written != rows_) throw DbError(QStringLiteral("复制的行数不符"));
  return written;
}

void CopyIn::abort() noexcept {
  if (!open_) return;
  open_ = false;
  PQputCopyEnd(pg_, "abandoned");
  while (PGresult* rest = PQgetResult(pg_)) PQclear(rest);
}

}  // namespace sd::db
