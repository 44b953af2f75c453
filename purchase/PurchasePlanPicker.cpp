/*
 * Describes the purchase-plan picker by reusing the columns, shortage rule and filter of the
 * purchase-plan statement, so that the picker and the analysis window agree on which goods are
 * short. It adds only the price columns, the supplier restriction and the way a pick becomes a
 * line.
 */
#include "purchase/PurchasePlanPicker.h"

#include "purchase/PurchasePlanStatement.h"
#include "stock/StockStatements.h"

namespace sd::purchase {

using namespace Qt::StringLiterals;

const goods::LinePickerDescriptor& purchasePlanPicker() {
  // lineQuantity names the alias cysl from kShortageColumns, so renaming it there breaks the
  // quantity here. The single placeholder in partnerCondition stands for the partner's code.
  static const goods::LinePickerDescriptor d{
      .className = u"Tsp_cgjhfxbselect_frm"_s,
      .caption = u"采购计划分析表"_s,
      .filterClass = u"Tsp_cgjhfxbselectfind_frm"_s,
      .optionSection = u"cgjhfxb"_s,
      .columns = purchasePlanColumns(),
      .selectList = kShortageColumns +
                    u", hh.spflbh, hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk"_s,
      .from = stock::goodsTotalStockFrom(),
      .orderBy = u"hh.mrgysbh, "_s + stock::codeKey(u"hh.spbh"_s),
      .condition = kShortageCondition,
      .partnerCondition = u"hh.mrgysbh = ?"_s,
      .partnerOptional = true,
      .partnerFilterKey = kDefaultSupplierKey,
      .filter = purchasePlanFilter(),
      .lineKinds = {1},
      .pickAll = true,
      .lineQuantity = u"cysl"_s,
  };
  return d;
}

}  // namespace sd::purchase
