#include "core/startup/LocalSetup.h"

#include "core/db/Transaction.h"
#include "core/platform/AppIdentity.h"
#include "core/platform/DataFolder.h"
#include "core/platform/HostInfo.h"
#include "core/platform/PasswordHash.h"
#include "core/startup/LocalInstances.h"
#include "core/ui/Messages.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/CreationMarks.h"
#include "schema/MasterDatabase.h"

namespace sd::startup {

QString engineFailureText(const std::exception& e) {
  return QStringLiteral("启动本机数据库失败,如不知道怎么处理,可以跟我们的客服联系!\n") + QString::fromUtf8(e.what());
}

std::optional<ServerConn> prepareLocalEngine(platform::LocalEngine& engine) {
  try {
    engine.ensureRunning();
  } catch (const std::exception& e) {
    ui::information(engineFailureText(e));
    return std::nullopt;
  }
  const db::ConnectionParams p = engine.params();
  ServerConn c;
  c.serverName = p.host;
  c.loginName = p.user;
  c.password = p.password;
  c.port = QString::number(p.port);
  return c;
}

bool isPrivateEngineName(const QString& server) {
  return server.trimmed().compare(privateEngineName(), Qt::CaseInsensitive) == 0;
}

void followLocalEnginePort(const platform::LocalEngine& engine, platform::SettingsStore& settings, ServerConn& conn) {
  const int port = engine.port();
  if (port <= 0 || conn.port == QString::number(port)) return;
  conn.port = QString::number(port);
  settings.setValue(QStringLiteral("Dkh"), conn.port);
}

void dropStoppedLocalCreation(const platform::LocalEngine& engine) {
  const QString name = QStringLiteral("local-leftovers");
  try {
    const db::Connection admin = db::Connection::open(name, engine.socketParams());
    if (schema::masterTableExists(admin)) {
      schema::removeStoppedCreations(admin, nullptr, platform::kAppCode + platform::kDbNameSuffix);
    }
  } catch (const std::exception&) {
    // The engine is down, or the marks cannot be read now: a later start
    // looks again.
  }
  db::Connection::remove(name);
}

namespace {

bool isThisComputer(const QString& host) {
  const QString h = host.trimmed();
  return h.isEmpty() || h.startsWith(QLatin1Char('/')) || h.startsWith(QStringLiteral("127.")) || h == QStringLiteral("::1") ||
         h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
         h.compare(platform::hostName(), Qt::CaseInsensitive) == 0 || platform::networkAddresses().contains(h);
}

}  // namespace

bool leadsToPrivateEngine(const ServerConn& conn, const QString& mode, const platform::LocalEngine& engine) {
  if (mode == kModeAutomatic || isPrivateEngineName(conn.serverName)) return true;
  const int port = engine.port();
  return port > 0 && conn.port.trimmed() == QString::number(port) && isThisComputer(conn.serverName);
}

void stopUnusedPrivateEngine(const platform::SettingsStore& settings, platform::LocalEngine* engine) {
  std::optional<platform::LocalEngine> own;
  if (!engine) engine = &own.emplace();
  if (leadsToPrivateEngine(readServerSettings(settings), settings.value(QStringLiteral("Dlfs")), *engine)) return;
  if (engine->acceptsOtherComputers()) return;
  if (engine->state() != platform::LocalEngine::State::Running) return;
  engine->stopWhenIdle();
}

bool createLocalAccountSet(const db::Connection& master) {
  bool needed = true;
  try {
    schema::ensureMasterObjects(master);
    schema::ensureClientLogin(master);
    needed = !master
                  .queryOne(QStringLiteral("select ztmc from tvl_sp_ztglb where yycx = ? and bbh = ? limit 1"),
                            {platform::kAppCode, platform::kAppVersion})
                  .has_value();
  } catch (const std::exception&) {
    ui::information(QStringLiteral("生成数据表tvl_sp_ztglb失败,请确认登录名是否有权限,或数据库连接是否已中断!"));
    return false;
  }
  const QString database = platform::kAppCode + platform::kDbNameSuffix;
  if (!needed) {
    // A start stopped inside its CREATE DATABASE while a start after it made
    // and listed the set (its statement still ran then, and ran to its end)
    // left the closed database its mark names beside the set: every start
    // drops what such a creation left once its session has ended. One whose
    // session still runs is left alone; what cannot be dropped now is left
    // for a later start, and the set opens as it is.
    try {
      schema::removeStoppedCreations(master, nullptr, database);
    } catch (const db::DbError&) {
      // The marks cannot be read now: a later start looks again.
    }
    return true;
  }

  const auto list = [&] {
    master.exec(QStringLiteral("delete from tvl_sp_ztglb where sjkmc = ?"), {database});
    master.exec(QStringLiteral("insert into tvl_sp_ztglb (ztmc, sjkmc, bz, yycx, bbh) values (?, ?, '', ?, ?)"),
                {kAutomaticAccountSetName, database, platform::kAppCode, platform::kAppVersion});
  };
  try {
    // A first start stopped while it made the set left at most the closed
    // database its mark names, never one under the set's name: it goes, and
    // the set is made again. One whose session still runs is left alone.
    schema::removeStoppedCreations(master, nullptr, database);
    if (schema::databaseExists(master, database)) {
      // Only a complete set ever stands under the name.
      ui::information(QStringLiteral("已经存在这个数据库了!"));
      db::Transaction tx(master);
      list();
      tx.commit();
    } else {
      const QString file = schema::installTemplateFile(platform::dataFolder());
      schema::createMarkedAccountSet(master, kAutomaticAccountSetName, database, schema::readTemplateFile(file),
                                     schema::kOwnerRole, list);
    }
  } catch (const std::exception&) {
    ui::information(QStringLiteral("自动创建数据库时出现错误!"));
    return false;
  }
  return true;
}

namespace {

// Whether `client` opens the master database of its server.
bool opens(const ServerConn& client) {
  const QString name = QStringLiteral("client-login-check");
  bool ok = false;
  try {
    db::Connection::open(name, connectionParams(client, kMasterDatabase));
    ok = true;
  } catch (const db::DbError&) {
  }
  db::Connection::remove(name);
  return ok;
}

}  // namespace

std::optional<ServerConn> prepareClientLogin(const db::Connection& master, const ServerConn& admin,
                                             const ServerConn& saved) {
  ServerConn client = admin;
  client.loginName = schema::kClientLogin;
  // Only a password saved for this very server is ever offered to it.
  if (saved.loginName == client.loginName && saved.serverName == client.serverName && saved.port == client.port &&
      !saved.password.isEmpty()) {
    client.password = saved.password;
    if (opens(client)) return client;
  }
  client.password = platform::generatePassword();
  bool replaced = false;
  try {
    replaced = schema::clientLoginHasPassword(master);
    // The engine of an office: the other computers use the password the
    // administrator gave them; it is never changed behind their back.
    if (replaced && platform::acceptsOtherComputers(
                        master.scalar(QStringLiteral("select current_setting('listen_addresses')")).toString())) {
      ui::information(kOfficePasswordNeeded);
      return std::nullopt;
    }
    schema::setClientLoginPassword(master, client.password);
  } catch (const std::exception&) {
    ui::information(QStringLiteral("自动创建数据库时出现错误!"));
    return std::nullopt;
  }
  if (replaced) {
    ui::information(QStringLiteral("本机数据库的客户端登录名") + schema::kClientLogin +
                    QStringLiteral("的密码已经改为新的密码,原来的密码不能再使用了。\n"
                                   "这台电脑上用原来的密码手动连接本机数据库的客户端,请改为自动连接。"));
  }
  return client;
}

}  // namespace sd::startup
