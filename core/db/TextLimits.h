#pragma once

#include <QHash>
#include <QString>

#include "core/db/Connection.h"

namespace sd::db {

// The longest text each column of a table takes, from the account set's
// catalogue sp_text_limits (the database checks the same lengths); columns
// that take any length are absent. Read once per database and table and kept
// for the process; a connection that is not open gives nothing.
QHash<QString, int> textLimits(const Connection& conn, const QString& table);
// 0 when the column takes any length.
int textLimit(const Connection& conn, const QString& table, const QString& column);

// The length of a text as the database counts it (characters, not UTF-16 units).
int storedLength(const QString& text);

}  // namespace sd::db
