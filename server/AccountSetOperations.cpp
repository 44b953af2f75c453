#include "server/AccountSetOperations.h"

#include <QStringList>

#include "core/platform/PasswordHash.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "server/AccountSetRegistry.h"

namespace sd::server {

void createAccountSet(const db::Connection& master, const QString& ztmc, const QString& sjkmc, const QString& bz,
                      const QString& script) {
  schema::ensureClientLogin(master);
  schema::createAccountSetDatabase(master, sjkmc, script, schema::kOwnerRole);
  try {
    insertAccountSetRow(master, {ztmc, sjkmc, bz});
  } catch (...) {
    try {
      schema::dropDatabase(master, sjkmc);
    } catch (const db::DbError&) {
      // The listing's failure is the one reported.
    }
    throw;
  }
}

std::optional<QString> ensureClientPassword(const db::Connection& master) {
  if (schema::clientLoginHasPassword(master)) return std::nullopt;
  const QString password = platform::generatePassword();
  schema::setClientLoginPassword(master, password);
  return password;
}

bool acceptsOtherComputers(const QString& listenAddresses) {
  static const QStringList loopback = {QStringLiteral("localhost"), QStringLiteral("::1")};
  for (const QString& item : listenAddresses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString address = item.trimmed();
    if (address.isEmpty() || loopback.contains(address, Qt::CaseInsensitive)) continue;
    if (address.startsWith(QStringLiteral("127."))) continue;
    return true;
  }
  return false;
}

std::optional<QString> clientPasswordNotice(const db::Connection& master, bool privateEngine) {
  if (privateEngine) return std::nullopt;
  const std::optional<QString> password = ensureClientPassword(master);
  if (!password) return std::nullopt;
  const QString who =
      acceptsOtherComputers(master.scalar(QStringLiteral("select current_setting('listen_addresses')")).toString())
          ? QStringLiteral("\n其它电脑上的客户端连接这台服务器时,请输入这个登录名与密码;")
          : QStringLiteral("\n这台服务器只接受这台电脑的连接:这台电脑上的客户端手动连接它时,请输入这个登录名与密码;");
  return QStringLiteral("客户端使用的登录名为") + schema::kClientLogin + QStringLiteral(",密码为") + *password + who +
         QStringLiteral("\n请记下这个密码,它只显示这一次!");
}

int clientConnectionCount(const db::Connection& master, const QString& sjkmc) {
  return master
      .scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and "
                             "backend_type = 'client backend' and pid <> pg_backend_pid()"),
              {sjkmc})
      .toInt();
}

void deleteAccountSet(const db::Connection& master, const QString& sjkmc) {
  try {
    schema::killConnections(master, sjkmc);
  } catch (const db::DbError&) {
    // The drop below ends them as well.
  }
  if (schema::databaseExists(master, sjkmc)) schema::dropDatabase(master, sjkmc);
  deleteAccountSetRow(master, sjkmc);
}

}  // namespace sd::server
