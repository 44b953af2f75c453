/*
 * Builds the rows of user-defined goods columns for a filter dialog from the session's columns,
 * and turns the filled-in rows into SQL conditions. Rows leave customColumnRows with empty values,
 * are filled in elsewhere, and come back to customColumnConditions. Both functions rely on the
 * caller's isColumnCode check. Column codes and the alias become SQL text, so they are checked
 * first; what the operator typed travels only as a bound parameter.
 */
#include "core/dictionary/CustomColumnFilter.h"

#include <stdexcept>

#include "core/data/NumberInput.h"
#include "core/data/SqlNames.h"
#include "core/dictionary/FilterDescription.h"
#include "core/session/Session.h"

namespace sd::dictionary {
namespace {

bool yes(const QString& flag) { return flag.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0; }

QStringList commonValuesOf(const QString& lines) {
  QStringList values;
  for (const QString& line : lines.split(QLatin1Char('\n'))) {
    const QString value = line.trimmed();
    if (!value.isEmpty()) values << value;
  }
  return values;
}

// The row's column as SQL text, after making sure it is a column the
// program gave.
QString columnText(const FilterCustomColumns& how, const QString& code) {
  // The check is repeated here because the rows come back from the caller; a null isColumnCode
  // refuses every code.
  if (!how.isColumnCode || !how.isColumnCode(code)) {
    throw std::invalid_argument("not a user-defined column code: \"" + code.toStdString() + "\"");
  }
  data::requireSqlIdentifier(code);
  if (how.alias.isEmpty()) return code;
  data::requireSqlIdentifier(how.alias);
  return how.alias + QLatin1Char('.') + code;
}

}  // namespace

QList<CustomColumnRow> customColumnRows(const FilterCustomColumns& how, bool forPicker) {
  QList<CustomColumnRow> rows;
  if (!how.isColumnCode) return rows;
  const bool documentsOnly = how.documentsOnly || forPicker;
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    if (documentsOnly && yes(c.zdjzbxs)) continue;
    if (!how.isColumnCode(c.zdbh)) continue;
    CustomColumnRow row{.code = c.zdbh, .caption = c.zdmc, .kind = c.nx, .commonValues = commonValuesOf(c.cyz)};
    // Runs after the row is built because containsMatch() looks at kind and commonValues: a text
    // column without common values gets the "%", a number column never does.
    if (row.containsMatch()) row.caption += QLatin1Char('%');
    rows << row;
  }
  return rows;
}

QStringList customColumnChoices(const CustomColumnRow& row) { return QStringList{QString()} + row.commonValues; }

std::optional<FilterRefusal> customColumnConditions(const FilterCustomColumns& how, const QList<CustomColumnRow>& rows,
                                                    QStringList& where, QVariantList& params) {
  // Conditions and values are gathered locally, so a refusal at a later row leaves where and
  // params untouched. Each condition holds exactly one "?", and both lists grow together, which
  // keeps the parameters in the order of their placeholders.
  QStringList conditions;
  QVariantList values;
  for (const CustomColumnRow& row : rows) {
    const QString value = row.value.trimmed();
    if (value.isEmpty()) continue;
    const QString column = columnText(how, row.code);
    if (row.isNumber()) {
      const std::optional<double> number = data::parseNumber(value);
      if (!number) return FilterRefusal{row.code, row.caption + QStringLiteral("必须为小数类型!")};
      conditions << column + QStringLiteral(" = ?");
      values << *number;
    } else if (row.containsMatch()) {
      // The cast lets ilike work whatever the column's type; case is ignored, so "ab" finds
      // "xABy".
      conditions << column + QStringLiteral("::text ilike '%' || ? || '%'");
      values << value;
    } else {
      conditions << column + QStringLiteral(" = ?");
      values << value;
    }
  }
  where << conditions;
  params << values;
  return std::nullopt;
}

}  // namespace sd::dictionary
