#include "core/kinds/DocumentNumber.h"

#include <QRegularExpression>

#include "core/kinds/DocumentCounters.h"

namespace sd::document {
namespace {

// Widest serial padding accepted from a caller.
constexpr int kMaxWidth = 18;

// Table and column names go into the SQL text, so only plain identifiers pass.
bool isPlainIdentifier(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
  return pattern.match(name).hasMatch();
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
  try {
    // The server draws, steps over numbers already taken and writes the
    // number back in one statement, so the counter row is locked from there
    // to the commit only.
    const QVariant number = conn.scalar(QStringLiteral("select sp_draw_number(?, ?, ?, ?, ?, ?, ?)"),
                                        {counterKey, caption, prefix,
                                         day.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(day),
                                         width, targetTable, targetColumn});
    return number.isNull() ? QString() : number.toString();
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
