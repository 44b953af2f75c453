#include "core/db/DbError.h"

namespace sd::db {

QString errorText(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.driverText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  return text;
}

DbError::DbError(const QString& text, const QString& sqlState)
    : std::runtime_error(text.toStdString()), sqlState_(sqlState) {}

DbError::DbError(const QString& context, const QSqlError& error)
    : std::runtime_error((context.isEmpty() ? errorText(error)
                                            : context + QStringLiteral(": ") + errorText(error))
                             .toStdString()),
      sqlState_(error.nativeErrorCode()) {}

}  // namespace sd::db
