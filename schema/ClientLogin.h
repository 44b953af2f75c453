#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/platform/AppIdentity.h"

namespace sd::schema {

// The login every client works through. It is no superuser: it owns the
// objects of the account sets (so that the program may add goods columns and
// empty tables) and has no other power: no file or program access, no roles,
// no databases of its own. The administrator's superuser creates, restores and
// deletes account sets. All operators share it; their rights are the program's.
inline const QString kClientLogin = platform::kAppCode + QStringLiteral("_client");

// Creates the login when it is missing, without a password (it cannot log in
// before it gets one), holds it to its few powers, and lets it read the
// account-set list when the master database `master` has it. Throws DbError.
void ensureClientLogin(const db::Connection& master);
// Whether the login has a password.
bool clientLoginHasPassword(const db::Connection& master);
// Gives the login a new password. Only its SCRAM verifier travels to the
// server, so the password is in no statement and no server log.
void setClientLoginPassword(const db::Connection& master, const QString& password);

}  // namespace sd::schema
