#pragma once

#include <QList>
#include <QString>

namespace sd::startup {

// A PostgreSQL instance on this computer: a cluster of the system's
// PostgreSQL packages or the client's private engine.
struct LocalInstance {
  QString name;  // "HOSTNAME\15/main", "HOSTNAME\STOCKDESK"
  int port = 0;
};

// The instances of this computer, clusters first (as the system lists them),
// then the private engine when it has been set up.
QList<LocalInstance> localInstances();

// Parses the table the system's cluster lister prints (version, cluster,
// port, status, owner, data folder, log file) into instances of `host`.
QList<LocalInstance> parseClusterList(const QString& output, const QString& host);

// True when `server` names an instance of this computer ("HOST\name").
bool isLocalInstanceName(const QString& server);

}  // namespace sd::startup
