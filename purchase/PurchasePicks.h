#pragma once

#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/LineTarget.h"

namespace sd::purchase {

// The entries of the purchase documents' "其它信息&B" menus that append
// priced lines to a form's lines, with the form's pick context:
//   "供应商--商品关联"            the goods of the supplier in the form's
//                                supplier box, which must not be empty;
//   "供应商--商品最近进货记录"    that supplier's latest purchase terms;
//   "库存报警信息"                goods whose total stock is below their
//                                lower limit;
//   "采购计划分析表"              the short goods of the supplier in the
//                                form's supplier box, of all suppliers while
//                                it is empty; freed when the form closes;
//   "商品库存信息"                the stock of the form's warehouse.
document::OtherPick supplierGoodsPick(document::DocumentTarget& form);
document::OtherPick recentPurchasePick(document::DocumentTarget& form);
document::OtherPick stockAlarmPick(document::DocumentTarget& form);
document::OtherPick purchasePlanPick(document::DocumentTarget& form);
document::OtherPick stockPick(document::DocumentTarget& form);

// The receipt's menu: "采购订单" (the order picker) and "采购进货" (the
// receipt copy picker), which write into the form, then the five entries
// above.
void receiptOtherPicks(document::DocumentTarget& form);
// The return's and the exchange's menus: "采购进货" (the receipt picker for
// returns, resp. for exchanges: lines of audited receipts with their source
// link), "供应商--商品关联", "供应商--商品最近进货记录" and "商品库存信息".
void returnOtherPicks(document::DocumentTarget& form);
void exchangeOtherPicks(document::DocumentTarget& form);
// The order's menu: "采购申请" (the requisition picker) and "采购订单" (the
// order copy picker), then "供应商--商品关联", "库存报警信息" and
// "采购计划分析表".
void orderOtherPicks(document::DocumentTarget& form);

}  // namespace sd::purchase
