#include "core/startup/ServerConnect.h"

#include "core/db/Connections.h"
#include "core/platform/AppIdentity.h"
#include "core/startup/LocalSetup.h"
#include "core/ui/Messages.h"
#include "schema/MasterDatabase.h"

namespace sd::startup {

bool connectAndSave(const ServerConn& given, const QString& mode, bool otherComputer,
                    platform::SettingsStore& settings) {
  ServerConn values = given;
  db::Connection master;
  try {
    master = db::openConnection(db::ConnectionRole::Master, connectionParams(values, kMasterDatabase));
  } catch (const std::exception&) {
    ui::information(otherComputer
                        ? QStringLiteral("连接失败,请输入正确的数据,确保与其它电脑的网络是连通的!")
                        : QStringLiteral("连接失败!"));
    return false;
  }
  if (mode == kModeAutomatic) {
    // The set-up runs as the engine's superuser; the client works through
    // its own login from here on.
    if (!createLocalAccountSet(master)) return false;
    // What "自动连接" saved before was for the private engine, whatever port
    // it listened on then.
    ServerConn saved = readServerSettings(settings);
    if (settings.value(QStringLiteral("Dlfs")) == kModeAutomatic) saved.port = values.port;
    const std::optional<ServerConn> client = prepareClientLogin(master, values, saved);
    if (!client) return false;
    values = *client;
    try {
      master = db::openConnection(db::ConnectionRole::Master, connectionParams(values, kMasterDatabase));
    } catch (const std::exception&) {
      ui::information(QStringLiteral("连接失败!"));
      return false;
    }
  }

  try {
    const bool listed =
        schema::masterTableExists(master) &&
        master.queryOne(QStringLiteral("select ztmc from tvl_sp_ztglb where yycx = ? and bbh = ? limit 1"),
                        {platform::kAppCode, platform::kAppVersion})
            .has_value();
    if (!listed) {
      ui::information(QStringLiteral("您还没有创建数据库,请先使用数据库管理工具创建数据库!"));
      return false;
    }
  } catch (const std::exception&) {
    ui::information(QStringLiteral("查询数据表tvl_sp_ztglb失败!"));
    return false;
  }

  serverConn() = values;
  try {
    saveServerSettings(settings, values, mode);
  } catch (const std::exception&) {
    // The settings still hold for this run.
  }
  return true;
}

}  // namespace sd::startup
