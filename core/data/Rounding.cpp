#include "core/data/Rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sd::data {

double roundTo(double value, int decimals) {
  if (!std::isfinite(value) || value == 0.0) return value;
  if (decimals < 0) decimals = 0;

  // The value as displayed: 15 significant digits d.dddddddddddddd × 10^e.
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
  char* end = nullptr;
  const char* ePos = text + 16;  // "d.dddddddddddddd" is 16 characters
  const int exponent = static_cast<int>(std::strtol(ePos + 1, &end, 10));
  std::int64_t digits = text[0] - '0';
  for (int i = 2; i < 16; ++i) digits = digits * 10 + (text[i] - '0');

  // value = digits × 10^(exponent - 14); keep the digits down to 10^-decimals.
  const int drop = 14 - exponent - decimals;
  if (drop <= 0) {
    // No finer than the wanted places: the displayed value itself.
    const double shown = std::strtod(text, nullptr);
    return value < 0 ? -shown : shown;
  }
  if (drop > 15) return 0.0;    // below half a unit of the last place kept

  std::int64_t unit = 1;
  for (int i = 0; i < drop; ++i) unit *= 10;
  std::int64_t kept = digits / unit;
  if ((digits % unit) * 2 >= unit) ++kept;  // half away from zero
  if (kept == 0) return 0.0;

  // The nearest double to kept × 10^-decimals, read back from decimal text
  // so that it matches what the database's numeric-to-double cast gives.
  std::snprintf(text, sizeof text, "%s%lde-%d", value < 0 ? "-" : "",
                static_cast<long>(kept), decimals);
  return std::strtod(text, nullptr);
}

}  // namespace sd::data
