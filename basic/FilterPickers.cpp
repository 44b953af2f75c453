#include "basic/FilterPickers.h"

#include <QComboBox>

#include "basic/Warehouses.h"
#include "core/dictionary/FlatDictionaries.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MultiSelectPicker.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using dictionary::FlatDictionary;
using dictionary::MultiSelectDescriptor;

const MultiSelectDescriptor& descriptorOf(FilterPicker which) {
  static const MultiSelectDescriptor list[] = {
      {u"Tsp_find_ck_select_frm"_s, u"选择仓库"_s, u"sp_ckb"_s, u"ckmc"_s, u"仓库名称"_s,
       []() -> int& { return warehousePick().pickerStatus; }, []() -> QString& { return warehousePick().ckmc; }},
      {u"Tsp_find_rklb_select_frm"_s, u"选择入库类别"_s, u"sp_rklbb"_s, u"rklb"_s, u"入库类别"_s,
       []() -> int& { return dictionary::receiptCategoryPick().pickerStatus; },
       []() -> QString& { return dictionary::receiptCategoryPick().name; }},
      {u"Tsp_find_cklb_select_frm"_s, u"选择出库类别"_s, u"sp_cklbb"_s, u"cklb"_s, u"出库类别"_s,
       []() -> int& { return dictionary::issueCategoryPick().pickerStatus; },
       []() -> QString& { return dictionary::issueCategoryPick().name; }},
      {u"Tsp_find_kctzyy_select_frm"_s, u"选择库存调整原因"_s, u"sp_kctzyyb"_s, u"kctzyy"_s, u"库存调整原因"_s,
       []() -> int& { return dictionary::adjustReasonPick().pickerStatus; },
       []() -> QString& { return dictionary::adjustReasonPick().name; }},
  };
  return list[static_cast<int>(which)];
}

}  // namespace

bool pickKindFilter(FilterPicker which, QComboBox& combo) {
  const MultiSelectDescriptor& d = descriptorOf(which);
  auto& picker = dictionary::obtainGlobalForm<dictionary::MultiSelectPicker>(
      d.className, [&d] { return new dictionary::MultiSelectPicker(d); });
  if (!dictionary::runPicker(picker)) return false;
  combo.setEditText(d.resultField());
  return true;
}

void freeKindFilterPicker(FilterPicker which) { dictionary::freeGlobalForm(descriptorOf(which).className); }

}  // namespace sd::basic
