#pragma once

#include "core/reportwindow/ReportDescriptor.h"

namespace sd::purchase {

// The purchase-plan analysis Tsp_cgjhfxb_frm "采购计划分析表" (action
// cggl_cgjhfxb): the goods short of their reasonable stock over all
// warehouses with the quantity to buy and their default supplier; it opens
// with the first 100 by code, "全部&A" and the filter dialog
// Tsp_cgjhfxbfind_frm list all. Stopped goods red; rights 04a7f1z to
// 04a7f6z; grid and report layouts under "sp_cgjhfxb_frm".
const document::ReportWindowDescriptor& purchasePlanWindow();

}  // namespace sd::purchase
