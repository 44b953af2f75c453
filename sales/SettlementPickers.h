#pragma once

#include "core/document/windows/SettlementPickerDescriptor.h"
#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::sales {

// The pickers a receipt voucher's entry form opens.
// Tsp_xschglselect04_frm ("销售单据"): the audited, unsettled shipments,
// returns and exchanges whose allocation lines the voucher takes.
const document::SettlementPickerDescriptor& unsettledSalesPicker();

// Tsp_xsddglselect02_frm: the customer's sales orders, an advance receipt's
// order; a pick writes the order's number into the voucher's dddh, and its
// audit, hidden from an operator without the orders' audit right, writes the
// order's advance receipt.
const document::SourcePickerDescriptor& salesOrderPickerForAdvances();

}  // namespace sd::sales
