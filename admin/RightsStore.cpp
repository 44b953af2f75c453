/*
 * Wraps the SQL on the operator table sp_czyb, the role table sp_jsqxb and the ryty flag of
 * sp_ryb. The functions keep no state and work on the connection they are given; rights travel as
 * plain text that is neither parsed nor checked here. Adding and saving are separate steps: a row
 * is inserted without rights, and the save functions update a row that must already exist.
 */
#include "admin/RightsStore.h"

#include "core/session/Session.h"

namespace sd::admin::rights_store {

QList<OperatorEntry> operators(const db::Connection& conn) {
  // The administrator's entry comes from constants, so the list has at least one row even with an
  // empty table. The query leaves that code out, otherwise a stored administrator would appear
  // twice.
  QList<OperatorEntry> list{{session::kAdministratorCode, kAdministratorName}};
  const db::Rows rows =
      conn.query(QStringLiteral("select czybh, czyxm from sp_czyb where czybh <> ? order by czyxm, czybh"),
                 {session::kAdministratorCode});
  for (const db::Row& row : rows) list.append({row.value(0).toString(), row.value(1).toString()});
  return list;
}

QStringList roles(const db::Connection& conn) {
  // Built like the operator list: the fixed role leads, and a stored role of the same name is
  // skipped.
  QStringList list{kAdministratorRole};
  const db::Rows rows =
      conn.query(QStringLiteral("select jsmc from sp_jsqxb where jsmc <> ? order by jsmc"), {kAdministratorRole});
  for (const db::Row& row : rows) list.append(row.value(0).toString());
  return list;
}

QString operatorRights(const db::Connection& conn, const QString& czybh) {
  return conn.scalar(QStringLiteral("select czyqx from sp_czyb where czybh = ? limit 1"), {czybh}).toString();
}

QString roleRights(const db::Connection& conn, const QString& jsmc) {
  return conn.scalar(QStringLiteral("select jsqx from sp_jsqxb where jsmc = ? limit 1"), {jsmc}).toString();
}

void saveOperatorRights(const db::Connection& conn, const QString& czybh, const QString& rightsText) {
  conn.exec(QStringLiteral("update sp_czyb set czyqx = ? where czybh = ?"), {rightsText, czybh});
}

void saveRoleRights(const db::Connection& conn, const QString& jsmc, const QString& rightsText) {
  // Changes the role alone. No link from operators to roles is kept, so their own czyqx stays as
  // it is.
  conn.exec(QStringLiteral("update sp_jsqxb set jsqx = ? where jsmc = ?"), {rightsText, jsmc});
}

void deleteOperator(const db::Connection& conn, const QString& czybh) {
  conn.exec(QStringLiteral("delete from sp_czyb where czybh = ?"), {czybh});
}

void deleteRole(const db::Connection& conn, const QString& jsmc) {
  conn.exec(QStringLiteral("delete from sp_jsqxb where jsmc = ?"), {jsmc});
}

bool operatorExists(const db::Connection& conn, const QString& czybh) {
  return conn.queryOne(QStringLiteral("select 1 from sp_czyb where czybh = ? limit 1"), {czybh}).has_value();
}

bool personDisabled(const db::Connection& conn, const QString& rybh) {
  // Just an exact "Y" counts as disabled; a null or any other value leaves the person usable.
  return conn.scalar(QStringLiteral("select ryty from sp_ryb where rybh = ? limit 1"), {rybh}).toString() ==
         QLatin1String("Y");
}

void addOperator(const db::Connection& conn, const QString& czybh, const QString& czyxm,
                 const QString& storedPassword) {
  // The password goes in as given, so the caller has to pass the stored form and not the typed
  // text.
  conn.exec(QStringLiteral("insert into sp_czyb (czybh, czyxm, czymm) values (?, ?, ?)"),
            {czybh, czyxm, storedPassword});
}

bool roleExists(const db::Connection& conn, const QString& jsmc) {
  return conn.queryOne(QStringLiteral("select 1 from sp_jsqxb where jsmc = ? limit 1"), {jsmc}).has_value();
}

void addRole(const db::Connection& conn, const QString& jsmc) {
  conn.exec(QStringLiteral("insert into sp_jsqxb (jsmc) values (?)"), {jsmc});
}

}  // namespace sd::admin::rights_store
