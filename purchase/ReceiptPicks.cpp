#include "purchase/ReceiptPicks.h"

#include "goods/LinePicker.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/StockPickers.h"

namespace sd::purchase {

using namespace Qt::StringLiterals;

void receiptOtherPicks(document::TradeLineEditor& editor, std::function<QString()> supplierCode) {
  document::TradeLineEditor* lines = &editor;
  const auto picker = [lines](const goods::LinePickerDescriptor& (*descriptor)(), std::function<QString()> partner) {
    return [lines, descriptor, partner = std::move(partner)] {
      goods::runLinePicker(descriptor(), lines->pickContext(document::PickMode::Priced),
                           partner ? partner().trimmed() : QString());
    };
  };
  editor.setOtherPicks({
      {u"供应商--商品关联"_s, picker(&goods::supplierGoodsPicker, std::move(supplierCode))},
      {u"库存报警信息"_s, picker(&goods::stockAlarmPicker, {})},
      {u"商品库存信息"_s, picker(&goods::stockPicker, {})},
  });
}

}  // namespace sd::purchase
