#pragma once

#include "goods/LinePickerDescriptor.h"

namespace sd::goods {

// The pickers of a partner's recent lines: the recent purchase picker
// Tsp_gysspzjjhjlselect_frm "供应商--商品最近进货记录" lists, per goods item,
// the newest line (highest line id) of the supplier's audited, not void
// purchase receipts ("CJ") with a positive quantity, with its unit price,
// the unit that price is for, its discount and date, and appends a priced
// line in that unit at that price and discount (the discount 1 while its
// column is hidden). The recent sale picker Tsp_khspzjjhjlselect_frm
// "客户--商品最近出货记录" does the same over the customer's sales shipments
// ("XC").
const LinePickerDescriptor& recentPurchasePicker();
const LinePickerDescriptor& recentSalePicker();

}  // namespace sd::goods
