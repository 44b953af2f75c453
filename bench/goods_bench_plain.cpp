/*
 * Runs a benchmark statement by plain means, for comparison, and inspects its plan. plainFetch
 * goes through QSqlQuery, while libpqFetch and explainPlan rewrite the placeholders and share one
 * libpq call on the connection the Qt driver already holds. The plan lines from explainPlan are
 * the input of likeAnsweredByIndex, which only reads text. Failed statements surface as
 * std::runtime_error.
 */
#include "bench/goods_bench_plain.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace sd::bench {
namespace {

// "?" placeholders as libpq's numbered ones; the statements of the benchmark
// have no "?" inside literals.
QString numbered(const QString& sql) {
  // Turns "a = ? and b = ?" into "a = $1 and b = $2". Every question mark is replaced, so an
  // operator containing one would be rewritten too.
  QString out;
  int n = 0;
  for (const QChar c : sql) {
    if (c == QLatin1Char('?')) {
      out += QLatin1Char('$') + QString::number(++n);
    } else {
      out += c;
    }
  }
  return out;
}

// The driver's handle is a QVariant holding a PGconn pointer, so data() points to that pointer and
// needs one more dereference. The connection still belongs to the driver and must not be closed by
// callers.
PGconn* pgConnection(const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  auto* pg = handle.isValid() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
  if (!pg) throw std::runtime_error("no libpq connection");
  return pg;
}

// A statement through libpq with its values as text parameters; the caller
// clears the result.
PGresult* execParams(const QSqlDatabase& db, const QByteArray& sql, const QVariantList& params) {
  // Owns the encoded text that the pointers refer to, so it has to outlive the PQexecParams call.
  // A null QVariant arrives as empty text, not as SQL null.
  std::vector<QByteArray> values;
  std::vector<const char*> pointers;
  for (const QVariant& v : params) values.push_back(v.toString().toUtf8());
  for (const QByteArray& v : values) pointers.push_back(v.constData());
  // Without parameter types the server infers them from the statement; the final 0 asks for
  // results as text.
  PGresult* result = PQexecParams(pgConnection(db), sql.constData(), static_cast<int>(pointers.size()), nullptr,
                                  pointers.data(), nullptr, nullptr, 0);
  // Only a statement that returns a row set passes; a plain insert reports another status and
  // throws.
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    // The message is part of the result, so it is copied before PQclear frees it.
    const std::string error = PQresultErrorMessage(result);
    PQclear(result);
    throw std::runtime_error("statement failed: " + error);
  }
  return result;
}

}  // namespace

qint64 plainFetch(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q(db);
  // Has to be set before the query is executed to take effect.
  q.setForwardOnly(true);
  bool ok = false;
  if (params.isEmpty()) {
    ok = q.exec(sql);
  } else {
    ok = q.prepare(sql);
    for (const QVariant& v : params) q.addBindValue(v);
    // After a failed prepare the execution is skipped, so lastError still describes the prepare.
    ok = ok && q.exec();
  }
  if (!ok) throw std::runtime_error("plain fetch failed: " + q.lastError().text().toStdString());
  const int fields = q.record().count();
  std::vector<QVariant> values;
  qint64 rows = 0;
  while (q.next()) {
    for (int i = 0; i < fields; ++i) values.push_back(q.value(i));
    ++rows;
  }
  return rows;
}

qint64 libpqFetch(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  PGresult* result = execParams(db, numbered(sql).toUtf8(), params);
  const int rows = PQntuples(result);
  const int fields = PQnfields(result);
  qint64 bytes = 0;
  for (int r = 0; r < rows; ++r) {
    for (int f = 0; f < fields; ++f) bytes += PQgetisnull(result, r, f) ? 0 : PQgetlength(result, r, f);
  }
  PQclear(result);
  // Writing the sum to a volatile keeps the compiler from dropping the loop over the lengths as
  // unused work.
  static volatile qint64 sink = 0;
  sink = sink + bytes;
  return rows;
}

QStringList explainPlan(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  // EXPLAIN ANALYZE really executes the statement, so its effects and its running time are real.
  PGresult* result = execParams(db, "explain (analyze, costs off) " + numbered(sql).toUtf8(), params);
  QStringList lines;
  for (int r = 0; r < PQntuples(result); ++r) lines << QString::fromUtf8(PQgetvalue(result, r, 0));
  PQclear(result);
  return lines;
}

bool likeAnsweredByIndex(const QStringList& plan, const QString& table) {
  static const QRegularExpression node(QStringLiteral("Scan(?: Backward)?(?: using \\S+)? on (\\S+)"));
  // Remembers the table of the latest scan line, because a plan prints conditions on the lines
  // below their node.
  QString current;
  for (const QString& line : plan) {
    const QRegularExpressionMatch m = node.match(line);
    // A bitmap index scan names its index; its conditions belong to the
    // heap scan above it.
    if (m.hasMatch() && !line.contains(QLatin1String("Bitmap Index Scan"))) current = m.captured(1);
    // "Recheck Cond: (spmc ~~ '%x%'::text)" under "Bitmap Heap Scan on sp_spb" counts for sp_spb;
    // the same test after "Filter:" does not.
    const bool condition = line.contains(QLatin1String("Index Cond:")) || line.contains(QLatin1String("Recheck Cond:"));
    const bool like = line.contains(QLatin1String("~~")) || line.contains(QLatin1String("~>=~")) ||
                      line.contains(QLatin1String("sp_short_grams")) || line.contains(QLatin1String("string_to_array"));
    if (condition && like && current == table) return true;
  }
  return false;
}

}  // namespace sd::bench
