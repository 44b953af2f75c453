#pragma once

#include "core/db/Connection.h"

namespace sd::db {

// The two connections the client keeps: the server's maintenance database
// (the account-set list) and the account set the operator works in.
enum class ConnectionRole { Master, AccountSet };

QString connectionName(ConnectionRole role);

// Opens the connection of a role, replacing an earlier one.
Connection openConnection(ConnectionRole role, const ConnectionParams& params);
// The open connection of a role (a handle that is not open when there is none).
Connection connection(ConnectionRole role);
void closeConnection(ConnectionRole role);

inline Connection masterConnection() { return connection(ConnectionRole::Master); }
inline Connection accountSetConnection() { return connection(ConnectionRole::AccountSet); }

}  // namespace sd::db
