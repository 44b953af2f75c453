#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::purchase {

// The purchase receipt (CJ): goods received from a supplier into one
// warehouse, with the amount paid at once turned into a payment voucher at
// audit.
const document::DocumentDescriptor& purchaseReceipts();

}  // namespace sd::purchase
