#include "core/startup/StartupRoute.h"

#include <optional>

#include "core/db/Connections.h"
#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/AccountSets.h"
#include "core/startup/LocalSetup.h"
#include "core/startup/ServerSettings.h"

namespace sd::startup {

StartRoute routeStartup(platform::SettingsStore& settings, platform::LocalEngine* engine) {
  if (!settings.exists()) return StartRoute::AutomaticSetup;
  try {
    serverConn() = readServerSettings(settings);
    const bool automatic = settings.value(QStringLiteral("Dlfs")) == kModeAutomatic;
    std::optional<platform::LocalEngine> own;
    if (!engine) engine = &own.emplace();
    if (automatic || isPrivateEngineName(serverConn().serverName)) {
      // The private engine may be down after a restart of the computer, and
      // start on another port when something else took its own meanwhile.
      if (automatic) engine->ensureRunning();
      followLocalEnginePort(*engine, settings, serverConn());
      dropStoppedLocalCreation(*engine);
    } else {
      stopUnusedPrivateEngine(settings, engine);
    }
    db::Connection master;
    try {
      master = db::openConnection(db::ConnectionRole::Master, connectionParams(serverConn(), kMasterDatabase));
    } catch (const std::exception&) {
      // A server that answers has refused the saved login: its password was
      // changed since (the manager's "客户端密码").
      if (db::serverAnswers(connectionParams(serverConn(), kMasterDatabase))) return StartRoute::LoginRefused;
      throw;
    }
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
