#pragma once

#include <QString>

namespace sd::data {

// A number display format in the float-format convention: "0" a digit that is
// always shown, "#" a digit shown only when it is not a trailing zero, "." the
// decimal point. Only the decimals matter here ("0.##": at most two, none
// required; "0.00": always two; "0": none).
struct NumberFormat {
  int requiredDecimals = 0;
  int optionalDecimals = 0;  // shown at most, beyond the required ones

  static NumberFormat parse(const QString& format);
  int maxDecimals() const { return requiredDecimals + optionalDecimals; }
  QString format(double value) const;
  // The number of characters format(value) writes, worked out without
  // writing them.
  int textLength(double value) const;
};

// `value` in `format`, rounded half away from zero to the format's decimals
// (the database's sp_round rule): formatNumber(2.005, "0.##") is "2.01",
// formatNumber(3, "0.00") is "3.00". An empty format gives up to 15
// significant digits.
QString formatNumber(double value, const QString& format);

// The value rounded to the format's decimals by roundTo, the one rounding
// rule of the program: what formatNumber writes, read back.
double roundedTo(double value, const QString& format);

}  // namespace sd::data
