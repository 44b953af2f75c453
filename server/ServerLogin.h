#pragma once

#include <QList>
#include <QString>

#include "core/db/Connection.h"
#include "core/startup/LocalInstances.h"

namespace sd::server {

// Where an instance text of the login dialog leads: the name of an instance
// of this computer ("HOST\15/main", the private engine "HOST\STOCKDESK") is
// reached on 127.0.0.1 at its port; "host" or "host:port" is a server
// anywhere (port 5432 when none is given); a folder ("/run/postgresql") is
// the Unix socket of a server of this computer.
struct ServerAddress {
  QString host;
  int port = 5432;
  bool privateEngine = false;
  QString engineFolder = {};  // where the private engine lives; this user's engine when empty
};

ServerAddress resolveInstance(const QString& instance, const QList<startup::LocalInstance>& local);

// The instance the login box starts on when none is remembered: the private
// engine whenever this computer has it, whatever else was found; else the
// only instance found; empty when several were found without the engine,
// or none.
QString startingInstance(const QList<startup::LocalInstance>& local);

// The parameters of a login to `database`. The private engine is reached
// through the socket in its own data folder, never over TCP; an empty
// password means the engine's own superuser password, which only this
// computer's user can read; any other password is sent as typed.
db::ConnectionParams loginParams(const ServerAddress& address, const QString& login, const QString& password,
                                 const QString& database);

// After the login's connection to the master database opened: checks that
// the login is a superuser (creating, restoring and deleting databases need
// one), creates the account-set list when it is missing and checks that the
// login reads it. Returns the message to show, empty when all is well.
QString prepareMaster(const db::Connection& master);

// The maintenance database that plays the master database.
inline const QString kMasterDatabase = QStringLiteral("postgres");

// The connection of the login, to the master database, on the window's thread.
inline const QString kManagerConnection = QStringLiteral("server-master");

// A successful login: what the re-login and every further connection (the
// restore, the shrink, the scheduled work) need. The password lives only
// here, in memory, for the life of the process.
struct ManagerLogin {
  QString instance;  // as it stood in the instance box
  QString login;
  ServerAddress address;
  db::ConnectionParams master;
};

}  // namespace sd::server
