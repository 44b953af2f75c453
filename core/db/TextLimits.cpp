/*
 * Answers how long a text each column takes, from a process-wide cache that is filled on the first
 * question about a table and guarded by one mutex.
 */
#include "core/db/TextLimits.h"

#include <QMutex>
#include <QMutexLocker>

#include "core/db/Log.h"

namespace sd::db {

namespace {

QMutex cacheMutex;
QHash<QString, QHash<QString, int>> cache;  // "host:port/database/table" -> limits

QString cacheKey(const Connection& conn, const QString& table) {
  const ConnectionParams p = conn.params();
  return p.host + QLatin1Char(':') + QString::number(p.port) + QLatin1Char('/') + p.database + QLatin1Char('/') + table;
}

}  // namespace

QHash<QString, int> textLimits(const Connection& conn, const QString& table) {
  if (table.isEmpty() || !conn.isOpen()) return {};
  const QString key = cacheKey(conn, table);
  {
    // The lock covers just the lookup, so a slow query holds up no other thread; two threads that
    // miss together both query, and the later insert replaces the earlier.
    QMutexLocker lock(&cacheMutex);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
  }
  QHash<QString, int> limits;
  try {
    for (const Row& r : conn.query(QStringLiteral("select col, maxlen from sp_text_limits where tbl = ?"), {table})) {
      limits.insert(r.value(0).toString(), r.value(1).toInt());
    }
  } catch (const DbError&) {
    // Boxes without a limit still save what the database takes; the failure
    // is in the log already and is not asked again.
    qCWarning(lcStockdesk).noquote() << "no text lengths for" << table;
  }
  QMutexLocker lock(&cacheMutex);
  // Runs after a failure too: the hash kept then is empty, so the table's columns read as
  // unlimited until the process ends.
  cache.insert(key, limits);
  return limits;
}

int textLimit(const Connection& conn, const QString& table, const QString& column) {
  return textLimits(conn, table).value(column);
}

int storedLength(const QString& text) {
  int n = 0;
  for (int i = 0; i < text.size(); ++i) {
    // A surrogate pair counts once, at its low half: a letter followed by one pair has size 3 and
    // gives 2. A lone surrogate counts as one.
    if (!(text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())) ++n;
  }
  return n;
}

}  // namespace sd::db
