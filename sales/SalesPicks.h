#pragma once

#include "core/document/windows/DocumentTarget.h"

namespace sd::sales {

// The shipment's "其它信息&B" menu: "销售订单" (the order picker) and
// "销售出货" (the shipment copy picker), which write into the form, "客户--商品关联" (the goods of the customer
// in the form's customer box, which must not be empty), "客户--商品最近出货记录"
// (the latest terms of each goods shipped to that customer) and
// "商品库存信息" (the stock of the form's warehouse).
void shipmentOtherPicks(document::DocumentTarget& form);

// The return's and the exchange's menus: "销售出货" (the shipment picker for
// returns, resp. for exchanges: the remaining lines of audited shipments
// with their source link), then the last three entries of the shipment's.
void returnOtherPicks(document::DocumentTarget& form);
void exchangeOtherPicks(document::DocumentTarget& form);

// The quotation's menu: "客户--商品关联".
void quotationOtherPicks(document::DocumentTarget& form);

// The sales order's menu: "销售报价" (the quotation picker), "销售订单" (the
// order copy picker), both writing into the form, and "客户--商品关联".
void salesOrderOtherPicks(document::DocumentTarget& form);

}  // namespace sd::sales
