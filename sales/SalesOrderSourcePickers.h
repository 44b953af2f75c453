#pragma once

#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::sales {

// The quotation picker Tsp_xsbjglselect_frm: audited, not void, not complete
// quotations whose remaining lines a sales order takes with the source link.
const document::SourcePickerDescriptor& quotationPicker();

// The order picker Tsp_xsddglselect_frm: audited, not void, not complete
// sales orders whose remaining lines a shipment takes with the source link.
const document::SourcePickerDescriptor& salesOrderPicker();

// The sales order copy picker Tsp_xsddglselect_xsdd_frm: orders of every
// state whose lines a new order copies as they were entered, without a link.
const document::SourcePickerDescriptor& salesOrderCopyPicker();

}  // namespace sd::sales
