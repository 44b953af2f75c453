#include "server/AccountSetOperations.h"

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

QString clientPasswordMessage(const QString& password) {
  return QStringLiteral("客户端使用的登录名为") + schema::kClientLogin + QStringLiteral(",密码为") + password +
         QStringLiteral(
             "\n其它电脑上的客户端连接这台服务器时,请输入这个登录名与密码;"
             "\n请记下这个密码,它只显示这一次!");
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
