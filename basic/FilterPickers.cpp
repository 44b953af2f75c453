/*
 * Describes the warehouse multi-select, whose two lambdas return references into warehousePick(),
 * so that status and chosen names land in that shared record.
 */
#include "basic/FilterPickers.h"

#include "basic/Warehouses.h"

namespace sd::basic {

using namespace Qt::StringLiterals;

const dictionary::MultiSelectDescriptor& warehouseFilterPicker() {
  static const dictionary::MultiSelectDescriptor d{
      u"Tsp_find_ck_select_frm"_s, u"选择仓库"_s, u"sp_ckb"_s, u"ckmc"_s, u"仓库名称"_s,
      []() -> int& { return warehousePick().pickerStatus; }, []() -> QString& { return warehousePick().ckmc; }};
  return d;
}

}  // namespace sd::basic
