#pragma once

#include <QString>

namespace sd::db {

// Where a connection goes. host may be a host name, an address or the
// folder of a Unix socket. The password travels only in memory.
struct ConnectionParams {
  QString host;
  int port = 5432;
  QString user;
  QString password;
  QString database;
  // Where the session looks for names not qualified by a schema; empty for
  // the server's default. A session with more rights than the clients' sets
  // "pg_catalog, pg_temp" in an account set (kCatalogueOnlyPath), so that no
  // table, function or operator made there stands in for a built-in one.
  QString searchPath;
};

inline const QString kCatalogueOnlyPath = QStringLiteral("pg_catalog, pg_temp");

}  // namespace sd::db
