/*
 * Sets up the role that owns the account sets' objects and the logins that act through membership
 * of it, and manages their passwords. ensureClientLogin comes first, since the other steps alter
 * or join roles that must already exist. Both ways of setting a password end in setLoginPassword,
 * which hashes on this side of the connection. Where the master database has the table for it, a
 * copy is stored with the verifier it belongs to, so that a later read can tell whether it still
 * holds.
 */
#include "schema/ClientLogin.h"

#include <libpq-fe.h>

#include <QSqlDriver>

#include "core/db/Transaction.h"

#include "schema/AccountSetTemplate.h"
#include "schema/MasterDatabase.h"

namespace sd::schema {

namespace {

// The powers no role of the program ever has.
const QString kNoPowers = QStringLiteral(" nosuperuser nocreatedb nocreaterole noreplication nobypassrls");

// The ALTER also runs for a role that was already there, and resets the listed attributes without
// touching its password.
void ensureRole(const db::Connection& master, const QString& name, const QString& attributes) {
  const QString role = quoteIdentifier(name);
  const bool exists = master.queryOne(QStringLiteral("select 1 from pg_roles where rolname = ?"), {name}).has_value();
  if (!exists) master.exec(QStringLiteral("create role ") + role + attributes);
  // Whatever was changed by hand, the role keeps no power beyond its own objects.
  master.exec(QStringLiteral("alter role ") + role + attributes);
}

}  // namespace

void ensureClientLogin(const db::Connection& master) {
  ensureRole(master, kOwnerRole, QStringLiteral(" nologin") + kNoPowers);
  ensureRole(master, kClientLogin, QStringLiteral(" login inherit") + kNoPowers);
  const QString role = quoteIdentifier(kClientLogin);
  // Granting a membership that already exists is only a notice, so the whole function can be
  // repeated.
  master.exec(QStringLiteral("grant ") + quoteIdentifier(kOwnerRole) + QStringLiteral(" to ") + role);
  if (masterTableExists(master)) {
    master.exec(QStringLiteral("grant select on tvl_sp_ztglb to ") + role);
  }
}

// A name already taken is an error here, not reused as in ensureRole. The login has no password
// until the second statement.
void createOwnerMemberLogin(const db::Connection& master, const QString& name, const QString& password) {
  master.exec(QStringLiteral("create role ") + quoteIdentifier(name) + QStringLiteral(" login inherit") + kNoPowers +
              QStringLiteral(" in role ") + quoteIdentifier(kOwnerRole));
  setLoginPassword(master, name, password);
}

void dropLogin(const db::Connection& master, const QString& name) {
  master.exec(QStringLiteral("drop role if exists ") + quoteIdentifier(name));
}

// Reads pg_authid because pg_roles masks the password column; this needs a superuser.
bool clientLoginHasPassword(const db::Connection& master) {
  return master
      .scalar(QStringLiteral("select rolpassword is not null from pg_authid where rolname = ?"), {kClientLogin})
      .toBool();
}

void setClientLoginPassword(const db::Connection& master, const QString& password) {
  const bool kept =
      master.scalar(QStringLiteral("select to_regclass('public.sd_client_password') is not null")).toBool();
  if (!kept) {
    setLoginPassword(master, kClientLogin, password);
    return;
  }
  // The login and its copy change together: if storing the copy fails, the old password stays in
  // force.
  db::Transaction work(master);
  // Must come before the insert, which copies the new verifier out of pg_authid.
  setLoginPassword(master, kClientLogin, password);
  // The password itself is a value of the statement below: the server logs
  // neither the statement nor its values.
  master.exec(QStringLiteral("set local log_statement = 'none'"));
  // SET LOCAL ends with the transaction, so normal logging returns after it.
  master.exec(QStringLiteral("set local log_min_duration_statement = -1"));
  master.exec(QStringLiteral("set local log_parameter_max_length = 0"));
  master.exec(QStringLiteral("insert into sd_client_password (one, password, verifier) "
                             "select true, ?, rolpassword from pg_authid where rolname = ? "
                             "on conflict (one) do update set password = excluded.password, "
                             "verifier = excluded.verifier, set_at = clock_timestamp()"),
              {password, kClientLogin});
  work.commit();
}

std::optional<QString> keptClientPassword(const db::Connection& master) {
  if (!master.scalar(QStringLiteral("select to_regclass('public.sd_client_password') is not null")).toBool()) {
    return std::nullopt;
  }
  // A verifier has a random salt, so once the password is set by another route, even to the same
  // text, the join finds no row.
  const std::optional<db::Row> row = master.queryOne(
      QStringLiteral("select k.password from sd_client_password k join pg_authid a "
                     "on a.rolname = ? and a.rolpassword = k.verifier"),
      {kClientLogin});
  if (!row) return std::nullopt;
  return row->value(0).toString();
}

void setLoginPassword(const db::Connection& master, const QString& role, const QString& password) {
  const QVariant handle = master.database().driver()->handle();
  // The QVariant holds a PGconn pointer, so its data is the address of that pointer.
  auto* pg = handle.isValid() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
  if (!pg) throw db::DbError(QStringLiteral("数据库连接未打开"));
  // Naming the algorithm spares libpq asking the server for its setting. The result is libpq's
  // memory, copied below before PQfreemem.
  char* verifier = PQencryptPasswordConn(pg, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
  if (!verifier) throw db::DbError(QStringLiteral("不能生成登录名的密码"));
  const QString text = QString::fromLatin1(verifier);
  PQfreemem(verifier);
  // The server quotes the name and the verifier itself.
  const QString statement =
      master.scalar(QStringLiteral("select format('alter role %I password %L', ?::text, ?::text)"), {role, text})
          .toString();
  // ALTER ROLE takes no bound values, hence the finished text.
  master.exec(statement);
}

}  // namespace sd::schema
