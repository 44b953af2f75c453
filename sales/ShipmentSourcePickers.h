#pragma once

#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::sales {

// The shipment copy picker Tsp_xschglselect_xsch_frm: shipments of every
// state whose lines a new shipment copies as they were entered, without a
// source link.
const document::SourcePickerDescriptor& shipmentCopyPicker();

}  // namespace sd::sales
