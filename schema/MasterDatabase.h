#pragma once

#include "core/db/Connection.h"

namespace sd::schema {

// The maintenance database of the server (postgres) holds the account-set
// list tvl_sp_ztglb and tvlcn_killspid(database name).

// True when the account-set list exists on the server `master` reaches.
bool masterTableExists(const db::Connection& master);
// Creates whatever of the two is missing. Throws DbError.
void ensureMasterObjects(const db::Connection& master);
// Ends the other connections to a database; returns how many were ended.
int killConnections(const db::Connection& master, const QString& database);

}  // namespace sd::schema
