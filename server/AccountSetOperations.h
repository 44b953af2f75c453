#pragma once

#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::server {

// The operations of the account-set list that run on the login's connection
// to the master database, as a superuser.

// Creates the database `sjkmc` from the template `script` (its objects owned
// by the owner role, which the clients' login acts through) and lists it as
// the account set `ztmc`. A database that was made but could not be listed is
// dropped again. Throws.
void createAccountSet(const db::Connection& master, const QString& ztmc, const QString& sjkmc, const QString& bz,
                      const QString& script);

// Gives the clients' login a password when it has none yet (the first
// account set of this server) and yields it, so that the administrator can be
// told it once; nothing when it had one. Throws DbError.
std::optional<QString> ensureClientPassword(const db::Connection& master);

// Whether a server listening on `listenAddresses` (its listen_addresses
// setting) takes connections from other computers: it names an address other
// than this computer's own loopback ones.
bool acceptsOtherComputers(const QString& listenAddresses);

// What the administrator is told after an account set was made or restored:
// the password ensureClientPassword gave, with the computers whose clients
// need it. Nothing when the login had one, and nothing on the private
// engine, which only this computer reaches and whose clients give the login
// its password themselves on their first start. Throws DbError.
std::optional<QString> clientPasswordNotice(const db::Connection& master, bool privateEngine);

// How many connections of clients the database `sjkmc` has, this one's own
// left out. Throws DbError.
int clientConnectionCount(const db::Connection& master, const QString& sjkmc);

// Drops the database `sjkmc` when it exists, ending every connection to it
// first, then removes its row. A database already gone is not an error, so a
// delete that failed after the drop can be repeated. Throws.
void deleteAccountSet(const db::Connection& master, const QString& sjkmc);

}  // namespace sd::server
