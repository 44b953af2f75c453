#pragma once

#include "core/reportwindow/ReportDescriptor.h"

namespace sd::stock {

// The stock cost analysis Tsp_spkccbfxb_frm "商品库存成本分析表" (action
// kcgl_spkccbfxb): per warehouse and goods item the opening quantity and
// price, the quantities in and out, the stock and the four amounts at the
// unit cost of the costing method in force (two-level titles under "成本");
// disabled goods red; rights 06c3f1z to 06c3f6z.
const document::ReportWindowDescriptor& stockCostWindow();

}  // namespace sd::stock
