#pragma once

#include <QString>
#include <optional>

#include "core/db/Connection.h"
#include "core/platform/HostInfo.h"

namespace sd::server {

// The operations of the account-set list that run on the login's connection
// to the master database, as a superuser.

// Creates the database `sjkmc` from the template `script` (its objects owned
// by the owner role, which the clients' login acts through) and lists it as
// the account set `ztmc`. The database is made under a name of its own
// (kCreatingPrefix), closed to everyone but superusers, and a mark in the
// master database (schema/CreationMarks.h) names it from before it is made;
// only when it is complete does it take the name `sjkmc`, open to the owner
// role, and get listed, in one transaction that also removes the mark.
// Wherever `master`'s session stops, either the set stands complete, open and
// listed, or nothing but the closed database the mark names, which the
// manager's next start drops. A failure drops what was made. Throws.
void createAccountSet(const db::Connection& master, const QString& ztmc, const QString& sjkmc, const QString& bz,
                      const QString& script);

// Gives the clients' login a password when it has none yet (the first
// account set of this server) and yields it, so that the administrator can be
// told it once; nothing when it had one. Throws DbError.
std::optional<QString> ensureClientPassword(const db::Connection& master);

using platform::acceptsOtherComputers;

// What the administrator is told after an account set was made or restored:
// the password ensureClientPassword gave, with the computers whose clients
// need it (serverAccessNotice). Nothing when the login had one, and nothing
// on a private engine that only this computer reaches, whose clients give the
// login its password themselves on their first start. Throws DbError.
std::optional<QString> clientPasswordNotice(const db::Connection& master, bool privateEngine);

// Who may connect to the server of `master`, by its own settings (which the
// manager never changes on a server it did not install): with which address,
// port and login the other computers connect when it listens on the network;
// else that only this computer may, and how that is changed. Throws DbError.
QString serverAccessNotice(const db::Connection& master);
// The same for the database of this computer just installed, listening on
// `port`, for the office (`otherComputers`) or for this computer alone.
QString engineAccessNotice(bool otherComputers, int port);
// What the administrator is told once the office's database of this computer
// listens on `port` instead: every operator's computer types the new port.
QString portMovedNotice(int port);

inline const QString kOnlySuperuserRenews = QStringLiteral("只有数据库的超级用户才能设置客户端的密码!");
// Gives the clients' login a new password made at random and yields it (the
// manager's "客户端密码"): the one way to a password nobody wrote down. Only
// a superuser may: std::runtime_error with kOnlySuperuserRenews for any
// other login; DbError when the server failed.
QString renewClientPassword(const db::Connection& master);
// Where the clients' password comes from before the first account set.
inline const QString kPasswordWithFirstSet =
    QStringLiteral("客户端的密码在创建第一个数据库后显示,以后也可以用[客户端密码]查看。");
inline const QString kOnlySuperuserReads = QStringLiteral("只有数据库的超级用户才能查看客户端的密码!");
// What "客户端密码" shows first: the login and its current password as the
// manager kept it, what every operator's computer enters, and where other
// computers connect; before the login has any password, that the first
// account set gives it one; when no kept password is the login's (it was
// set elsewhere), says so and that a new one can be set. Only a superuser may:
// std::runtime_error with kOnlySuperuserReads for any other login; DbError
// when the server failed.
QString currentPasswordText(const db::Connection& master);
// What the administrator is shown of it: the login, the password, that
// every operator's computer enters it once in the connection form, and
// where other computers connect.
QString renewedPasswordText(const db::Connection& master, const QString& password);

// How many connections of clients the database `sjkmc` has, this one's own
// left out. Throws DbError.
int clientConnectionCount(const db::Connection& master, const QString& sjkmc);

// Drops the database `sjkmc` when it exists, ending every connection to it
// first, then removes its row. A database already gone is not an error, so a
// delete that failed after the drop can be repeated. Throws.
void deleteAccountSet(const db::Connection& master, const QString& sjkmc);

}  // namespace sd::server
