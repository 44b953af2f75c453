#include "sales/ShipmentSourcePickers.h"

#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

const document::SourcePickerDescriptor& shipmentCopyPicker() {
  static const document::SourcePickerDescriptor d =
      document::copyPickerOf(salesShipments(), u"Tsp_xschglselect_xsch_frm"_s, u"客户"_s);
  return d;
}

}  // namespace sd::sales
