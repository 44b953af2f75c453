#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace sd::db {

// A failed database operation. what() carries the server's own text, so a
// window can put it into its message after its own sentence.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& text, const QString& sqlState = QString());
  DbError(const QString& context, const QSqlError& error);

  QString text() const { return QString::fromUtf8(what()); }
  // SQLSTATE code of the server error, empty when the failure was local.
  QString sqlState() const { return sqlState_; }

 private:
  QString sqlState_;
};

// The text of a driver error: the server's message, or the driver's when the
// server said nothing.
QString errorText(const QSqlError& error);

// What an operator is told of a failure, in Chinese: the cause by the
// server's error code (too long, duplicate, in use, missing, busy, connection
// lost), the message itself for the program's own functions (they raise
// Chinese texts), and for anything else that the database refused the
// operation. The technical text is in the log already (Connection logs every
// failure where it happens).
QString operatorText(const DbError& error);
// The same for any exception: a DbError as above, anything else its text.
QString operatorText(const std::exception& error);

}  // namespace sd::db
