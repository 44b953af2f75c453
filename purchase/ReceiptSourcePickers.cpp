/*
 * Describes three pickers over the purchase receipts, each built on its first call and shared as
 * one constant object afterwards.
 */
#include "purchase/ReceiptSourcePickers.h"

#include "purchase/ReceiptDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {

const document::SourcePickerDescriptor& receiptPickerForReturns() {
  static const document::SourcePickerDescriptor d =
      document::sourcePickerOf(purchaseReceipts(), u"cgth", u"Tsp_cgjhglselect_frm"_s, u"已退数量"_s, u"供应商"_s);
  return d;
}

const document::SourcePickerDescriptor& receiptPickerForExchanges() {
  static const document::SourcePickerDescriptor d =
      document::sourcePickerOf(purchaseReceipts(), u"cghh", u"Tsp_cgjhglselect02_frm"_s, u"已换数量"_s, u"供应商"_s);
  return d;
}

// Unlike the two above, copying names no drawing kind such as cgth and no caption for a quantity
// already taken.
const document::SourcePickerDescriptor& receiptCopyPicker() {
  static const document::SourcePickerDescriptor d =
      document::copyPickerOf(purchaseReceipts(), u"Tsp_cgjhglselect_cgjh_frm"_s, u"供应商"_s);
  return d;
}

}  // namespace sd::purchase
