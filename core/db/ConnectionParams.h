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
};

}  // namespace sd::db
