#pragma once

#include "core/document/windows/DocumentTarget.h"

namespace sd::purchase {

// The receipt's "其它信息&B" menu: "采购进货" (the receipt copy picker, which
// writes into the form), then the pickers that append priced lines to the
// form's lines: "供应商--商品关联" and "供应商--商品最近进货记录" (the goods
// and the latest purchase terms of the supplier in the form's supplier box,
// which must not be empty), "库存报警信息", "采购计划分析表" (the short goods
// of the supplier in the form's supplier box; of all suppliers while it is
// empty; freed when the form closes) and "商品库存信息" (the stock of the
// form's warehouse).
void receiptOtherPicks(document::DocumentTarget& form);

}  // namespace sd::purchase
