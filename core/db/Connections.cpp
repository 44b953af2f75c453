#include "core/db/Connections.h"

namespace sd::db {

QString connectionName(ConnectionRole role) {
  switch (role) {
    case ConnectionRole::Master:
      return QStringLiteral("master");
    case ConnectionRole::AccountSet:
      return QStringLiteral("accountset");
  }
  return {};
}

Connection openConnection(ConnectionRole role, const ConnectionParams& params) {
  return Connection::open(connectionName(role), params);
}

Connection connection(ConnectionRole role) { return Connection(connectionName(role)); }

void closeConnection(ConnectionRole role) { Connection::remove(connectionName(role)); }

}  // namespace sd::db
