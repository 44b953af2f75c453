#include "core/dictionary/KindFilter.h"

#include "core/data/SqlNames.h"

namespace sd::dictionary {

QString kindFilterString(const QStringList& names, bool exclude) {
  if (names.isEmpty()) return {};
  const QChar delimiter = exclude ? QLatin1Char('\\') : QLatin1Char('/');
  QString value = delimiter;
  for (const QString& name : names) value += name + delimiter;
  return value;
}

namespace {

// The delimiter of a list value ('/' before '\\'), a null one for a plain
// name; false when the list does not begin and end with it.
bool listDelimiter(const QString& value, QChar* delimiter) {
  *delimiter = QChar();
  if (value.contains(QLatin1Char('/'))) {
    *delimiter = QLatin1Char('/');
  } else if (value.contains(QLatin1Char('\\'))) {
    *delimiter = QLatin1Char('\\');
  } else {
    return true;
  }
  return value.startsWith(*delimiter) && value.endsWith(*delimiter);
}

}  // namespace

bool namedValuesCondition(const QString& expression, const QStringList& names, const QStringList& values,
                          const QString& value, QString* condition, QVariantList* params) {
  condition->clear();
  QChar delimiter;
  if (!listDelimiter(value, &delimiter)) return false;
  if (value.isEmpty()) return true;
  if (delimiter.isNull()) {
    const qsizetype i = names.indexOf(value);
    if (i < 0 || i >= values.size()) return true;
    *condition = expression + QStringLiteral(" = ?");
    *params << values[i];
    return true;
  }
  QStringList chosen;
  for (const QString& name : value.split(delimiter, Qt::SkipEmptyParts)) {
    const qsizetype i = names.indexOf(name);
    if (i >= 0 && i < values.size() && !chosen.contains(values[i])) chosen << values[i];
  }
  if (chosen.isEmpty()) return true;
  *condition = expression + QStringLiteral(" = any(?::text[])");
  if (delimiter == QLatin1Char('\\')) *condition = QStringLiteral("not (") + *condition + QLatin1Char(')');
  *params << data::textArrayLiteral(chosen);
  return true;
}

bool kindFilterCondition(const QString& column, const QString& value, QString* condition, QVariantList* params) {
  // A column may be qualified by its table's alias ("d.ckmc").
  for (const QString& part : column.split(QLatin1Char('.'))) data::requireSqlIdentifier(part);
  condition->clear();
  if (value.isEmpty()) return true;
  QChar delimiter;
  if (!listDelimiter(value, &delimiter)) return false;
  if (delimiter.isNull()) {
    *condition = column + QStringLiteral(" = ?");
    *params << value;
    return true;
  }
  const QStringList names = value.split(delimiter, Qt::SkipEmptyParts);
  // Delimiters alone name nothing: the rows whose name is empty.
  if (names.isEmpty()) {
    *condition = column + QStringLiteral(" = ?");
    *params << QString();
    return true;
  }
  // The names travel as one bound text array; the column's comparison
  // (citext: without letter case) applies to each.
  *condition = column + QStringLiteral(" = any(?::citext[])");
  if (delimiter == QLatin1Char('\\')) *condition = QStringLiteral("not (") + *condition + QLatin1Char(')');
  *params << data::textArrayLiteral(names);
  return true;
}

}  // namespace sd::dictionary
