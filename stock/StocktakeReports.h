#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::stock {

// The stocktake detail (Tsp_sppdmx_frm, "商品盘点明细表"): every line of the
// stocktakes the filter selects, in number and line order, with its
// stocktake's header and category scope (pdspflmc).
const document::DocumentReportDescriptor& stocktakeDetailReport();
// The stocktake summary (Tsp_sppdhz_frm, "商品盘点汇总表"): book, counted,
// difference, opening, received and issued quantities and values summed
// per goods item, in goods-code order.
const document::DocumentReportDescriptor& stocktakeSummaryReport();

}  // namespace sd::stock
