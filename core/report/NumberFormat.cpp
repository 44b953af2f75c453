/*
 * Turns numbers, dates and times into display text by a format string. formatValue picks the path
 * by the type of the value: dates and times go to Qt's own formatting, numbers and texts that read
 * as numbers to formatNumber. That splits the picture at ";", has parseSection reduce a section to
 * a Picture, and lets applyPicture build the text from it and the value without its sign.
 * pictureDecimals uses the same parser, so its count agrees with what is shown.
 */
#include "core/report/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "core/data/NumberInput.h"
#include "core/data/Rounding.h"
#include "core/session/Session.h"

namespace sd::report {
namespace {

// One parsed section. "#,##0.00" gives minWhole 1, both decimal counts 2 and thousands set;
// minDecimals never exceeds maxDecimals.
struct Picture {
  QString prefix;
  QString suffix;
  int minWhole = 0;  // "0"s before the point
  int minDecimals = 0;  // "0"s after the point
  int maxDecimals = 0;  // "0"s and "#"s after the point
  bool thousands = false;
};

// Splits a section into text before, the digit picture and text after;
// double-quoted text is literal wherever it stands.
Picture parseSection(const QString& section) {
  Picture p;
  enum { Before, Digits, After } part = Before;
  bool quoted = false;
  bool afterPoint = false;
  for (const QChar c : section) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      continue;
    }
    const bool digitChar = !quoted && (c == QLatin1Char('0') || c == QLatin1Char('#') ||
                                       c == QLatin1Char(',') || c == QLatin1Char('.'));
    if (digitChar && part != After) {
      part = Digits;
      if (c == QLatin1Char('.')) {
        afterPoint = true;
      } else if (c == QLatin1Char(',')) {
        if (!afterPoint) p.thousands = true;
      } else if (afterPoint) {
        ++p.maxDecimals;
        // A "0" also fixes the "#" places before it: "0.#0" always shows two decimals.
        if (c == QLatin1Char('0')) p.minDecimals = p.maxDecimals;
      } else if (c == QLatin1Char('0')) {
        ++p.minWhole;
      }
      continue;
    }
    // The first literal character after the digits ends the picture for good, so a later unquoted
    // "0" or "." is plain suffix text.
    if (part == Digits) part = After;
    (part == Before ? p.prefix : p.suffix) += c;
  }
  return p;
}

QString groupThousands(const QString& digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A comma goes where a multiple of three digits remains: "1234567" gets one before "2" and one
    // before "5". A sign would be counted as a digit, so the input must have none.
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits.at(i);
  }
  return out;
}

// Expects a magnitude of zero or more. With "#,##0.##", 1234.5 becomes "1234.50", loses its
// optional zero and ends as "1,234.5".
QString applyPicture(double magnitude, const Picture& p) {
  const double rounded = data::roundTo(magnitude, p.maxDecimals);
  QString text = QString::number(rounded, 'f', p.maxDecimals);
  QString whole = text;
  QString decimals;
  if (const qsizetype point = text.indexOf(QLatin1Char('.')); point >= 0) {
    whole = text.left(point);
    decimals = text.mid(point + 1);
  }
  while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
  // With "#.##", 0.5 shows as ".5", but a plain zero keeps its "0" so that something is shown.
  if (whole == QLatin1String("0") && p.minWhole == 0 && !decimals.isEmpty()) whole.clear();
  while (whole.size() < p.minWhole) whole.prepend(QLatin1Char('0'));
  // Grouping follows the zero padding, so padded zeros are grouped too: 12 by "0,000" gives
  // "0,012".
  if (p.thousands) whole = groupThousands(whole);
  QString number = whole;
  if (!decimals.isEmpty()) number += QLatin1Char('.') + decimals;
  if (number.isEmpty()) number = QStringLiteral("0");
  return p.prefix + number + p.suffix;
}

}  // namespace

QString formatNumber(double value, const QString& picture) {
  if (!std::isfinite(value)) return {};
  const QStringList sections = picture.split(QLatin1Char(';'));
  const Picture positive = parseSection(sections.value(0));
  const bool negative = value < 0;
  if (negative && sections.size() > 1) return applyPicture(-value, parseSection(sections.at(1)));
  QString text = applyPicture(std::fabs(value), positive);
  // A value that rounds to zero is not negative.
  const bool zero = data::roundTo(std::fabs(value), positive.maxDecimals) == 0.0;
  // The sign goes before the prefix: -12.5 by "¥0.00" gives "-¥12.50".
  if (negative && !zero) text.prepend(QLatin1Char('-'));
  return text;
}

int pictureDecimals(const QString& picture) {
  if (picture.isEmpty() || isDateFormat(picture)) return -1;
  return parseSection(picture.section(QLatin1Char(';'), 0, 0)).maxDecimals;
}

// One such letter anywhere is enough, even within quotes.
bool isDateFormat(const QString& format) {
  for (const QChar c : format) {
    if (c == QLatin1Char('y') || c == QLatin1Char('M') || c == QLatin1Char('d') || c == QLatin1Char('H') ||
        c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s')) {
      return true;
    }
  }
  return false;
}

bool isNumeric(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    case QMetaType::QString: return data::parseNumber(value.toString()).has_value();
    default:
      return false;
  }
}

QString formatValue(const QVariant& value, const QString& format) {
  if (!value.isValid() || value.isNull()) return {};
  const int type = value.typeId();
  if (type == QMetaType::QDate) {
    return value.toDate().toString(format.isEmpty() ? session::kDateFormat : format);
  }
  if (type == QMetaType::QDateTime) {
    const QDateTime dt = value.toDateTime();
    if (!format.isEmpty()) return dt.toString(format);
    // A time of exactly midnight counts as no time, so only the date is shown.
    return dt.time() == QTime(0, 0) ? dt.date().toString(session::kDateFormat)
                                    : dt.toString(session::kDateTimeFormat);
  }
  if (type == QMetaType::QTime) {
    return value.toTime().toString(format.isEmpty() ? session::kTimeFormat : format);
  }
  if (type != QMetaType::QString && isNumeric(value)) {
    const double v = value.toDouble();
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0.3".
    if (format.isEmpty() || isDateFormat(format)) return QString::number(v, 'g', 15);
    return formatNumber(v, format);
  }
  const QString text = value.toString();
  if (!format.isEmpty() && !isDateFormat(format) && isNumeric(value)) {
    // The dereference relies on isNumeric having just parsed the same text successfully.
    return formatNumber(*data::parseNumber(text), format);
  }
  return text;
}

}  // namespace sd::report
