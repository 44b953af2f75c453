/*
 * Turns the instance text of a login into an address, the address into connection parameters, and
 * readies the master database once it is open. Both instance functions work from the caller's list
 * of local instances, and nothing is kept between calls.
 */
#include "server/ServerLogin.h"

#include "core/platform/AppIdentity.h"
#include "core/platform/LocalEngine.h"
#include "core/startup/ServerSettings.h"
#include "schema/MasterDatabase.h"

namespace sd::server {

ServerAddress resolveInstance(const QString& instance, const QList<startup::LocalInstance>& local) {
  const QString text = instance.trimmed();
  // Known names go first: one such as HOST\15/main would otherwise meet the backslash rule below
  // and lose its own port.
  for (const startup::LocalInstance& i : local) {
    if (i.name.compare(text, Qt::CaseInsensitive) == 0) {
      return {QStringLiteral("127.0.0.1"), i.port, i.privateEngine, i.engineFolder};
    }
  }
  if (text.startsWith(QLatin1Char('/'))) return {text, 5432, false};
  // A backslash marks an instance name, so an unlisted one leads to this computer's default port
  // and is not tried as a host name.
  if (text.contains(QLatin1Char('\\'))) return {QStringLiteral("127.0.0.1"), 5432, false};
  if (const std::optional<startup::HostAndPort> typed = startup::splitHostPort(text)) {
    return {typed->host, typed->port, false};
  }
  return {text, 5432, false};
}

QString startingInstance(const QList<startup::LocalInstance>& local) {
  for (const startup::LocalInstance& i : local) {
    if (i.privateEngine) return i.name;
  }
  return local.size() == 1 ? local.front().name : QString();
}

db::ConnectionParams loginParams(const ServerAddress& address, const QString& login, const QString& password,
                                 const QString& database) {
  db::ConnectionParams p;
  p.host = address.host;
  p.port = address.port;
  p.user = login;
  p.password = password;
  p.database = database;
  if (address.privateEngine) {
    // This computer's engine is reached through the socket in its own data
    // folder, which no other server can hold: whatever took its port on
    // 127.0.0.1 never sees the login.
    const platform::LocalEngine engine =
        address.engineFolder.isEmpty() ? platform::LocalEngine() : platform::LocalEngine(address.engineFolder);
    const db::ConnectionParams own = engine.socketParams();
    p.host = own.host;
    // The port matters for a socket too, since PostgreSQL puts it in the socket's file name.
    // Without a positive one the address keeps its own.
    if (own.port > 0) p.port = own.port;
    if (password.isEmpty()) p.password = own.password;
  }
  return p;
}

QString prepareMaster(const db::Connection& master) {
  try {
    // Asked before anything is created, so a login without the right leaves the database
    // untouched.
    if (!master.scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool()) {
      return QStringLiteral("登录名没有数据库超级用户的权限,不能创建、备份、恢复与删除数据库,请使用超级用户登录!");
    }
    schema::ensureMasterObjects(master);
  } catch (const db::DbError&) {
    return QStringLiteral("生成数据表tvl_sp_ztglb失败,请确认登录名是否有权限,或数据库连接是否已中断!");
  }
  try {
    // The row is ignored and an empty result passes; only an error from the query counts.
    master.queryOne(QStringLiteral("select * from tvl_sp_ztglb where yycx = ? and bbh = ? limit 1"),
                    {platform::kAppCode, platform::kAppVersion});
  } catch (const db::DbError&) {
    return QStringLiteral("查询数据表tvl_sp_ztglb失败,请确认登录名是否有权限,或数据库连接是否已中断!");
  }
  return {};
}

}  // namespace sd::server
