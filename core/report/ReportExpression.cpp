/*
 * Turns the bracketed expressions of report texts, and the fields of data objects, into the
 * strings to print. evaluateText scans a text from left to right and hands the content of each
 * bracket to resolve, which splits it with parseToken and tries a function, a supplied value, a
 * built-in word and a field, in that order. evaluateField skips the parser, as its object names
 * the field directly. Both end in totalText or fieldText, so the same field is formatted by the
 * same rules on either path. Nothing is kept between calls: row, range, page and values come in
 * through the EvalContext.
 */
#include "core/report/ReportExpression.h"

#include "core/report/NumberFormat.h"
#include "core/session/Session.h"

namespace sd::report {
namespace {

struct Token {
  QString function;  // upper case; empty for a plain name
  QString argument;  // the name, or the function's field
  QString format;
};

Token parseToken(const QString& content) {
  Token t;
  QString body = content;
  // The first colon ends the name, so a format may hold colons itself: TIME:hh:mm gives the name
  // TIME and the format hh:mm.
  if (const qsizetype colon = content.indexOf(QLatin1Char(':')); colon >= 0) {
    body = content.left(colon);
    t.format = content.mid(colon + 1);
  }
  body = body.trimmed();
  const qsizetype open = body.indexOf(QLatin1Char('('));
  if (open > 0 && body.endsWith(QLatin1Char(')'))) {
    t.function = body.left(open).trimmed().toUpper();
    t.argument = body.mid(open + 1, body.size() - open - 2).trimmed();
  } else {
    t.argument = body;
  }
  return t;
}

std::optional<Aggregate> aggregateFunction(const QString& name) {
  if (name == QLatin1String("SUM")) return Aggregate::Sum;
  if (name == QLatin1String("COUNT")) return Aggregate::Count;
  if (name == QLatin1String("AVG")) return Aggregate::Avg;
  if (name == QLatin1String("MIN")) return Aggregate::Min;
  if (name == QLatin1String("MAX")) return Aggregate::Max;
  return std::nullopt;
}

// A total of a field, or with "field,key" of the field once per value of
// the key ([SUM(cxyje,djbh)]). A sum adds each row's value as it prints in
// the total's format (an amount rounded to the amount decimals), so that
// it is the sum of the figures printed above it.
QString totalText(Aggregate kind, const QString& argument, const QString& format, const EvalContext& c) {
  const QString field = argument.section(QLatin1Char(','), 0, 0).trimmed();
  const QString key = argument.section(QLatin1Char(','), 1).trimmed();
  const int column = c.data ? c.data->column(field) : -1;
  const int keyColumn = c.data && !key.isEmpty() ? c.data->column(key) : -1;
  // The format is settled before adding, as its decimals decide how each row is rounded: with two
  // decimals, 1.004 and 1.004 add up to 2.00, not 2.01.
  const QString shown = format.isEmpty() && c.data ? c.data->columnFormat(column) : format;
  const QVariant v =
      c.data ? c.data->aggregate(kind, column, c.first, c.last, keyColumn, pictureDecimals(shown)) : QVariant(0);
  // A count is a number of rows, so it does not fall back on the column's format.
  if (kind == Aggregate::Count) return formatValue(v, format);
  return formatValue(v, shown);
}

// A field of the current row: in the format given, else as the model shows it,
// else the stored value in the column's format.
QString fieldText(const EvalContext& c, int column, const QString& format) {
  // Needs data and a valid column; both callers test for column >= 0 first, which without data is
  // never true.
  if (!format.isEmpty()) return formatValue(c.data->value(c.row, column), format);
  const QString shown = c.data->displayText(c.row, column);
  if (!shown.isEmpty()) return shown;
  return formatValue(c.data->value(c.row, column), c.data->columnFormat(column));
}

// No value means the content names nothing and the bracket stays; an empty string is a value and
// replaces it.
std::optional<QString> resolve(const QString& content, const EvalContext& c, const QString& defaultFormat) {
  const Token t = parseToken(content);
  const QString format = t.format.isEmpty() ? defaultFormat : t.format;
  if (!t.function.isEmpty()) {
    const auto kind = aggregateFunction(t.function);
    if (!kind) return std::nullopt;
    // A count does without a field, the other totals need one the data knows.
    if (*kind != Aggregate::Count && (!c.data || c.data->column(t.argument.section(QLatin1Char(','), 0, 0).trimmed()) < 0)) {
      return std::nullopt;
    }
    return totalText(*kind, t.argument, format, c);
  }
  const QString& name = t.argument;
  if (name.isEmpty()) return std::nullopt;
  // Supplied values come before the built-ins, so one named PAGE hides the page number. They match
  // by exact case, the built-ins in any case.
  if (c.values) {
    if (const auto it = c.values->constFind(name); it != c.values->constEnd()) return it.value();
  }
  const QString upper = name.toUpper();
  if (upper == QLatin1String("PAGE")) return QString::number(c.page);
  if (upper == QLatin1String("PAGES")) return kPageCountMarker;
  // Dates and times take only the bracket's own format, since the default one is meant for
  // numbers.
  if (upper == QLatin1String("DATE")) return formatValue(c.now.date(), t.format);
  if (upper == QLatin1String("TIME")) return formatValue(c.now.time(), t.format);
  if (upper == QLatin1String("DATETIME")) {
    return c.now.toString(t.format.isEmpty() ? session::kDateTimeFormat : t.format);
  }
  if (upper == QLatin1String("LINE")) return QString::number(c.line);
  if (upper == QLatin1String("COUNT")) return totalText(Aggregate::Count, {}, format, c);
  const int column = c.data ? c.data->column(name) : -1;
  if (column < 0) return std::nullopt;
  return fieldText(c, column, format);
}

}  // namespace

QString evaluateText(const QString& text, const EvalContext& context, const QString& defaultFormat) {
  if (!text.contains(QLatin1Char('['))) return text;
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype open = text.indexOf(QLatin1Char('['), pos);
    if (open < 0) break;
    const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
    // An unclosed bracket ends the scan with pos still before the text ahead of it, so the tail is
    // copied as it stands. In "Total [SUM(je)] of [x" pos is 15 by then and " of [x" is appended.
    if (close < 0) break;
    out += QStringView(text).mid(pos, open - pos);
    const QString content = text.mid(open + 1, close - open - 1);
    if (const auto value = resolve(content, context, defaultFormat)) {
      out += *value;
    } else {
      out += QStringView(text).mid(open, close - open + 1);
    }
    // Goes on behind the bracket in the source text, so brackets inside an inserted value are not
    // evaluated.
    pos = close + 1;
  }
  out += QStringView(text).mid(pos);
  return out;
}

QString evaluateField(const ReportObject& object, const EvalContext& context) {
  if (object.field.isEmpty()) return {};
  // Totals are settled before the supplied values, so a value with the field's name replaces a
  // row's text but not a total.
  if (object.aggregate != Aggregate::None) {
    return totalText(object.aggregate, object.field, object.format, context);
  }
  if (context.values) {
    if (const auto it = context.values->constFind(object.field); it != context.values->constEnd()) {
      return it.value();
    }
  }
  const int column = context.data ? context.data->column(object.field) : -1;
  if (column < 0) return {};
  return fieldText(context, column, object.format);
}

}  // namespace sd::report
