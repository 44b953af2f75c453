#include "core/kinds/DocumentNumber.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

#include "core/kinds/DocumentCounters.h"

namespace sd::document {
namespace {

// How many taken numbers one draw may step over before it gives up.
constexpr int kMaxCandidates = 10000;
// Widest serial padding accepted from a caller.
constexpr int kMaxWidth = 18;

// Table and column names go into the SQL text, so only plain identifiers pass.
bool isPlainIdentifier(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
  return pattern.match(name).hasMatch();
}

// The state of a counter row: the last serial and the last number drawn.
struct CounterState {
  qint64 id = 0;
  qint64 serial = 0;
  QString number;
};

std::optional<CounterState> readLocked(const db::Connection& conn, const QString& key) {
  const auto row = conn.queryOne(
      QStringLiteral("select id, lsh, zhdh from sp_lsh where dh = ? for update"), {key});
  if (!row) return std::nullopt;
  bool ok = false;
  const qint64 serial = row->value(1).toString().toLongLong(&ok);
  if (!ok || serial < 0 || serial == std::numeric_limits<qint64>::max()) {
    throw db::DbError(QStringLiteral("sp_lsh.lsh is no serial: ") + key);
  }
  return CounterState{row->value(0).toLongLong(), serial, row->value(2).toString()};
}

// Locks the counter row of `key`, creating it first when it is missing. Two
// first draws at once: the second insert waits for the first and then does
// nothing, and both read the one row.
CounterState lockCounter(const db::Connection& conn, const QString& key, const QString& caption) {
  if (auto state = readLocked(conn, key)) return *state;
  conn.exec(QStringLiteral("insert into sp_lsh (dh, lsh, mc) values (?, '0', ?) "
                           "on conflict (dh) do nothing"),
            {key, caption});
  if (auto state = readLocked(conn, key)) return *state;
  throw db::DbError(QStringLiteral("sp_lsh row missing: ") + key);
}

// The number after `last`: its serial and text.
CounterState advance(const CounterState& last, int kind, int width, const QString& prefix,
                     const QString& day) {
  CounterState next = last;
  if (kind == kCodeCounter) {
    next.serial = last.serial + 1;
    next.number = prefix;
  } else {
    // The last number's year and month stand after its two-letter prefix.
    next.serial = day.left(4) == last.number.mid(2, 4) ? last.serial + 1 : 1;
    next.number = prefix + day;
  }
  next.number += QStringLiteral("%1").arg(next.serial, width, 10, QLatin1Char('0'));
  return next;
}

}  // namespace

QString nextDocumentNumber(const db::Connection& conn, int kind, int width,
                           const QString& counterKey, const QString& prefix,
                           const QString& caption, const QString& targetTable,
                           const QString& targetColumn, const QDate& date) {
  if (kind != kCodeCounter && kind != kDocumentCounter) return {};
  if (width < 1 || width > kMaxWidth || counterKey.isEmpty()) return {};
  if (!isPlainIdentifier(targetTable) || !isPlainIdentifier(targetColumn)) return {};
  if (kind == kDocumentCounter && !date.isValid()) return {};
  const QString day = kind == kDocumentCounter ? date.toString(QStringLiteral("yyMMdd")) : QString();
  // The candidate is written back only when no row holds it yet: one
  // statement checks and writes, the counter row being locked all the while.
  const QString takeSql =
      QStringLiteral("update sp_lsh set lsh = ?, zhdh = ? where id = ? and not exists (select 1 from ") +
      targetTable + QStringLiteral(" where ") + targetColumn + QStringLiteral(" = ?)");
  try {
    CounterState state = lockCounter(conn, counterKey, caption);
    // Each taken number moves the counter on exactly as a draw would; only
    // the free one is written back.
    for (int i = 0; i < kMaxCandidates; ++i) {
      state = advance(state, kind, width, prefix, day);
      if (conn.exec(takeSql, {QString::number(state.serial), state.number, state.id, state.number}) == 1) {
        return state.number;
      }
    }
  } catch (const std::exception& e) {
    // A counter another save holds past the lock limit, or a lost
    // connection, is told as such; anything else is reported by the caller,
    // which rolls its transaction back.
    if (db::isPassing(e)) throw;
  }
  return {};
}

namespace {

QString nextOfCounter(const db::Connection& conn, const Counter& c, const QDate& date) {
  return nextDocumentNumber(conn, kDocumentCounter, kDocumentSerialWidth, c.key.toString(),
                            c.prefix.toString(), c.caption.toString(), c.table.toString(),
                            c.column.toString(), date);
}

}  // namespace

QString nextDocumentNumber(const db::Connection& conn, const QString& counterKey,
                           const QDate& date) {
  const Counter* c = findCounter(counterKey);
  if (!c || c->kind != kDocumentCounter) return {};
  return nextOfCounter(conn, *c, date);
}

QString nextDocumentNumber(const db::Connection& conn, const DocumentKind& kind,
                           const QDate& date) {
  return nextOfCounter(conn, documentCounter(kind), date);
}

QString nextCode(const db::Connection& conn, const QString& counterKey, const QString& prefix,
                 int width) {
  const Counter* c = findCounter(counterKey);
  if (!c || c->kind != kCodeCounter) return {};
  return nextDocumentNumber(conn, kCodeCounter, width, counterKey, prefix, c->caption.toString(),
                            c->table.toString(), c->column.toString(), QDate());
}

}  // namespace sd::document
