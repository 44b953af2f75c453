#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::db {

// Who holds the tables `tables` (names of the program's own tables) in a
// mode that keeps a writer of them waiting, other than this session: one
// text per session, "程序 stockdesk,地址 192.168.1.5,进程 4321" (the
// application name the session gave, or 未知程序; the client's address, or
// 本机 for a local socket), in the order of the sessions' start. Empty when
// nobody does, or when the server does not tell this session (another
// role's sessions without the right to read them show as 未知程序).
QStringList lockHolders(const Connection& conn, const QStringList& tables);

// The operator's text of a save that could not take what `holders` hold:
// "<what>正被其他用户使用(<holder>;<holder>),请稍后再试!", or without the
// bracket when nobody is named.
QString heldText(const QString& what, const QStringList& holders);

}  // namespace sd::db
