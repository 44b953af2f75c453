#include "core/startup/StartupRoute.h"

#include "core/db/Connections.h"
#include "core/platform/LocalEngine.h"
#include "core/startup/AccountSets.h"
#include "core/startup/ServerSettings.h"

namespace sd::startup {

StartRoute routeStartup(platform::SettingsStore& settings) {
  if (!settings.exists()) return StartRoute::AutomaticSetup;
  try {
    serverConn() = readServerSettings(settings);
    if (settings.value(QStringLiteral("Dlfs")) == kModeAutomatic) {
      // The private engine may be down after a restart of the computer.
      platform::LocalEngine().ensureRunning();
    }
    const db::Connection master = db::openConnection(
        db::ConnectionRole::Master, connectionParams(serverConn(), kMasterDatabase));
    const std::optional<QString> database =
        findAccountSet(master, settings.value(QStringLiteral("Initial Catalog")));

    if (settings.value(QStringLiteral("Showing")) != QStringLiteral("N")) return StartRoute::Picker;
    if (!database) return StartRoute::ConnectionForm;
    db::openConnection(db::ConnectionRole::AccountSet, connectionParams(serverConn(), *database));
    return StartRoute::Login;
  } catch (const std::exception&) {
    return StartRoute::ConnectionForm;
  }
}

}  // namespace sd::startup
