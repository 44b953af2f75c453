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

}  // namespace sd::db
