#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace sd::db {

// SQLSTATE codes the program gives failures it finds itself: a statement on a
// connection that is not open, and a connection that broke during a call
// (the server or the network went away without a code of the server's).
inline const QString kNoConnectionState = QStringLiteral("08003");
inline const QString kBrokenConnectionState = QStringLiteral("08006");

// A failed database operation. what() carries the server's own text, for the
// log and for the tests; an operator reads operatorText() instead.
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
// lost; a value beyond a column's range or length named by the column's
// caption in the windows, ColumnCaptions.h), the message itself for the
// program's own functions (they raise Chinese texts), and for anything else
// that the database refused the operation. The technical text is in the log
// already (Connection logs every failure where it happens).
QString operatorText(const DbError& error);
// The same for any exception: a DbError as above, anything else its text
// when that is one of the program's Chinese sentences, and empty otherwise
// (the caller's own sentence says what failed).
QString operatorText(const std::exception& error);

// Whether the failure is a wait for other sessions that ran out (a lock
// held too long, a deadlock, a statement past its time): the same operation
// may go through when tried again.
bool isBusy(const std::exception& error);
// Whether the connection to the server is gone or was never open.
bool isConnectionLost(const std::exception& error);
// Whether the server refused a right of the login (42501): operatorText
// names the object.
bool isRefusedRight(const std::exception& error);
// Busy or connection lost: a failure of the moment, not of the data, which
// the operator is told as it is whatever the operation was.
inline bool isPassing(const std::exception& error) { return isBusy(error) || isConnectionLost(error); }
// What the operator reads of a failure: a failure of the moment as such
// (operatorText), any other as `otherwise`, the caller's sentence for what
// failed.
inline QString passingTextOr(const std::exception& error, const QString& otherwise) {
  return isPassing(error) ? operatorText(error) : otherwise;
}

}  // namespace sd::db
