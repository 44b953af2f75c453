#pragma once

#include "core/platform/SettingsStore.h"
#include "core/startup/ServerSettings.h"

namespace sd::startup {

// The second half of "连接&O" (and of the first start's automatic set-up):
// connects the master connection to the server, creates the local account set
// in automatic mode (then connecting again through the clients' login, which
// is what is saved), checks that the server lists an account set of this
// program and version, and saves the settings. Shows the step's message and
// returns false when any step fails; nothing is saved then.
bool connectAndSave(const ServerConn& values, const QString& mode, bool otherComputer,
                    platform::SettingsStore& settings);

}  // namespace sd::startup
