/*
 * Keeps one process-wide table of column captions behind a read-write lock, so lookups can run
 * side by side while an addition has it alone.
 */
#include "core/db/ColumnCaptions.h"

#include <QHash>
#include <QReadWriteLock>

namespace sd::db {
namespace {

struct Captions {
  QReadWriteLock lock;
  QHash<QString, QString> byColumn;  // "table\ncolumn", both in lower case
};

Captions& captions() {
  static Captions c;
  return c;
}

QString keyOf(const QString& table, const QString& column) {
  // The line break keeps pairs such as "ab", "c" and "a", "bc" apart.
  return table.toLower() + QLatin1Char('\n') + column.toLower();
}

}  // namespace

void addColumnCaption(const QString& table, const QString& column, const QString& caption) {
  if (table.isEmpty() || column.isEmpty() || caption.isEmpty()) return;
  Captions& c = captions();
  const QWriteLocker locked(&c.lock);
  // value() returns the caption already held, if there is one, so a later caption does not replace
  // it.
  c.byColumn.insert(keyOf(table, column), c.byColumn.value(keyOf(table, column), caption));
}

QString columnCaption(const QString& table, const QString& column) {
  Captions& c = captions();
  const QReadLocker locked(&c.lock);
  return c.byColumn.value(keyOf(table, column));
}

}  // namespace sd::db
