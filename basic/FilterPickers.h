#pragma once

#include "core/dictionary/MultiSelectPicker.h"

namespace sd::basic {

// "多仓库" of the filter dialogs: Tsp_find_ck_select_frm → warehousePick().ckmc.
const dictionary::MultiSelectDescriptor& warehouseFilterPicker();

}  // namespace sd::basic
