#include "schema/ClientLogin.h"

#include <libpq-fe.h>

#include <QSqlDriver>

#include "schema/AccountSetTemplate.h"
#include "schema/MasterDatabase.h"

namespace sd::schema {

void ensureClientLogin(const db::Connection& master) {
  const QString role = quoteIdentifier(kClientLogin);
  const bool exists =
      master.queryOne(QStringLiteral("select 1 from pg_roles where rolname = ?"), {kClientLogin}).has_value();
  if (!exists) master.exec(QStringLiteral("create role ") + role + QStringLiteral(" login"));
  // Whatever was changed by hand, the login keeps no power beyond its own objects.
  master.exec(QStringLiteral("alter role ") + role +
              QStringLiteral(" login nosuperuser nocreatedb nocreaterole noreplication nobypassrls"));
  if (masterTableExists(master)) {
    master.exec(QStringLiteral("grant select on tvl_sp_ztglb to ") + role);
  }
}

bool clientLoginHasPassword(const db::Connection& master) {
  return master
      .scalar(QStringLiteral("select rolpassword is not null from pg_authid where rolname = ?"), {kClientLogin})
      .toBool();
}

void setClientLoginPassword(const db::Connection& master, const QString& password) {
  const QVariant handle = master.database().driver()->handle();
  auto* pg = handle.isValid() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
  if (!pg) throw db::DbError(QStringLiteral("数据库连接未打开"));
  char* verifier =
      PQencryptPasswordConn(pg, password.toUtf8().constData(), kClientLogin.toUtf8().constData(), "scram-sha-256");
  if (!verifier) throw db::DbError(QStringLiteral("不能生成登录名的密码"));
  const QString text = QString::fromLatin1(verifier);
  PQfreemem(verifier);
  // The server quotes the name and the verifier itself.
  const QString statement =
      master
          .scalar(QStringLiteral("select format('alter role %I password %L', ?::text, ?::text)"), {kClientLogin, text})
          .toString();
  master.exec(statement);
}

}  // namespace sd::schema
