/*
 * Carries the server login between the settings store, the password's own file, the program's
 * memory and the parameters a connection is opened with. Reading and saving both split a
 * ServerConn the same way, with the password going through SecretFile in the settings' folder.
 */
#include "core/startup/ServerSettings.h"

#include "core/platform/SecretFile.h"

namespace sd::startup {

ServerConn& serverConn() {
  // One object for the whole program, empty until assigned; callers get a reference and replace
  // its contents through it.
  static ServerConn conn;
  return conn;
}

ServerConn readServerSettings(const platform::SettingsStore& settings) {
  ServerConn c;
  c.port = settings.value(QStringLiteral("dkh"));
  c.serverName = settings.value(QStringLiteral("Data Source"));
  c.loginName = settings.value(QStringLiteral("dlm"));
  c.password = platform::SecretFile::serverPassword(settings.folder()).read();
  return c;
}

void saveServerSettings(platform::SettingsStore& settings, const ServerConn& conn,
                        const QString& mode) {
  settings.setValue(QStringLiteral("Data Source"), conn.serverName);
  settings.setValue(QStringLiteral("dlm"), conn.loginName);
  platform::SecretFile::serverPassword(settings.folder()).write(conn.password);
  settings.setValue(QStringLiteral("Dkh"), conn.port);
  settings.setValue(QStringLiteral("Dlfs"), mode);
}

void saveServerPassword(platform::SettingsStore& settings, const QString& password) {
  platform::SecretFile::serverPassword(settings.folder()).write(password);
}

std::optional<HostAndPort> splitHostPort(const QString& address) {
  const QString text = address.trimmed();
  const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
  // Exactly one colon, and not in first place: ":5433" has no host, and "::1" has two colons.
  if (colon <= 0 || text.count(QLatin1Char(':')) != 1) return std::nullopt;
  bool ok = false;
  const int port = text.mid(colon + 1).toInt(&ok);
  if (!ok || port <= 0 || port > 65535) return std::nullopt;
  return HostAndPort{text.left(colon).trimmed(), port};
}

db::ConnectionParams connectionParams(const ServerConn& conn, const QString& database) {
  db::ConnectionParams p;
  // A local instance is named "HOST\instance" and reached on this computer.
  p.host = conn.serverName.contains(QLatin1Char('\\')) ? QStringLiteral("127.0.0.1") : conn.serverName;
  bool ok = false;
  const int port = conn.port.trimmed().toInt(&ok);
  // An empty port, "abc" or "0" becomes 5432, while " 5433 " is trimmed and kept.
  p.port = ok && port > 0 ? port : 5432;
  p.user = conn.loginName;
  p.password = conn.password;
  p.database = database;
  return p;
}

}  // namespace sd::startup
