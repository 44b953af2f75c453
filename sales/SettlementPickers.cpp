/*
 * Describes two pickers for receipt vouchers: one built from the receipt side, so not tied to a
 * single document kind, the other from the sales orders, with dddh receiving the number.
 */
#include "sales/SettlementPickers.h"

#include "sales/SalesOrderDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

const document::SettlementPickerDescriptor& unsettledSalesPicker() {
  static const document::SettlementPickerDescriptor d =
      document::settlementPickerOf(document::receiptSide(), u"Tsp_xschglselect04_frm"_s, u"xschgl_fk"_s);
  return d;
}

const document::SourcePickerDescriptor& salesOrderPickerForAdvances() {
  static const document::SourcePickerDescriptor d =
      document::numberPickerOf(salesOrders(), u"Tsp_xsddglselect02_frm"_s, u"dddh"_s);
  return d;
}

}  // namespace sd::sales
