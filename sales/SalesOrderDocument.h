#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::sales {

// The sales order (XD): the goods a customer ordered, with the ship-by date
// (fkqx "出货期限") and the deposit asked (sxdj, from 0 to the total). It
// moves no stock; its audit takes the quantities of the quotation lines it
// was drawn from and, for a deposit received with it, writes an advance
// receipt ("预收款", no allocation line, its dddh naming the order) that the
// order's cwyje counts, removed at reverse audit and void by the state it is
// stored in. Its lines are never negative and carry the quantity shipments
// took (chsl).
const document::DocumentDescriptor& salesOrders();

}  // namespace sd::sales
