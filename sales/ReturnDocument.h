#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::sales {

// The sales return (XT): goods a customer brings back into one warehouse,
// taken from audited shipments, with the refund paid at once turned into a
// receipt voucher with a negative total at audit.
const document::DocumentDescriptor& salesReturns();

// The sales exchange (XH): goods issued to a customer out of one warehouse
// against an earlier shipment, drawing on its exchanged quantities, with
// the money received at once turned into a receipt voucher as a shipment's.
const document::DocumentDescriptor& salesExchanges();

}  // namespace sd::sales
