#pragma once

#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::purchase {

// The pickers of purchase receipts:
//   the receipt picker for returns   Tsp_cgjhglselect_frm, returned quantity
//                                    thsl ("已退数量"), completion flag sfone;
//   the receipt picker for exchanges Tsp_cgjhglselect02_frm, exchanged
//                                    quantity hhsl ("已换数量"), flag sftwo;
//   the receipt copy picker          Tsp_cgjhglselect_cgjh_frm, the receipt's
//                                    "其它信息&B" entry "采购进货".
// All three keep their options in the section "cgjhgl".
const document::SourcePickerDescriptor& receiptPickerForReturns();
const document::SourcePickerDescriptor& receiptPickerForExchanges();
const document::SourcePickerDescriptor& receiptCopyPicker();

}  // namespace sd::purchase
