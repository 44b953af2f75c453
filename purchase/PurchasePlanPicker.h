#pragma once

#include "goods/LinePickerDescriptor.h"

namespace sd::purchase {

// The purchase-plan picker Tsp_cgjhfxbselect_frm "采购计划分析表": the short
// goods of the purchase-plan analysis with their prices, ordered by default
// supplier and code. With a partner in the caller it lists all the goods
// whose default supplier that partner is; without one the first 100 of all.
// A pick appends a priced line (line kind 1 only) of the shortage cysl by
// the caller's price source and discount rule; "选中全部&C" picks every
// goods item but the stopped ones. Its filter dialog Tsp_cgjhfxbselectfind_frm
// starts with the partner in "默认供应商编号" and lists by that box alone.
const goods::LinePickerDescriptor& purchasePlanPicker();

}  // namespace sd::purchase
