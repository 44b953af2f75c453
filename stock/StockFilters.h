#pragma once

#include <QString>

#include "core/dictionary/FilterDescription.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MultiSelectPicker.h"

namespace sd::stock {

// The "▼" of a checklist box: the checklist's value, when "确定&Y" closed it.
template <const dictionary::MultiSelectDescriptor& (*Checklist)()>
dictionary::FilterPicker checklistPicker() {
  return {[](QString& code, QString&) {
            const dictionary::MultiSelectDescriptor& d = Checklist();
            auto& picker = dictionary::obtainGlobalForm<dictionary::MultiSelectPicker>(
                d.className, [&d] { return new dictionary::MultiSelectPicker(d); });
            if (!dictionary::runPicker(picker)) return false;
            code = d.resultField();
            return true;
          },
          [] { dictionary::freeKindFilterPicker(Checklist()); }};
}

// The boxes of the stock query's two filter dialogs (Tsp_spkc1_find_frm,
// Tsp_spkc2_find_frm) and the cost analysis's (Tsp_spkccbfxbfind_frm):
// "商品编号" (the stock row's code, with the goods picker), "商品名称%",
// "分类名称", "库存单位", "商品规格%", "条码%" (the main barcode or an extra
// one), "商品描述%", "仓库名称" (a name, or "/A/B/" and "\A\" from "多仓库";
// "仓库名称不规范!" otherwise), and the user-defined columns.
const dictionary::FilterDescription& stockFilter();

// The boxes of the stock alarm's filter dialogs (Tsp_kcbj1_find_frm,
// Tsp_kcbj2_find_frm): those of the goods, without the warehouse.
const dictionary::FilterDescription& alarmFilter();

// The boxes of the stock history's filter dialog (Tsp_spkclslsfind_frm):
// the goods boxes, "单据编号", the multi-value boxes "仓库名称", "单据类型"
// ("多类型") and "操作" ("多操作"), "操作日期" (ticked at the first showing,
// this month) and "单据日期", and the user-defined columns.
const dictionary::FilterDescription& historyFilter();

// The checklists of "多类型" (Tsp_find_djlx_select_frm "选择单据类型") and
// "多操作" (Tsp_find_cz_select_frm "选择操作"): the texts the posting kernel
// writes into the history, their value going to docTypeFilter() and
// operationFilter().
const dictionary::MultiSelectDescriptor& docTypeChecklist();
const dictionary::MultiSelectDescriptor& operationChecklist();

// The result records of the two checklists: their status counter and value.
struct ChecklistPick {
  int pickerStatus = 0;
  QString value;
};
ChecklistPick& docTypeFilter();
ChecklistPick& operationFilter();

}  // namespace sd::stock
