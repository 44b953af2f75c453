#pragma once

#include "goods/LinePickerDescriptor.h"

namespace sd::goods {

// The stock-alarm picker Tsp_kcbjselect_frm "库存报警信息": the goods whose
// stock summed over all warehouses is below their lower limit (no stock row:
// 0), ordered by code, each appended as a priced line (line kind 1 only) by
// the price source and the discount rule with the caller's default quantity.
// Its grid takes the layout the stock-alarm window keeps under
// "sp_kcbj2_frm"; the filter dialog has the frame of user-defined columns.
const LinePickerDescriptor& stockAlarmPicker();

// The stock picker Tsp_spkcselect_frm "商品库存信息": stock rows, one per
// warehouse and goods (zero and negative stock too), ordered by warehouse
// and code, with the goods' prices; restricted to the caller's warehouse
// when it names one (the filter dialog starts with that warehouse and may
// drop it). A pick appends a priced (line kind 1), stock (2) or stocktake
// line (4; goods already counted are refused; the book values come from the
// stocktake's warehouse). The list is read again at every showing; cost and
// purchase prices are shown only to operators who may maintain goods. Its
// grid takes the layout of the stock query's per-warehouse page
// ("sp_spkc2_frm").
const LinePickerDescriptor& stockPicker();

}  // namespace sd::goods
