#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::sales {

// The sales shipment (XC): goods issued to a customer out of one warehouse,
// with the customer's salespersons and department, and money received at
// once. Its audit takes the goods out of stock, writes the issue cost per
// stock unit on each line and, for the money received, a receipt voucher
// ("应收款") allocated to the shipment that raises its received amount yje;
// reverse audit and void remove that voucher by the state it is stored in.
// Its print leaves prices out for a customer whose dr is "N".
const document::DocumentDescriptor& salesShipments();

}  // namespace sd::sales
