/*
 * Finds the other sessions whose granted locks on given tables would block a writer, and words
 * them for the operator; heldText only formats a list and needs no connection.
 */
#include "core/db/LockHolders.h"

namespace sd::db {

using namespace Qt::StringLiterals;

// The names go unquoted into one array literal, so none may hold a comma, brace or quote. A name
// to_regclass cannot find becomes null and matches nothing.
QStringList lockHolders(const Connection& conn, const QStringList& tables) {
  // Every table lock but a plain reader's keeps a writer that locks the
  // table exclusively waiting.
  const Rows rows = conn.query(
      u"select coalesce(nullif(a.application_name, ''), '未知程序'), coalesce(host(a.client_addr), '本机'), a.pid "
      "from pg_catalog.pg_locks l join pg_catalog.pg_stat_activity a on a.pid = l.pid "
      "where l.granted and l.pid <> pg_catalog.pg_backend_pid() and l.locktype = 'relation' "
      "and l.database = (select oid from pg_catalog.pg_database where datname = pg_catalog.current_database()) "
      "and l.mode <> 'AccessShareLock' "
      "and l.relation = any (select pg_catalog.to_regclass(t)::oid from pg_catalog.unnest(?::text[]) t) "
      "group by a.pid, a.application_name, a.client_addr, a.backend_start order by a.backend_start, a.pid"_s,
      {u"{"_s + tables.join(u',') + u"}"_s});
  // Grouping by process leaves one row per session, however many locks it holds.
  QStringList holders;
  for (const Row& r : rows) {
    holders << u"程序 %1,地址 %2,进程 %3"_s.arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
  }
  return holders;
}

QString heldText(const QString& what, const QStringList& holders) {
  // A holder may finish before lockHolders looks, so the list can be empty even after a refused
  // save.
  if (holders.isEmpty()) return what + u"正被其他用户使用,请稍后再试!"_s;
  return what + u"正被其他用户使用("_s + holders.join(u';') + u"),请稍后再试!"_s;
}

}  // namespace sd::db
