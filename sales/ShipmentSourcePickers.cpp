#include "sales/ShipmentSourcePickers.h"

#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

const document::SourcePickerDescriptor& shipmentPickerForReturns() {
  static const document::SourcePickerDescriptor d =
      document::sourcePickerOf(salesShipments(), u"xsth", u"Tsp_xschglselect_frm"_s, u"已退数量"_s, u"客户"_s);
  return d;
}

const document::SourcePickerDescriptor& shipmentPickerForExchanges() {
  static const document::SourcePickerDescriptor d = [] {
    document::SourcePickerDescriptor p =
        document::sourcePickerOf(salesShipments(), u"xshh", u"Tsp_xschglselect02_frm"_s, u"已换数量"_s, u"客户"_s);
    // The filter dialog of the shipment pickers, which the exchanges' picker
    // opens under the returns' picker's name and over its own list.
    p.filterClass = shipmentPickerForReturns().filterClass;
    return p;
  }();
  return d;
}

const document::SourcePickerDescriptor& shipmentCopyPicker() {
  static const document::SourcePickerDescriptor d =
      document::copyPickerOf(salesShipments(), u"Tsp_xschglselect_xsch_frm"_s, u"客户"_s);
  return d;
}

}  // namespace sd::sales
