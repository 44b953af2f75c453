/*
 * Derives pickers from the descriptors of the documents they read. Two lead from a source kind to
 * a target kind, requisition to order and order to receipt, and name the column title for the
 * quantity already taken; the third copies an order into another.
 */
#include "purchase/OrderSourcePickers.h"

#include "purchase/OrderDocument.h"
#include "purchase/RequisitionDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {

const document::SourcePickerDescriptor& requisitionPicker() {
  static const document::SourcePickerDescriptor d = document::sourcePickerOf(
      purchaseRequisitions(), u"cgdd", u"Tsp_cgsqglselect_frm"_s, u"已订数量"_s, u"供应商"_s);
  return d;
}

const document::SourcePickerDescriptor& orderPicker() {
  static const document::SourcePickerDescriptor d =
      document::sourcePickerOf(purchaseOrders(), u"cgjh", u"Tsp_cgddglselect_frm"_s, u"已进数量"_s, u"供应商"_s);
  return d;
}

// A copy takes nothing from its source, so neither a target kind nor a taken quantity is passed.
const document::SourcePickerDescriptor& orderCopyPicker() {
  static const document::SourcePickerDescriptor d =
      document::copyPickerOf(purchaseOrders(), u"Tsp_cgddglselect_cgdd_frm"_s, u"供应商"_s);
  return d;
}

}  // namespace sd::purchase
