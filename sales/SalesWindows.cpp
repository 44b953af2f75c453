/*
 * Makes the sales documents and reports known to the program's registries. Document kinds are
 * handed over as accessor functions, reports as a class name paired with a factory function made
 * from the report's accessor.
 */
#include "sales/SalesWindows.h"

#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/ui/WindowRegistry.h"
#include "sales/QuotationDocument.h"
#include "sales/ReturnDocument.h"
#include "sales/ReturnReports.h"
#include "sales/SalesOrderDocument.h"
#include "sales/SalesOrderReports.h"
#include "sales/SalesStatistics.h"
#include "sales/ShipmentDocument.h"
#include "sales/ShipmentReports.h"

namespace sd::sales {

// Asking a report for its class name builds its descriptor on the spot, and with it the descriptor
// of the document it reports on. The document kinds must therefore be available to findKind before
// this runs, since the shipment's builder dereferences what it finds.
void registerSalesWindows() {
  using document::newDocumentReportWindow;
  document::registerDocument(&salesQuotations);
  document::registerDocument(&salesOrders);
  document::registerDocument(&salesShipments);
  // The accessor is a template argument because a plain function pointer carries no data: each
  // report needs its own instance of the factory. Both mentions in a line must name the same
  // report, for a mismatch compiles and would open another report under this class name.
  ui::registerWindow(quotationDetailReport().className(), &newDocumentReportWindow<&quotationDetailReport>);
  ui::registerWindow(quotationSummaryReport().className(), &newDocumentReportWindow<&quotationSummaryReport>);
  ui::registerWindow(salesOrderDailyReport().className(), &newDocumentReportWindow<&salesOrderDailyReport>);
  ui::registerWindow(salesOrderMonthlyReport().className(), &newDocumentReportWindow<&salesOrderMonthlyReport>);
  ui::registerWindow(salesOrderDetailReport().className(), &newDocumentReportWindow<&salesOrderDetailReport>);
  ui::registerWindow(salesOrderSummaryReport().className(), &newDocumentReportWindow<&salesOrderSummaryReport>);
  ui::registerWindow(salesOrderFulfilmentReport().className(),
                     &newDocumentReportWindow<&salesOrderFulfilmentReport>);
  // The four statistics register like any other report, although they count several document
  // kinds.
  ui::registerWindow(salesDailyStatistics().className(), &newDocumentReportWindow<&salesDailyStatistics>);
  ui::registerWindow(salesMonthlyStatistics().className(), &newDocumentReportWindow<&salesMonthlyStatistics>);
  ui::registerWindow(salesDetailStatistics().className(), &newDocumentReportWindow<&salesDetailStatistics>);
  ui::registerWindow(salesSummaryStatistics().className(), &newDocumentReportWindow<&salesSummaryStatistics>);
  ui::registerWindow(shipmentDailyReport().className(), &newDocumentReportWindow<&shipmentDailyReport>);
  ui::registerWindow(shipmentMonthlyReport().className(), &newDocumentReportWindow<&shipmentMonthlyReport>);
  ui::registerWindow(shipmentDetailReport().className(), &newDocumentReportWindow<&shipmentDetailReport>);
  ui::registerWindow(shipmentSummaryReport().className(), &newDocumentReportWindow<&shipmentSummaryReport>);
  ui::registerWindow(shipmentFulfilmentReport().className(), &newDocumentReportWindow<&shipmentFulfilmentReport>);
  // A further kind or report needs its own line here, with its header included above.
  document::registerDocument(&salesReturns);
  document::registerDocument(&salesExchanges);
  ui::registerWindow(returnDetailReport().className(), &newDocumentReportWindow<&returnDetailReport>);
  ui::registerWindow(returnSummaryReport().className(), &newDocumentReportWindow<&returnSummaryReport>);
  ui::registerWindow(exchangeDetailReport().className(), &newDocumentReportWindow<&exchangeDetailReport>);
  ui::registerWindow(exchangeSummaryReport().className(), &newDocumentReportWindow<&exchangeSummaryReport>);
}

}  // namespace sd::sales
