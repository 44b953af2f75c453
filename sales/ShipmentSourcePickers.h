#pragma once

#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::sales {

// The pickers of sales shipments ("XC"):
//   the shipment picker for returns   Tsp_xschglselect_frm, returned quantity
//                                     thsl ("已退数量"), completion flag sfone;
//   the shipment picker for exchanges Tsp_xschglselect02_frm, exchanged
//                                     quantity hhsl ("已换数量"), flag sftwo;
//   the shipment copy picker          Tsp_xschglselect_xsch_frm: shipments of
//                                     every state whose lines a new shipment
//                                     copies as they were entered, without a
//                                     source link.
// The first two refuse another customer's shipment and lines with a negative
// quantity or amount. All three keep their options in the section "xschgl".
const document::SourcePickerDescriptor& shipmentPickerForReturns();
const document::SourcePickerDescriptor& shipmentPickerForExchanges();
const document::SourcePickerDescriptor& shipmentCopyPicker();

}  // namespace sd::sales
