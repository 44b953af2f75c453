#pragma once

#include "goods/LinePickerDescriptor.h"

namespace sd::goods {

// The pickers of one partner's goods records: the supplier-goods picker
// Tsp_gys_spglselect_frm "供应商--商品关联" over sp_sp_gysb and the
// customer-goods picker Tsp_kh_spglselect_frm "客户--商品关联" over
// sp_sp_khb. They list the goods the caller's partner is linked to, with the
// trading unit, price and part number agreed with the partner, and append a
// priced (line kind 1) or stock line (2) per pick: the agreed unit is the
// line's unit, an agreed price other than 0 the line's price (and on a
// priced line the discount is 1); without one the price source and the
// discount rule apply. Quick search by goods code, name, barcode and part
// number; "商品信息&B" browses and maintains goods.
const LinePickerDescriptor& supplierGoodsPicker();
const LinePickerDescriptor& customerGoodsPicker();

}  // namespace sd::goods
