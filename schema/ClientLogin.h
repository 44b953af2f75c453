#pragma once

#include <optional>

#include <QString>

#include "core/db/Connection.h"
#include "core/platform/AppIdentity.h"

namespace sd::schema {

// The role that owns the objects inside every account set: its tables,
// functions, sequences and types. It cannot log in. The account-set databases
// themselves belong to the administrator, so that nobody acting through this
// role may drop, rename or close one.
inline const QString kOwnerRole = platform::kAppCode + QStringLiteral("_owner");

// The login every client works through. It is no superuser: it acts through
// its membership of the owner role (so that the program may add goods
// columns and empty tables) and has no other power: no file or program
// access, no roles, no databases, no account set's database of its own. The
// administrator's superuser creates, restores and deletes account sets. All
// operators share it; their rights are the program's.
inline const QString kClientLogin = platform::kAppCode + QStringLiteral("_client");

// Creates the owner role and the login when missing, the login without a
// password (it cannot log in before it gets one), holds both to their few
// powers, makes the login a member of the owner role, and lets it read the
// account-set list when the master database `master` has it. Throws DbError.
void ensureClientLogin(const db::Connection& master);
// Whether the login has a password.
bool clientLoginHasPassword(const db::Connection& master);
// Gives the login a new password. Only its SCRAM verifier travels to the
// server in the statement that sets it; when the master database has the
// administrator's copy (sd_client_password), the password is kept there in
// the same transaction, with the server's logging of that statement off.
void setClientLoginPassword(const db::Connection& master, const QString& password);
// The login's password as it was last set through setClientLoginPassword,
// when it was kept and is still the login's. Only a superuser reads it; for
// anyone else the server refuses (DbError).
std::optional<QString> keptClientPassword(const db::Connection& master);
// The same for any login `role`.
void setLoginPassword(const db::Connection& master, const QString& role, const QString& password);

// Creates the login `name` with `password`: a member of the owner role with
// no other power, for one piece of work that may not run as the
// administrator (a restore loads a file through it). Throws DbError.
void createOwnerMemberLogin(const db::Connection& master, const QString& name, const QString& password);
// Drops the login `name` when it exists. Throws DbError (while it still owns
// something).
void dropLogin(const db::Connection& master, const QString& name);

}  // namespace sd::schema
