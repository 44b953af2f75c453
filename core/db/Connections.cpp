#include "core/db/Connections.h"

#include <QUuid>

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

OwnConnection::OwnConnection(const ConnectionParams& params)
    : name_(QStringLiteral("own-") + QUuid::createUuid().toString(QUuid::Id128)),
      conn_(Connection::open(name_, params)) {}

OwnConnection::~OwnConnection() { Connection::remove(name_); }

}  // namespace sd::db
