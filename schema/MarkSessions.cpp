/*
 * Builds SQL fragments that tie a row to a live server session, and uses them to claim or release
 * such a row. The fragments take no parameters, so they can be spliced into larger statements.
 */
#include "schema/MarkSessions.h"

namespace sd::schema {

QString markSessionRuns() {
  // The start is compared too, since a later session may get the same process id.
  return QStringLiteral(
      "exists (select 1 from pg_catalog.pg_stat_activity a join pg_catalog.pg_roles r on r.oid = a.usesysid "
      "where a.pid = m.pid and a.backend_start = m.backend_start and r.rolsuper)");
}

QString ownSessionPid() { return QStringLiteral("pg_catalog.pg_backend_pid()"); }

QString ownSessionStart() {
  return QStringLiteral(
      "(select a.backend_start from pg_catalog.pg_stat_activity a where a.pid = pg_catalog.pg_backend_pid())");
}

bool takeOverMark(const db::Connection& master, const QString& table, int id) {
  // Test and claim are one update. A null pid equals no session, so a given-up mark can be taken.
  return master.exec(QStringLiteral("update ") + table + QStringLiteral(" m set pid = ") + ownSessionPid() +
                         QStringLiteral(", backend_start = ") + ownSessionStart() +
                         QStringLiteral(" where m.id = ? and (m.pid is not distinct from ") + ownSessionPid() +
                         QStringLiteral(" and m.backend_start is not distinct from ") + ownSessionStart() +
                         QStringLiteral(" or not ") + markSessionRuns() + QLatin1Char(')'),
                     {id}) == 1;
}

void giveUpMark(const db::Connection& master, const QString& table, int id) {
  try {
    // The pid condition leaves a row claimed by another session untouched.
    master.exec(QStringLiteral("update ") + table +
                    QStringLiteral(" set pid = null, backend_start = null where id = ? and pid = ") + ownSessionPid(),
                {id});
  } catch (const db::DbError&) {
    // The session has gone, and with it the mark's claim.
  }
}

}  // namespace sd::schema
