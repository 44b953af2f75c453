#pragma once

#include <QStringView>
#include <optional>

namespace sd::data {

// The largest magnitude of a number the program takes and keeps: 10^15.
// Numbers are shown and rounded at 15 significant digits (NumberFormat,
// roundTo), so beyond this even whole units are no longer exact; no
// quantity, price or amount of the business comes near it. The database
// checks the same limit on every number column of the account set.
inline constexpr double kNumberLimit = 1e15;

// Whether the program takes `value` as a number: finite (not NaN, not an
// infinity) and no larger in magnitude than kNumberLimit.
bool isValidNumber(double value);

// The number a typed, imported or stored text holds, in the program's one
// form ("12", "-3.5", ".5", "1e3"; spaces around it ignored); nothing for an
// empty text, for a text that is no number ("abc", "1,5"), and for one that
// is no valid number ("nan", "inf", "1e400", "1e16"). A negative zero is 0.
std::optional<double> parseNumber(QStringView text);

}  // namespace sd::data
