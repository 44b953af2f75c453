#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::purchase {

// The purchase order (CD): the goods ordered from a supplier, with the
// deposit it asks for (sxdj, from 0 to the total), the payment due date and
// the planned arrival date. It moves no stock; its audit takes the quantities
// of the requisition lines it was drawn from and, when an amount was paid
// with it, writes an advance-payment voucher ("预付款", no allocation line,
// its dddh naming the order) that the order's cwyje counts. Reverse audit and
// void remove that voucher by the state it is stored in. Its lines are never
// negative and carry the quantity receipts took (jhsl).
const document::DocumentDescriptor& purchaseOrders();

}  // namespace sd::purchase
