#pragma once

#include <QString>
#include <optional>

#include "core/db/ConnectionParams.h"
#include "core/platform/SettingsStore.h"

namespace sd::startup {

// How the client reaches its database server (`serverConn`): filled from
// the settings at start-up and replaced by the connection form after a
// successful connection. The password is kept in memory only here; on disk
// it lives in a private file beside the settings, never in them.
struct ServerConn {
  QString serverName;
  QString loginName;
  QString password;
  QString port;
};

// The connection modes saved as "Dlfs".
inline const QString kModeAutomatic = QStringLiteral("1");
inline const QString kModeManual = QStringLiteral("2");
inline const QString kModeOtherComputer = QStringLiteral("3");

ServerConn& serverConn();

// The values saved by the last successful connection.
ServerConn readServerSettings(const platform::SettingsStore& settings);
// Saves "Data Source", "dlm", "Dkh", "Dlfs" and the password (in its file).
void saveServerSettings(platform::SettingsStore& settings, const ServerConn& conn,
                        const QString& mode);

// Saves only the password (in its file), as the connection form saves it:
// the server's administrator set the login a new one.
void saveServerPassword(platform::SettingsStore& settings, const QString& password);

// Connection parameters for a database of that server. A server given as
// "host:port" or an empty port falls back to 5432.
db::ConnectionParams connectionParams(const ServerConn& conn, const QString& database);

// A server's address typed with its port, "192.168.1.8:5433" or
// "server-name:5433": the host and the port. Nothing for an address without
// one, for a port that is no number from 1 to 65535, and for an IPv6 address
// (whose colons are no port).
struct HostAndPort {
  QString host;
  int port = 0;
};
std::optional<HostAndPort> splitHostPort(const QString& address);

// The server's maintenance database plays the master database.
inline const QString kMasterDatabase = QStringLiteral("postgres");

}  // namespace sd::startup
