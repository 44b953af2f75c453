#include "sales/ShipmentSourcePickers.h"

#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

const document::SourcePickerDescriptor& shipmentCopyPicker() {
  static const document::SourcePickerDescriptor d = {.source = &salesShipments(),
                                                     .className = u"Tsp_xschglselect_xsch_frm"_s,
                                                     .filterClass = u"Tsp_xschglselect_xschfind_frm"_s,
                                                     .copy = true,
                                                     .optionSection = u"xschgl"_s,
                                                     .partnerName = u"客户"_s};
  return d;
}

}  // namespace sd::sales
