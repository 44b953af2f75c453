/*
 * Builds the receipt's extra-pick menu from one source picker and five line pickers. A local
 * helper turns a picker's accessor into an action that does its work only when the entry is
 * chosen, so it sees the form as it is at that moment.
 */
#include "purchase/ReceiptPicks.h"

#include "core/document/windows/SourcePicker.h"
#include "core/document/windows/LineTarget.h"
#include "goods/LinePicker.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/RecentLinePickers.h"
#include "goods/StockPickers.h"
#include "purchase/PurchasePlanPicker.h"
#include "purchase/ReceiptSourcePickers.h"

namespace sd::purchase {

using namespace Qt::StringLiterals;

void receiptOtherPicks(document::DocumentTarget& form) {
  document::LineTarget* lines = &form.lineTarget();
  document::DocumentTarget* target = &form;
  // Without a partner argument the picker is run with an empty partner code.
  const auto picker = [lines](const goods::LinePickerDescriptor& (*descriptor)(),
                              document::DocumentTarget* partner = nullptr) {
    // Captures by value, since the helper's parameters are gone when the action runs. The pointers
    // lead to the form and its lines, so the action must not outlive them.
    return [lines, descriptor, partner] {
      // Line mode, supplier and discount display are read at each run; a supplier box holding "
      // 1001 " gives "1001".
      goods::runLinePicker(descriptor(), lines->pickContext(lines->lineMode()),
                           partner ? partner->partnerCode().trimmed() : QString(), lines->discountShown());
    };
  };
  // The purchase plan alone has a third member, the function that frees its picker.
  lines->setOtherPicks({
      document::sourcePick(receiptCopyPicker(), form),
      {u"供应商--商品关联"_s, picker(&goods::supplierGoodsPicker, target)},
      {u"供应商--商品最近进货记录"_s, picker(&goods::recentPurchasePicker, target)},
      {u"库存报警信息"_s, picker(&goods::stockAlarmPicker)},
      {u"采购计划分析表"_s, picker(&purchasePlanPicker, target), [] { goods::freeLinePicker(purchasePlanPicker()); }},
      {u"商品库存信息"_s, picker(&goods::stockPicker)},
  });
}

}  // namespace sd::purchase
