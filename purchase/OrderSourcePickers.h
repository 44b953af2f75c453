#pragma once

#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::purchase {

// The pickers of purchase requisitions and orders:
//   the requisition picker   Tsp_cgsqglselect_frm, the order's "其它信息&B"
//                            entry "采购申请": ordered quantity ddsl
//                            ("已订数量"), completion flag sfone, options
//                            in the section "cgsqgl";
//   the order picker         Tsp_cgddglselect_frm, the receipt's entry
//                            "采购订单": received quantity jhsl ("已进数量"),
//                            flag sfone;
//   the order copy picker    Tsp_cgddglselect_cgdd_frm, the order's entry
//                            "采购订单".
// The two order pickers keep their options in the section "cgddgl".
const document::SourcePickerDescriptor& requisitionPicker();
const document::SourcePickerDescriptor& orderPicker();
const document::SourcePickerDescriptor& orderCopyPicker();

}  // namespace sd::purchase
