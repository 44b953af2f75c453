#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::sales {

// The sales quotation (XB): goods, quantities and prices offered to a
// customer, with the customer's salespersons and department. It moves
// neither stock nor money: its audit, reverse audit and void only stamp the
// header. Its lines are never negative and carry the quantity sales orders
// took (ddsl); a quotation orders drew on is neither reversed, voided,
// changed nor deleted.
const document::DocumentDescriptor& salesQuotations();

}  // namespace sd::sales
