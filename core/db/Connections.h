#pragma once

#include "core/db/Connection.h"

namespace sd::db {

// The two connections the client keeps: the server's maintenance database
// (the account-set list) and the account set the operator works in.
enum class ConnectionRole { Master, AccountSet };

QString connectionName(ConnectionRole role);

// Opens the connection of a role, replacing an earlier one only once the new
// one has opened: a failed attempt (DbError) leaves the connection the role
// had as it was, open or not.
Connection openConnection(ConnectionRole role, const ConnectionParams& params);
// The open connection of a role (a handle that is not open when there is none).
Connection connection(ConnectionRole role);
void closeConnection(ConnectionRole role);

// A connection of its own to the database of `params`, for work on a thread
// of its own: a Qt SQL connection serves only the thread that opened it.
// Opened (DbError when it cannot be) and closed on the thread that holds it,
// under a name no other connection has.
class OwnConnection {
 public:
  explicit OwnConnection(const ConnectionParams& params);
  ~OwnConnection();
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;
  const Connection& operator*() const { return conn_; }

 private:
  QString name_;
  Connection conn_;
};

inline Connection masterConnection() { return connection(ConnectionRole::Master); }
inline Connection accountSetConnection() { return connection(ConnectionRole::AccountSet); }

}  // namespace sd::db
