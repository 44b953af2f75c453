/*
 * Describes the pickers through which sales documents take lines from quotations and orders,
 * linked by sourcePickerOf or copied by copyPickerOf.
 */
#include "sales/SalesOrderSourcePickers.h"

#include "sales/QuotationDocument.h"
#include "sales/SalesOrderDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

const document::SourcePickerDescriptor& quotationPicker() {
  static const document::SourcePickerDescriptor d =
      document::sourcePickerOf(salesQuotations(), u"xsdd", u"Tsp_xsbjglselect_frm"_s, u"已订数量"_s, u"客户"_s);
  return d;
}

// The code xsch is the shipment's, the kind that takes the lines, while the first argument is the
// order they come from.
const document::SourcePickerDescriptor& salesOrderPicker() {
  static const document::SourcePickerDescriptor d =
      document::sourcePickerOf(salesOrders(), u"xsch", u"Tsp_xsddglselect_frm"_s, u"已出数量"_s, u"客户"_s);
  return d;
}

const document::SourcePickerDescriptor& salesOrderCopyPicker() {
  static const document::SourcePickerDescriptor d =
      document::copyPickerOf(salesOrders(), u"Tsp_xsddglselect_xsdd_frm"_s, u"客户"_s);
  return d;
}

}  // namespace sd::sales
