#pragma once

namespace sd::data {

// Rounds a quantity, price or amount to `decimals` places (0..15): half away
// from zero, applied to the value as displayed with 15 significant digits,
// so that 1.005 gives 1.01 and -2.675 gives -2.68 although the nearest
// doubles lie just inside. The result is the double nearest to the rounded
// decimal. The database function sp_round follows the same rule, so the
// client and the posting functions agree to the last digit.
double roundTo(double value, int decimals);

}  // namespace sd::data
