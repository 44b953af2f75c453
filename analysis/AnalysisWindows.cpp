/*
 * Ties each sales report to the window registry, with the class name from the report's descriptor
 * as the key and a window factory made for that report as the value.
 */
#include "analysis/AnalysisWindows.h"

#include "analysis/SalesDetails.h"
#include "analysis/SalesPerformance.h"
#include "analysis/SalesRankings.h"
#include "core/ui/WindowRegistry.h"

namespace sd::analysis {
namespace {

// The report function is a template argument, so each report gets a plain factory function of its
// own with nothing to capture. Registering already calls it to learn the class name.
template <const document::DocumentReportDescriptor& (*Report)()>
void registerReport() {
  ui::registerWindow(Report().className(), &document::newDocumentReportWindow<Report>);
}

}  // namespace

void registerAnalysisWindows() {
  registerReport<&goodsQuantityRanking>();
  registerReport<&goodsAmountRanking>();
  registerReport<&goodsProfitRanking>();
  registerReport<&customerAmountRanking>();
  registerReport<&customerProfitRanking>();
  registerReport<&goodsSalesDetail>();
  registerReport<&goodsSalesSummary>();
  registerReport<&customerSalesDetail>();
  registerReport<&customerSalesSummary>();
  registerReport<&salespersonDetail>();
  registerReport<&salespersonSummary>();
  registerReport<&departmentDetail>();
  registerReport<&departmentSummary>();
}

}  // namespace sd::analysis
