#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::schema {

// The tables, views, sequences and functions of an account set that the
// connection's login cannot use as their owner (they belong to a role it is
// no member of), named for the administrator: "表sp_spb",
// "函数sp_draw_number(text, ...)". The extensions' own objects are left out;
// at most `limit` names. Empty for a superuser. Throws DbError.
QStringList objectsNotOwned(const db::Connection& conn, int limit = 10);

// The refusal that names them; empty when there are none.
QString notOwnedRefusal(const QStringList& objects);

}  // namespace sd::schema
