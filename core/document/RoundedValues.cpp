/*
 * Rounds document figures by handing each value to data::roundedTo with a format read from the
 * session settings at every call.
 */
#include "core/document/RoundedValues.h"

#include "core/data/NumberFormat.h"
#include "core/session/SystemSettings.h"

namespace sd::document {

// Quantity, price and amount formats are separate settings, so these three functions are not
// interchangeable.
double roundedQuantity(double value) { return data::roundedTo(value, session::sysSettings().qtyFormat); }
double roundedPrice(double value) { return data::roundedTo(value, session::sysSettings().priceFormat); }
double roundedAmount(double value) { return data::roundedTo(value, session::sysSettings().amountFormat); }

}  // namespace sd::document
