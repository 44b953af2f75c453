#pragma once

#include <QString>
#include <functional>

#include "core/document/windows/TradeLineEditor.h"

namespace sd::purchase {

// The receipt's "其它信息&B" menu: the pickers that append priced lines to
// the receipt's lines, "供应商--商品关联" (the goods of the supplier in the
// form's supplier box, which must not be empty), "库存报警信息" and
// "商品库存信息" (the stock of the form's warehouse).
void receiptOtherPicks(document::TradeLineEditor& editor, std::function<QString()> supplierCode);

}  // namespace sd::purchase
