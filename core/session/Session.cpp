/*
 * Each record lives in a function-local static, built empty on first use and returned by
 * reference, so callers share and change one object. The format functions give an empty string for
 * an invalid date or time.
 */
#include "core/session/Session.h"

namespace sd::session {

User& curUser() {
  static User user;
  return user;
}

Company& curCompany() {
  static Company company;
  return company;
}

QList<CustomGoodsColumn>& customGoodsColumns() {
  static QList<CustomGoodsColumn> columns;
  return columns;
}

QList<CustomFilterColumn>& customFilterColumns() {
  static QList<CustomFilterColumn> columns;
  return columns;
}

QString& customColumnSelectList() {
  static QString list;
  return list;
}

// While czybh is still empty, the answer is false.
bool isAdministrator() { return curUser().czybh == kAdministratorCode; }

QString formatDate(const QDate& date) { return date.toString(kDateFormat); }

QString formatTime(const QTime& time) { return time.toString(kTimeFormat); }

QString formatDateTime(const QDateTime& dateTime) { return dateTime.toString(kDateTimeFormat); }

QString formatLongDate(const QDate& date) { return date.toString(kLongDateFormat); }

}  // namespace sd::session
