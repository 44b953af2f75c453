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

bool kindFilterCondition(const QString& column, const QString& value, QString* condition, QVariantList* params) {
  // A column may be qualified by its table's alias ("d.ckmc").
  for (const QString& part : column.split(QLatin1Char('.'))) data::requireSqlIdentifier(part);
  condition->clear();
  if (value.isEmpty()) return true;
  QChar delimiter;
  if (value.contains(QLatin1Char('/'))) {
    delimiter = QLatin1Char('/');
  } else if (value.contains(QLatin1Char('\\'))) {
    delimiter = QLatin1Char('\\');
  } else {
    *condition = column + QStringLiteral(" = ?");
    *params << value;
    return true;
  }
  if (!value.startsWith(delimiter) || !value.endsWith(delimiter)) return false;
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
  QString array = QStringLiteral("{");
  for (int i = 0; i < names.size(); ++i) {
    QString n = names[i];
    n.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    if (i > 0) array += QLatin1Char(',');
    array += QLatin1Char('"') + n + QLatin1Char('"');
  }
  array += QLatin1Char('}');
  *params << array;
  return true;
}

}  // namespace sd::dictionary
