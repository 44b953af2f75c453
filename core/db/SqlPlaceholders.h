#pragma once

#include <QByteArray>
#include <QString>

namespace sd::db {

// A statement with "?" placeholders as the server's parameterised call takes
// it: each "?" outside literals, quoted names, comments and dollar-quoted
// bodies becomes $1, $2, … in order. The text is UTF-8.
struct NumberedStatement {
  QByteArray text;
  int placeholders = 0;
};

NumberedStatement numberPlaceholders(const QString& sql);

// The same for a piece of a statement that follows `after` placeholders:
// its first "?" becomes $<after + 1>.
NumberedStatement numberPlaceholders(const QString& sql, int after);

}  // namespace sd::db
