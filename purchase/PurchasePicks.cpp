#include "purchase/PurchasePicks.h"

#include "core/document/windows/SourcePicker.h"
#include "goods/LinePicker.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/RecentLinePickers.h"
#include "goods/StockPickers.h"
#include "purchase/OrderSourcePickers.h"
#include "purchase/PurchasePlanPicker.h"
#include "purchase/ReceiptSourcePickers.h"

namespace sd::purchase {
namespace {

using namespace Qt::StringLiterals;
using Descriptor = const goods::LinePickerDescriptor& (*)();

// The entry that runs the line picker over the form's lines; `partner`
// hands it the form's supplier code.
document::OtherPick linePick(const QString& caption, Descriptor descriptor, document::DocumentTarget& form,
                             bool partner) {
  document::LineTarget* lines = &form.lineTarget();
  document::DocumentTarget* target = partner ? &form : nullptr;
  return {caption, [lines, descriptor, target] {
            goods::runLinePicker(descriptor(), lines->pickContext(lines->lineMode()),
                                 target ? target->partnerCode().trimmed() : QString(), lines->discountShown());
          }};
}

}  // namespace

document::OtherPick supplierGoodsPick(document::DocumentTarget& form) {
  return linePick(u"供应商--商品关联"_s, &goods::supplierGoodsPicker, form, true);
}

document::OtherPick recentPurchasePick(document::DocumentTarget& form) {
  return linePick(u"供应商--商品最近进货记录"_s, &goods::recentPurchasePicker, form, true);
}

document::OtherPick stockAlarmPick(document::DocumentTarget& form) {
  return linePick(u"库存报警信息"_s, &goods::stockAlarmPicker, form, false);
}

document::OtherPick purchasePlanPick(document::DocumentTarget& form) {
  document::OtherPick pick = linePick(u"采购计划分析表"_s, &purchasePlanPicker, form, true);
  pick.release = [] { goods::freeLinePicker(purchasePlanPicker()); };
  return pick;
}

document::OtherPick stockPick(document::DocumentTarget& form) {
  return linePick(u"商品库存信息"_s, &goods::stockPicker, form, false);
}

void receiptOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(orderPicker(), form),
                                   document::sourcePick(receiptCopyPicker(), form), supplierGoodsPick(form),
                                   recentPurchasePick(form), stockAlarmPick(form), purchasePlanPick(form),
                                   stockPick(form)});
}

void orderOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(requisitionPicker(), form),
                                   document::sourcePick(orderCopyPicker(), form), supplierGoodsPick(form),
                                   stockAlarmPick(form), purchasePlanPick(form)});
}

}  // namespace sd::purchase
