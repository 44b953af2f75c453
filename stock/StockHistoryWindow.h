#pragma once

#include "core/reportwindow/ReportDescriptor.h"

class QWidget;

namespace sd::stock {

// The stock history Tsp_spkclsls_frm "商品库存历史流水表" (action
// kcgl_spkclsls): the movements the postings wrote, newest first, with the
// goods beside them. It opens empty; the filter dialog lists (its first run,
// unchanged, the operations of this month), the first rows at once and the
// rest while the operator looks. "批量删除&A" deletes old rows; rights
// 06c5f1z to 06c5f7z.
const document::ReportWindowDescriptor& stockHistoryWindow();

// The window, its "批量删除&A" opening the batch delete.
QWidget* createStockHistoryWindow();

}  // namespace sd::stock
