#pragma once

#include "core/document/windows/SettlementPickerDescriptor.h"
#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::purchase {

// The pickers a payment voucher's entry form opens.
// Tsp_cgjhglselect04_frm ("采购单据"): the audited, unsettled receipts,
// returns and exchanges whose allocation lines the voucher takes.
const document::SettlementPickerDescriptor& unsettledPurchasePicker();

// Tsp_cgddglselect02_frm: the supplier's purchase orders, an advance
// payment's order; a pick writes the order's number into the voucher's dddh,
// and its audit writes the order's advance payment. Its "审核&W" stays in
// sight, greyed, for an operator without the orders' audit right.
const document::SourcePickerDescriptor& purchaseOrderPickerForAdvances();

}  // namespace sd::purchase
