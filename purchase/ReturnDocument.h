#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::purchase {

// The purchase return (CT): goods sent back to a supplier out of one
// warehouse, taken from audited receipts, with the refund received at once
// turned into a payment voucher with a negative total at audit.
const document::DocumentDescriptor& purchaseReturns();

// The purchase exchange (CH): the return's document with its own number,
// settings and rights, drawing on the receipts' exchanged quantities.
const document::DocumentDescriptor& purchaseExchanges();

}  // namespace sd::purchase
