/*
 * Puts together the extra-pick menus of the purchase forms. Small functions each make one entry
 * bound to a form, and the four menu functions combine them with source pickers and hand the list
 * to the form's line target. The descriptors store the menu functions uncalled, as an entry needs
 * an actual form.
 */
#include "purchase/PurchasePicks.h"

#include "core/document/windows/SourcePicker.h"
#include "goods/DocumentLinePicks.h"
#include "goods/LinePicker.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/RecentLinePickers.h"
#include "goods/StockPickers.h"
#include "purchase/OrderSourcePickers.h"
#include "purchase/PurchasePlanPicker.h"
#include "purchase/ReceiptSourcePickers.h"

namespace sd::purchase {

using namespace Qt::StringLiterals;

// The closing true makes the pick use the form's supplier; entries that do not depend on the
// supplier pass false. The picker goes in as a function, not as a built descriptor.
document::OtherPick supplierGoodsPick(document::DocumentTarget& form) {
  return goods::linePick(u"供应商--商品关联"_s, &goods::supplierGoodsPicker, form, true);
}

document::OtherPick recentPurchasePick(document::DocumentTarget& form) {
  return goods::linePick(u"供应商--商品最近进货记录"_s, &goods::recentPurchasePicker, form, true);
}

document::OtherPick stockAlarmPick(document::DocumentTarget& form) {
  return goods::linePick(u"库存报警信息"_s, &goods::stockAlarmPicker, form, false);
}

// The only entry here with a release step. purchasePlanPicker() returns the same static each time,
// so the release names the very descriptor the pick ran with; it captures nothing and does not
// depend on the form.
document::OtherPick purchasePlanPick(document::DocumentTarget& form) {
  document::OtherPick pick = goods::linePick(u"采购计划分析表"_s, &purchasePlanPicker, form, true);
  pick.release = [] { goods::freeLinePicker(purchasePlanPicker()); };
  return pick;
}

document::OtherPick stockPick(document::DocumentTarget& form) {
  return goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false);
}

// The source pickers come first, then the line picks; the list order is the menu order.
void receiptOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(orderPicker(), form),
                                   document::sourcePick(receiptCopyPicker(), form), supplierGoodsPick(form),
                                   recentPurchasePick(form), stockAlarmPick(form), purchasePlanPick(form),
                                   stockPick(form)});
}

// Goods going back are drawn from receipts, so the stock-alarm and purchase-plan entries, which
// propose goods to buy, are left out.
void returnOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(receiptPickerForReturns(), form), supplierGoodsPick(form),
                                   recentPurchasePick(form), stockPick(form)});
}

// Differs from the return's menu only in its receipt picker.
void exchangeOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(receiptPickerForExchanges(), form), supplierGoodsPick(form),
                                   recentPurchasePick(form), stockPick(form)});
}

// Has no recent-purchase or stock entry, unlike the receipt's menu.
void orderOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(requisitionPicker(), form),
                                   document::sourcePick(orderCopyPicker(), form), supplierGoodsPick(form),
                                   stockAlarmPick(form), purchasePlanPick(form)});
}

}  // namespace sd::purchase
