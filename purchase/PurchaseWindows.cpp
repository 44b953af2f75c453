/*
 * Makes the purchase module's documents and reports known to the registries by which windows are
 * opened. Documents are registered through their accessor functions, report windows as a class
 * name paired with a function that creates the window. No window is created here, but asking each
 * report for its class name builds its descriptor, and with it the document descriptor it is
 * derived from.
 */
#include "purchase/PurchaseWindows.h"

#include "core/reportwindow/ReportWindow.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/OrderDocument.h"
#include "purchase/OrderReports.h"
#include "purchase/PurchasePlanWindow.h"
#include "purchase/PurchaseStatistics.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/ReceiptReports.h"
#include "purchase/RequisitionDocument.h"
#include "purchase/ReturnDocument.h"
#include "purchase/ReturnReports.h"
#include "purchase/RequisitionReports.h"

namespace sd::purchase {

// This is the single place to add a purchase window; a report that has only an accessor function
// is not registered by it.
void registerPurchaseWindows() {
  using document::newDocumentReportWindow;
  // The accessor is passed, not its result, so this call by itself does not need the descriptor
  // built.
  document::registerDocument(&purchaseRequisitions);
  document::registerDocument(&purchaseOrders);
  // Each line names its accessor twice: once for the class name and once as the template argument.
  // The two must agree, or the class name would open another report.
  ui::registerWindow(requisitionDetailReport().className(), &newDocumentReportWindow<&requisitionDetailReport>);
  ui::registerWindow(requisitionSummaryReport().className(), &newDocumentReportWindow<&requisitionSummaryReport>);
  ui::registerWindow(requisitionFulfilmentReport().className(), &newDocumentReportWindow<&requisitionFulfilmentReport>);
  // The first of these calls builds the order document through purchaseOrders(); the other order
  // reports reuse it.
  ui::registerWindow(orderDailyReport().className(), &newDocumentReportWindow<&orderDailyReport>);
  ui::registerWindow(orderMonthlyReport().className(), &newDocumentReportWindow<&orderMonthlyReport>);
  ui::registerWindow(orderDetailReport().className(), &newDocumentReportWindow<&orderDetailReport>);
  ui::registerWindow(orderSummaryReport().className(), &newDocumentReportWindow<&orderSummaryReport>);
  ui::registerWindow(orderFulfilmentReport().className(), &newDocumentReportWindow<&orderFulfilmentReport>);
  document::registerDocument(&purchaseReceipts);
  ui::registerWindow(receiptDetailReport().className(), &newDocumentReportWindow<&receiptDetailReport>);
  ui::registerWindow(receiptSummaryReport().className(), &newDocumentReportWindow<&receiptSummaryReport>);
  ui::registerWindow(receiptFulfilmentReport().className(), &newDocumentReportWindow<&receiptFulfilmentReport>);
  ui::registerWindow(receiptDailyReport().className(), &newDocumentReportWindow<&receiptDailyReport>);
  ui::registerWindow(receiptMonthlyReport().className(), &newDocumentReportWindow<&receiptMonthlyReport>);
  // Returns and exchanges are separate documents, each with a detail and a summary report of its
  // own; their daily and monthly figures are found in the combined statistics registered below.
  document::registerDocument(&purchaseReturns);
  document::registerDocument(&purchaseExchanges);
  ui::registerWindow(returnDetailReport().className(), &newDocumentReportWindow<&returnDetailReport>);
  ui::registerWindow(returnSummaryReport().className(), &newDocumentReportWindow<&returnSummaryReport>);
  ui::registerWindow(exchangeDetailReport().className(), &newDocumentReportWindow<&exchangeDetailReport>);
  ui::registerWindow(exchangeSummaryReport().className(), &newDocumentReportWindow<&exchangeSummaryReport>);
  // The four statistics share one KindStatistics, but each has its own class name and window.
  ui::registerWindow(purchaseDailyStatistics().className(), &newDocumentReportWindow<&purchaseDailyStatistics>);
  ui::registerWindow(purchaseMonthlyStatistics().className(), &newDocumentReportWindow<&purchaseMonthlyStatistics>);
  ui::registerWindow(purchaseDetailStatistics().className(), &newDocumentReportWindow<&purchaseDetailStatistics>);
  ui::registerWindow(purchaseSummaryStatistics().className(), &newDocumentReportWindow<&purchaseSummaryStatistics>);
  ui::registerWindow(purchasePriceAnalysis().className(), &newDocumentReportWindow<&purchasePriceAnalysis>);
  ui::registerWindow(goodsPriceHistory().className(), &newDocumentReportWindow<&goodsPriceHistory>);
  // The plan is a ReportWindowDescriptor, not a document report, so className is a plain field and
  // the template above does not fit. The lambda makes a new window at each call and leaves it to
  // the caller; the descriptor behind it is the same static each time.
  ui::registerWindow(purchasePlanWindow().className, [] { return new document::ReportWindow(purchasePlanWindow()); });
}

}  // namespace sd::purchase
