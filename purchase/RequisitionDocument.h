#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::purchase {

// The purchase requisition (CS): the goods a department asks to buy from a
// supplier, with the planned arrival date. It moves neither stock nor money:
// its audit, reverse audit and void only stamp the header. Its lines are
// never negative and carry the quantity purchase orders took (ddsl); a
// requisition orders drew on is neither reversed, voided, changed nor
// deleted.
const document::DocumentDescriptor& purchaseRequisitions();

}  // namespace sd::purchase
