#include "core/db/Connections.h"

#include <QSqlDatabase>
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
  const QString name = connectionName(role);
  // A connection's name is its identity (every window's handle names it), so
  // the new one cannot be opened aside and renamed: it is tried first under a
  // name of its own while the role's connection stays.
  if (QSqlDatabase::contains(name)) {
    const OwnConnection trial(params);
  }
  return Connection::open(name, params);
}

Connection connection(ConnectionRole role) { return Connection(connectionName(role)); }

void closeConnection(ConnectionRole role) { Connection::remove(connectionName(role)); }

OwnConnection::OwnConnection(const ConnectionParams& params)
    : name_(QStringLiteral("own-") + QUuid::createUuid().toString(QUuid::Id128)),
      conn_(Connection::open(name_, params)) {}

OwnConnection::~OwnConnection() { Connection::remove(name_); }

}  // namespace sd::db
