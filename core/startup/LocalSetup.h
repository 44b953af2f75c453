#pragma once

#include <optional>

#include "core/db/Connection.h"
#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/ServerSettings.h"

namespace sd::startup {

// The name under which the automatically made account set is listed.
inline const QString kAutomaticAccountSetName = QStringLiteral("数据库(自动)");

// Makes sure the private local engine exists and runs, and yields the values
// to connect to it; shows a message and yields nothing when it cannot.
std::optional<ServerConn> prepareLocalEngine(platform::LocalEngine& engine);

// True when `server` is the private engine's instance name as the connection
// form lists it ("HOSTNAME\STOCKDESK", any letter case).
bool isPrivateEngineName(const QString& server);

// For settings that lead to the private engine (saved by "自动连接", or by a
// manual connection to its instance name): `conn` takes the port the engine
// is to be found on now, its port file, which a start may have changed
// since the settings were saved; the settings keep the new port.
void followLocalEnginePort(const platform::LocalEngine& engine, platform::SettingsStore& settings, ServerConn& conn);

// On the master connection of the local engine (its superuser): creates the
// account-set list and the clients' login when missing and, when the list
// holds no account set of this program and version, the account set
// "数据库(自动)" from the template file in the data folder (the database the
// superuser's, its objects the owner role's, which the clients' login acts
// through), then lists it. A database that could not be made is never
// listed. Returns false after a message when something failed.
bool createLocalAccountSet(const db::Connection& master);

// After createLocalAccountSet, on the same connection: yields the values the
// client connects with from then on, `admin`'s server with the clients'
// login. The password `saved` holds for that server and login (what the
// client saved last) stays as long as it opens the login. Otherwise the login
// gets a new password; when it had one before, which clients connected by
// hand may use, a message says that it changed. Nothing after a message when
// it failed.
std::optional<ServerConn> prepareClientLogin(const db::Connection& master, const ServerConn& admin,
                                             const ServerConn& saved);

}  // namespace sd::startup
