#pragma once

#include "core/reportwindow/ReportDescriptor.h"

namespace sd::stock {

// The stock alarm Tsp_kcbj_frm "库存报警信息" (action kcgl_kcbj): the tab
// "库存数量小于库存下限" (goods whose stock over all warehouses is below
// their lower limit, with the shortfall) and the tab "库存数量大于库存上限"
// (an upper limit above 0 and the stock above it, with the excess);
// disabled goods red; rights 06c4f1z to 06c4f6z.
const document::ReportWindowDescriptor& stockAlarmWindow();

}  // namespace sd::stock
