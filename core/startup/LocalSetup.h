#pragma once

#include <optional>

#include "core/db/Connection.h"
#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/ServerSettings.h"

namespace sd::startup {

// The name under which the automatically made account set is listed.
inline const QString kAutomaticAccountSetName = QStringLiteral("数据库(自动)");

// What the operator is told when the private engine could not be made or started.
QString engineFailureText(const std::exception& e);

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

// At every start of the client whose settings lead to this user's own
// engine: what a client killed inside the creation of the automatic account
// set left there (the closed database its mark names, once the mark's
// session has ended) is dropped with the mark, on the engine's superuser's
// connection through the engine's own socket. Nothing is said; a creation
// still under way is left alone, and what cannot be done now is left for a
// later start.
void dropStoppedLocalCreation(const platform::LocalEngine& engine);

// Whether `conn` (saved with `mode`) leads to the private engine of this
// computer: "自动连接", its instance name, or its port at an address of this
// computer.
bool leadsToPrivateEngine(const ServerConn& conn, const QString& mode, const platform::LocalEngine& engine);

// Once the settings lead to another server, the private engine the first
// start made has nothing to do: it is stopped (gently: a session still open
// on it ends first) and stays down until the operator goes back to it
// ("自动连接", its instance name). An engine installed for the office, which
// other computers use, is left running. `engine` stands for the user's
// private engine (tests).
void stopUnusedPrivateEngine(const platform::SettingsStore& settings, platform::LocalEngine* engine = nullptr);

// On the master connection of the local engine (its superuser): creates the
// account-set list and the clients' login when missing and, when the list
// holds no account set of this program and version, the account set
// "数据库(自动)" from the template file in the data folder (the database the
// superuser's, its objects the owner role's, which the clients' login acts
// through), then lists it. The set is made under a name of its own with a
// mark in the master database and takes its name and its row in one
// transaction once complete (schema::createMarkedAccountSet), so that a start
// stopped midway leaves nothing under the name; the next one drops what the
// stopped creation left (when its session has ended) and makes the set
// again. A start whose set is listed drops such leftovers too (a creation
// stopped while another start made the set). A database that could not be
// made is never listed. Returns false
// after a message when something failed.
bool createLocalAccountSet(const db::Connection& master);

// After createLocalAccountSet, on the same connection: yields the values the
// client connects with from then on, `admin`'s server with the clients'
// login. The password `saved` holds for that server and login (what the
// client saved last) stays as long as it opens the login. Otherwise the login
// gets a new password; when it had one before, which clients connected by
// hand may use, a message says that it changed; on an engine installed for the
// office (other computers use that password) it stays, and nothing comes
// after kOfficePasswordNeeded. Nothing after a message when it failed.
// What "自动连接" says on an engine installed for the office whose clients'
// login has a password this computer does not know.
inline const QString kOfficePasswordNeeded = QStringLiteral(
    "这台电脑的数据库供办公室的多台电脑共用,客户端的密码由管理员在数据库管理工具里设置。\n"
    "请选择“手动连接”,输入实例名、登录名与管理员给的登录名密码进行连接。");
std::optional<ServerConn> prepareClientLogin(const db::Connection& master, const ServerConn& admin,
                                             const ServerConn& saved);

}  // namespace sd::startup
