/*
 * Supplies two pickers as constants built on first use: one for unsettled purchase documents, one
 * for purchase orders.
 */
#include "purchase/SettlementPickers.h"

#include "purchase/OrderDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {

const document::SettlementPickerDescriptor& unsettledPurchasePicker() {
  static const document::SettlementPickerDescriptor d =
      document::settlementPickerOf(document::paymentSide(), u"Tsp_cgjhglselect04_frm"_s, u"cgjhgl_fk"_s);
  return d;
}

const document::SourcePickerDescriptor& purchaseOrderPickerForAdvances() {
  // The lambda lets the descriptor be adjusted after numberPickerOf returns it and before it
  // becomes constant; the inner d is a separate local.
  static const document::SourcePickerDescriptor d = [] {
    document::SourcePickerDescriptor d =
        document::numberPickerOf(purchaseOrders(), u"Tsp_cgddglselect02_frm"_s, u"dddh"_s);
    // An operator who may not audit orders sees its "审核&W" greyed.
    d.withoutAuditRight = ui::WithoutRight::Disabled;
    return d;
  }();
  return d;
}

}  // namespace sd::purchase
