#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sd::bench {

// The plain way of reading rows: a forward-only QSqlQuery on the same driver,
// the values bound, every value of every row read and kept in one flat list
// (what a program needs to show them). Returns the number of rows; throws
// std::runtime_error on a failed statement.
qint64 plainFetch(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// The same statement through libpq directly, on the driver's own connection:
// every value's length read from the result, which holds the rows until it
// is cleared. What the rows cost beneath any Qt driver.
qint64 libpqFetch(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// The server's plan of a statement run with these values (EXPLAIN ANALYZE,
// without costs), one line a node. "?" placeholders become $1, $2 ...; the
// values go to libpq as bound text parameters.
QStringList explainPlan(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// Whether a plan answers a LIKE condition on a table through an index (an
// index or recheck condition with ~~, a prefix's ~>=~, the short pieces of
// sp_short_grams or the characters of string_to_array, on that table's scan)
// rather than filtering every row it reads.
bool likeAnsweredByIndex(const QStringList& plan, const QString& table);

}  // namespace sd::bench
