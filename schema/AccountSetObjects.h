#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::schema {

// What an account set's database holds that can run code or change what a
// statement does, read from the system catalogue: schemas, tables and other
// relations, column defaults, constraints, indexes, triggers with their
// enabled state, functions, operators, casts, rules, policies, event
// triggers, types, conversions, default privileges and extensions. Each
// object is keyed by its kind and name ("触发器sp_spb.sp_spb_marked",
// "函数sp_x(text)") and holds what it does. The extensions' own objects and
// the system's are left out.
using AccountSetObjects = QMap<QString, QString>;

// The objects of the database `conn` is connected to. Throws DbError.
AccountSetObjects accountSetObjects(const db::Connection& conn);

// What `now` differs from `made` by, in words for the administrator:
// "多出触发器sp_spb.x", "缺少函数sp_y(text)", "改动了函数sp_y(text)"; empty
// when they are the same.
QStringList objectDifferences(const AccountSetObjects& made, const AccountSetObjects& now);

// Throws DbError naming what the objects of the database `conn` is connected
// to differ from `made` by: something was added to a database being made
// between its last check and now.
void checkAccountSetObjects(const db::Connection& conn, const AccountSetObjects& made);

}  // namespace sd::schema
