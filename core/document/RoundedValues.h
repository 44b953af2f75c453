#pragma once

namespace sd::document {

// A quantity, price or amount rounded as the account set's display format of
// its kind writes it (half away from zero), the value a line stores.
double roundedQuantity(double value);
double roundedPrice(double value);
double roundedAmount(double value);

}  // namespace sd::document
