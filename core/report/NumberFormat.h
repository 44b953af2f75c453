#pragma once

#include <QString>
#include <QVariant>

namespace sd::report {

// Formats a number by a picture of the form the program uses for display
// formats: "0" a digit always shown, "#" a digit shown when significant, ","
// in the whole part for thousands separators, "." the decimal point, text
// before and after the picture (also in double quotes) kept as it stands.
// "0.00" gives 12.50, "0.##" 12.5, "#,##0.00" 1,234.50, "¥0.00元" ¥12.50元.
// A second section after ";" is used for negative numbers (without their sign).
// The value is rounded half away from zero to the decimals shown.
QString formatNumber(double value, const QString& picture);

// The most decimals a number picture shows ("0.00" and "0.##" 2, "0" 0);
// -1 for no picture or a date picture, which show a number as it stands.
int pictureDecimals(const QString& picture);

// True when the format reads as a date or time picture ("yyyy-MM-dd").
bool isDateFormat(const QString& format);

// The text of a value by a format: numbers by a number picture, dates and
// times by a date picture ("yyyy-MM-dd", "HH:mm:ss"); null is empty. Without
// a format numbers show as many decimals as they need and dates as
// "yyyy-MM-dd" ("yyyy-MM-dd HH:mm:ss" with a time).
QString formatValue(const QVariant& value, const QString& format);

// True for a value that counts as a number (also a text that reads as one).
bool isNumeric(const QVariant& value);

}  // namespace sd::report
