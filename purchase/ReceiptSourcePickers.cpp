#include "purchase/ReceiptSourcePickers.h"

#include "purchase/ReceiptDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

// A picker of receipts for the documents of `kind`, whose audit raises the
// receipt lines' executed quantity and sets the receipt's completion flag
// that the catalogue of kinds names.
document::SourcePickerDescriptor receiptPicker(const QString& className, const QString& filterClass, QStringView kind,
                                               const QString& executedCaption) {
  const document::DocumentKind* target = document::findKind(kind);
  return {.source = &purchaseReceipts(),
          .className = className,
          .filterClass = filterClass,
          .executedColumn = target->executedColumn.toString(),
          .executedCaption = executedCaption,
          .completionFlag = target->completionFlag.toString(),
          .optionSection = u"cgjhgl"_s,
          .partnerName = u"供应商"_s};
}

}  // namespace

const document::SourcePickerDescriptor& receiptPickerForReturns() {
  static const document::SourcePickerDescriptor d =
      receiptPicker(u"Tsp_cgjhglselect_frm"_s, u"Tsp_cgjhglselectfind_frm"_s, u"cgth", u"已退数量"_s);
  return d;
}

const document::SourcePickerDescriptor& receiptPickerForExchanges() {
  static const document::SourcePickerDescriptor d =
      receiptPicker(u"Tsp_cgjhglselect02_frm"_s, u"Tsp_cgjhglselect02find_frm"_s, u"cghh", u"已换数量"_s);
  return d;
}

const document::SourcePickerDescriptor& receiptCopyPicker() {
  static const document::SourcePickerDescriptor d = {.source = &purchaseReceipts(),
                                                     .className = u"Tsp_cgjhglselect_cgjh_frm"_s,
                                                     .filterClass = u"Tsp_cgjhglselect_cgjhfind_frm"_s,
                                                     .copy = true,
                                                     .optionSection = u"cgjhgl"_s,
                                                     .partnerName = u"供应商"_s};
  return d;
}

}  // namespace sd::purchase
