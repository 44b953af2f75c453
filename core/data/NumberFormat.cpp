#include "core/data/NumberFormat.h"

#include <cmath>
#include <iterator>

#include "core/data/Rounding.h"

namespace sd::data {

NumberFormat NumberFormat::parse(const QString& format) {
  NumberFormat f;
  const qsizetype point = format.indexOf(QLatin1Char('.'));
  if (point < 0) return f;
  for (qsizetype i = point + 1; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == QLatin1Char('0')) {
      // A "0" after a "#" still counts as a place; it is required from there on.
      f.requiredDecimals += f.optionalDecimals + 1;
      f.optionalDecimals = 0;
    } else if (c == QLatin1Char('#')) {
      ++f.optionalDecimals;
    } else {
      break;
    }
  }
  return f;
}

QString NumberFormat::format(double value) const {
  if (!std::isfinite(value)) return QString::number(value);
  const int places = maxDecimals();
  double rounded = roundTo(value, places);
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  QString text = QString::number(rounded, 'f', places);
  if (optionalDecimals > 0) {
    qsizetype keep = text.size();
    const qsizetype minimum = text.size() - optionalDecimals;
    while (keep > minimum && text.at(keep - 1) == QLatin1Char('0')) --keep;
    if (requiredDecimals == 0 && text.at(keep - 1) == QLatin1Char('.')) --keep;
    text.truncate(keep);
  }
  return text;
}

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

// The length of a value rounded to `places` decimals, `scaled` its digits
// (the value times 10^places) and `negative` its sign: the whole digits, the
// sign, and the decimals shown (the required ones, and the optional ones up
// to the last that is not zero).
int writtenLength(qint64 scaled, qint64 scale, bool negative, int places, int required) {
  int length = negative && scaled != 0 ? 1 : 0;
  for (qint64 whole = scaled / scale;; whole /= 10) {
    ++length;
    if (whole < 10) break;
  }
  qint64 fraction = scaled % scale;
  int shown = places;
  while (shown > required && fraction % 10 == 0) {
    fraction /= 10;
    --shown;
  }
  return shown > 0 ? length + 1 + shown : length;
}

}  // namespace

int NumberFormat::textLength(double value) const {
  const int places = maxDecimals();
  if (std::isfinite(value) && places < int(std::size(kPowersOfTen))) {
    // The digits kept are those of the value times 10^places rounded half
    // away from zero. roundTo rounds the value as shown with 15 significant
    // digits, which lies within 5e-15 of it relatively, and the product is
    // off by at most one part in 2^53: below 1e13 the digits are the
    // product's own unless its fraction lies that close to a half, where
    // the rounding itself decides.
    const double scaled = std::abs(value) * kPowersOfTen[places];
    if (scaled < 1e13) {
      const double whole = std::floor(scaled);
      const double fraction = scaled - whole;
      if (std::abs(fraction - 0.5) > scaled * 1e-14) {
        const qint64 kept = qint64(whole) + (fraction > 0.5 ? 1 : 0);
        return writtenLength(kept, qint64(kPowersOfTen[places]), value < 0, places, requiredDecimals);
      }
    }
  }
  const double rounded = roundTo(value, places);
  // Beyond the 15 digits a rounded value holds, the written text shows
  // digits of the double itself: written out.
  if (!std::isfinite(rounded) || places >= int(std::size(kPowersOfTen)) ||
      std::abs(rounded) * kPowersOfTen[places] >= 1e14) {
    return int(format(value).size());
  }
  const qint64 scale = qint64(kPowersOfTen[places]);
  const qint64 scaled = std::llround(std::abs(rounded) * double(scale));
  return writtenLength(scaled, scale, rounded < 0, places, requiredDecimals);
}

QString formatNumber(double value, const QString& format) {
  if (format.isEmpty()) {
    if (value == 0.0) return QStringLiteral("0");
    return QString::number(value, 'g', 15);
  }
  return NumberFormat::parse(format).format(value);
}

double roundedTo(double value, const QString& format) {
  if (format.isEmpty()) return formatNumber(value, format).toDouble();
  const double rounded = roundTo(value, NumberFormat::parse(format).maxDecimals());
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

}  // namespace sd::data
