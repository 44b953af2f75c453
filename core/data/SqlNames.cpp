/*
 * Builds the pieces of SQL text that cannot be plain bound values, and escapes texts for LIKE
 * patterns and array literals. Names are checked and refused rather than escaped.
 */
#include "core/data/SqlNames.h"

#include <stdexcept>

namespace sd::data {

bool isSqlIdentifier(const QString& name) {
  // PostgreSQL cuts identifiers beyond 63 bytes; the accepted characters are all ASCII, so
  // characters count as bytes.
  if (name.isEmpty() || name.size() > 63) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name.at(i).unicode();
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

void requireSqlIdentifier(const QString& name) {
  if (!isSqlIdentifier(name)) {
    throw std::invalid_argument("not a plain SQL name: \"" + name.toStdString() + "\"");
  }
}

QString likeLiteral(const QString& text) {
  QString escaped = text;
  // The backslash goes first, or those added for "%" and "_" would be doubled too.
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return escaped;
}

QString sqlName(const QString& name) {
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  // An empty part, as in "a." or ".b", is refused by the check in the recursive call.
  if (dot >= 0) return sqlName(name.left(dot)) + QLatin1Char('.') + sqlName(name.mid(dot + 1));
  requireSqlIdentifier(name);
  // PostgreSQL folds unquoted names to lower case, so capitals survive only in quotes.
  return name == name.toLower() ? name : QLatin1Char('"') + name + QLatin1Char('"');
}

QString codeKey(const QString& column) {
  return QStringLiteral("lower(") + column + QStringLiteral("::text collate \"C\")");
}

QString textArrayLiteral(const QStringList& texts) {
  QString array = QStringLiteral("{");
  for (qsizetype i = 0; i < texts.size(); ++i) {
    QString t = texts[i];
    // Inside the quotes commas, braces and the word NULL are plain text.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    if (i > 0) array += QLatin1Char(',');
    array += QLatin1Char('"') + t + QLatin1Char('"');
  }
  return array + QLatin1Char('}');
}

}  // namespace sd::data
