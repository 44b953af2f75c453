#pragma once

#include <QList>
#include <QString>

namespace sd::startup {

// A PostgreSQL instance on this computer: a cluster of the system's
// PostgreSQL packages or the client's private engine.
struct LocalInstance {
  QString name;  // "HOSTNAME\15/main", "HOSTNAME\STOCKDESK"
  int port = 0;
  QString version;      // the major release ("15"); empty when unknown
  QString cluster;      // the cluster's name ("main"); empty for the private engine
  bool online = false;  // as the cluster lister saw it; not known for the private engine
  bool privateEngine = false;
  QString engineFolder = {};  // where the private engine lives; this user's engine when empty (tests)
};

// The instances of this computer, clusters first (as the system lists them),
// then the private engine when it has been set up.
QList<LocalInstance> localInstances();

// Parses the table the system's cluster lister prints (version, cluster,
// port, status, owner, data folder, log file) into instances of `host`.
QList<LocalInstance> parseClusterList(const QString& output, const QString& host);

// The name of the private engine ("HOSTNAME\STOCKDESK").
QString privateEngineName();

// True when `server` names an instance of this computer ("HOST\name").
bool isLocalInstanceName(const QString& server);

}  // namespace sd::startup
