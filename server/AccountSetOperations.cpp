/*
 * Creates and drops account sets, looks after the password of the login that all clients share,
 * and builds the notices that tell the administrator how other computers connect. Nothing is kept
 * between calls; what is needed is asked of the server through `master`. The notices are layered:
 * otherComputersWhere gives address, port and login, serverAccessNotice chooses the wording from
 * the server's settings, and the password texts end with it. A password is set on the server
 * before a text shows it.
 */
#include "server/AccountSetOperations.h"

#include <QStringList>
#include <stdexcept>

#include "core/platform/PasswordHash.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "server/AccountSetRegistry.h"
#include "schema/CreationMarks.h"

namespace sd::server {

void createAccountSet(const db::Connection& master, const QString& ztmc, const QString& sjkmc, const QString& bz,
                      const QString& script) {
  schema::ensureClientLogin(master);
  // The list row is written from the callback, so that it falls into the transaction that gives
  // the database its final name. writeAccountSetRow opens no transaction of its own, which makes
  // this possible.
  schema::createMarkedAccountSet(master, ztmc, sjkmc, script, schema::kOwnerRole,
                                 [&] { writeAccountSetRow(master, {ztmc, sjkmc, bz}); });
}

std::optional<QString> ensureClientPassword(const db::Connection& master) {
  // An existing password is left alone: replacing it would lock out the clients that already use
  // it.
  if (schema::clientLoginHasPassword(master)) return std::nullopt;
  const QString password = platform::generatePassword();
  schema::setClientLoginPassword(master, password);
  return password;
}

namespace {

bool isLoopback(const QString& host) {
  return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QStringLiteral("127.")) ||
         host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || host == QStringLiteral("::1");
}

QString ownAddresses() {
  const QStringList own = platform::networkAddresses();
  return own.isEmpty() ? QStringLiteral("这台电脑的ip地址或电脑名称") : own.join(QStringLiteral("或"));
}

// Where other computers find the server of `master`: the address the
// manager reached it on when that was another computer, else this
// computer's own network addresses.
QString addressesOf(const db::Connection& master) {
  const QString host = master.params().host;
  // A loopback address would lead another computer to itself, so it is replaced by this computer's
  // network addresses.
  return isLoopback(host) ? ownAddresses() : host;
}

// Whether the server's access rules (pg_hba.conf, as its file stands) let
// the clients' login in from an address other than this computer's own.
bool networkRuleForClients(const db::Connection& master) {
  return master
      .scalar(QStringLiteral("select exists (select 1 from pg_hba_file_rules where type like 'host%' and "
                             "auth_method <> 'reject' and error is null and "
                             "('all' = any(user_name) or ? = any(user_name)) and "
                             "coalesce(address, '') not like '127.%' and coalesce(address, '') not in ('::1', 'localhost') and "
                             "coalesce(netmask, '') not in ('255.255.255.255', "
                             "'ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff'))"),
              {schema::kClientLogin})
      .toBool();
}

QString otherComputersWhere(const QString& addresses, int port) {
  return QStringLiteral("其它电脑上的客户端在“连接数据库”里选“连接其它电脑的数据库”,ip地址或域名填") + addresses +
         QStringLiteral(",端口号填") + QString::number(port) + QStringLiteral(",登录名填") + schema::kClientLogin +
         QStringLiteral(",登录名密码填客户端的密码。");
}

}  // namespace

// Needs no connection, so it cannot show a password and says instead when one will appear.
QString engineAccessNotice(bool otherComputers, int port) {
  if (!otherComputers) return QStringLiteral("这个数据库只接受这台电脑的连接。");
  return QStringLiteral("办公室的其它电脑可以连接这个数据库:") + otherComputersWhere(ownAddresses(), port) +
         QLatin1Char('\n') + kPasswordWithFirstSet;
}

QString portMovedNotice(int port) {
  // The single arg() fills both places of %1. It is applied before the addresses are appended, so
  // their text is never searched for placeholders.
  return QStringLiteral("本机数据库已改用端口号%1,现在正在运行。\n每台操作员的电脑都要在客户端的“连接数据库”里把端口号改为%1:")
             .arg(port) +
         otherComputersWhere(ownAddresses(), port);
}

QString serverAccessNotice(const db::Connection& master) {
  // These are the values the running server works with; a changed listen_addresses counts only
  // after a restart.
  const QString listen = master.scalar(QStringLiteral("select current_setting('listen_addresses')")).toString();
  const int port = master.scalar(QStringLiteral("select current_setting('port')::int")).toInt();
  const bool listens = acceptsOtherComputers(listen);
  // Both are needed: a server that listens still turns the clients away without an access rule,
  // and a rule is of no use when nothing listens.
  if (listens && networkRuleForClients(master)) {
    return QStringLiteral("这台服务器接受其它电脑的连接:") + otherComputersWhere(addressesOf(master), port);
  }
  // Reached when at least one of the two is missing. The step about listen_addresses is added just
  // when the server does not listen.
  const QString how = QStringLiteral("要让其它电脑连接,请在pg_hba.conf里为登录名") + schema::kClientLogin +
                      QStringLiteral("加上其它电脑所在网络的scram-sha-256连接行") +
                      (listens ? QString() : QStringLiteral(",并在postgresql.conf里设置listen_addresses")) +
                      QStringLiteral(",然后重新启动服务器;数据库管理工具安装本机数据库时选择让其它电脑连接,会自动这样设置。");
  if (listens) {
    return QStringLiteral("这台服务器在网络上等待连接(listen_addresses为“") + listen +
           QStringLiteral("”),但它的pg_hba.conf没有让登录名") + schema::kClientLogin +
           QStringLiteral("从其它电脑连接,现在只有这台电脑上的客户端能用这个登录名与密码连接它。\n") + how;
  }
  return QStringLiteral("这台服务器只接受这台电脑的连接(listen_addresses为“") + listen +
         QStringLiteral("”):这台电脑上的客户端连接它时,请输入这个登录名与密码。\n") + how;
}

std::optional<QString> clientPasswordNotice(const db::Connection& master, bool privateEngine) {
  // The private engine of one computer: its clients give the login its
  // password themselves.
  if (privateEngine && !acceptsOtherComputers(master.scalar(QStringLiteral("select current_setting('listen_addresses')")).toString())) {
    return std::nullopt;
  }
  const std::optional<QString> password = ensureClientPassword(master);
  if (!password) return std::nullopt;
  return QStringLiteral("客户端使用的登录名为") + schema::kClientLogin + QStringLiteral(",密码为") + *password +
         QLatin1Char('\n') + serverAccessNotice(master) +
         QStringLiteral("\n以后可以随时点击[客户端密码]查看这个密码。");
}

QString renewClientPassword(const db::Connection& master) {
  // Asked before anything is changed, so that another login gets this plain message instead of the
  // server's permission error.
  if (!master.scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool()) {
    throw std::runtime_error(kOnlySuperuserRenews.toStdString());
  }
  // The password may be renewed before the first account set is made, when the login need not
  // exist yet.
  schema::ensureClientLogin(master);
  const QString password = platform::generatePassword();
  // Sessions already open carry on, since PostgreSQL asks for the password only when connecting.
  schema::setClientLoginPassword(master, password);
  return password;
}

QString currentPasswordText(const db::Connection& master) {
  if (!master.scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")).toBool()) {
    throw std::runtime_error(kOnlySuperuserReads.toStdString());
  }
  schema::ensureClientLogin(master);
  // Three outcomes follow: no password at all, one that was set elsewhere and cannot be shown, and
  // one that was kept and is shown. A missing kept password alone does not tell the first two
  // apart, so the login itself is asked too.
  const std::optional<QString> password = schema::keptClientPassword(master);
  if (!password && !schema::clientLoginHasPassword(master)) {
    // None yet: the first account set gives it one.
    return QStringLiteral("客户端登录名:") + schema::kClientLogin + QLatin1Char('\n') + kPasswordWithFirstSet +
           QLatin1Char('\n') + serverAccessNotice(master);
  }
  if (!password) {
    return QStringLiteral("客户端登录名:") + schema::kClientLogin +
           QStringLiteral("\n这个登录名现在的密码不是用数据库管理工具设置的,无法显示。"
                          "需要时请点击[设置新密码]设置一个新的密码,每台操作员的电脑都要在客户端的“连接数据库”里"
                          "输入一次新的密码。\n") +
           serverAccessNotice(master);
  }
  return QStringLiteral("客户端登录名:") + schema::kClientLogin + QStringLiteral("\n现在的密码:") + *password +
         QStringLiteral("\n\n新加入的操作员电脑在客户端的“连接数据库”里输入这个登录名与密码(登录名密码),然后点击[连接]。"
                        "只有在密码泄露时才需要点击[设置新密码]。\n") +
         serverAccessNotice(master);
}

// Only builds the text. It says that the old password has stopped working, so the new one must
// already be set, as renewClientPassword does.
QString renewedPasswordText(const db::Connection& master, const QString& password) {
  return QStringLiteral("客户端登录名:") + schema::kClientLogin + QStringLiteral("\n新的密码:") + password +
         QStringLiteral("\n\n原来的密码已经不能再使用。每台操作员的电脑都要在客户端的“连接数据库”里"
                        "输入一次这个新的密码(登录名密码),然后点击[连接];客户端下次启动时会提示密码不正确,"
                        "并打开“连接数据库”。\n") +
         serverAccessNotice(master);
}

int clientConnectionCount(const db::Connection& master, const QString& sjkmc) {
  // The backend type leaves out the server's own workers, such as autovacuum, which also appear
  // with a database name.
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
  // The row goes last: if the drop throws, the set stays listed and can be deleted again. When the
  // row itself is already gone, this throws.
  deleteAccountSetRow(master, sjkmc);
}

}  // namespace sd::server
