#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::finance {

// The receipt voucher (YS): money received from a partner, allocated by its
// lines to audited shipments, returns and exchanges (a return's amounts
// negated), or received in advance toward a sales order ("预收款", no lines).
// Its audit raises each named document's received amount by the line's
// amount (an advance: the order's deposit by the total); reverse audit and
// void take that back.
const document::DocumentDescriptor& receiptVouchers();

// The payment voucher (YF): the same for money paid to a supplier, allocated
// to purchase receipts, returns and exchanges (returns and exchanges negated)
// or paid in advance toward a purchase order ("预付款").
const document::DocumentDescriptor& paymentVouchers();

}  // namespace sd::finance
