#include "purchase/PurchaseWindows.h"

#include "core/document/reports/ReportWindow.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/OrderDocument.h"
#include "purchase/OrderReports.h"
#include "purchase/PurchasePlanWindow.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/ReceiptReports.h"
#include "purchase/RequisitionDocument.h"
#include "purchase/RequisitionReports.h"

namespace sd::purchase {
namespace {

template <const document::DocumentDescriptor& (*Kind)()>
QWidget* listWindow() {
  return new document::DocumentListWindow(Kind());
}

template <const document::DocumentReportDescriptor& (*Report)()>
QWidget* reportWindow() {
  static const document::ReportWindowDescriptor window = document::documentReportWindow(Report());
  return new document::ReportWindow(window);
}

}  // namespace

void registerPurchaseWindows() {
  ui::registerWindow(purchaseRequisitions().listClass(), &listWindow<&purchaseRequisitions>);
  ui::registerWindow(purchaseOrders().listClass(), &listWindow<&purchaseOrders>);
  ui::registerWindow(requisitionDetailReport().className(), &reportWindow<&requisitionDetailReport>);
  ui::registerWindow(requisitionSummaryReport().className(), &reportWindow<&requisitionSummaryReport>);
  ui::registerWindow(requisitionFulfilmentReport().className(), &reportWindow<&requisitionFulfilmentReport>);
  ui::registerWindow(orderDailyReport().className(), &reportWindow<&orderDailyReport>);
  ui::registerWindow(orderMonthlyReport().className(), &reportWindow<&orderMonthlyReport>);
  ui::registerWindow(orderDetailReport().className(), &reportWindow<&orderDetailReport>);
  ui::registerWindow(orderSummaryReport().className(), &reportWindow<&orderSummaryReport>);
  ui::registerWindow(orderFulfilmentReport().className(), &reportWindow<&orderFulfilmentReport>);
  ui::registerWindow(purchaseReceipts().listClass(), &listWindow<&purchaseReceipts>);
  ui::registerWindow(receiptDetailReport().className(), &reportWindow<&receiptDetailReport>);
  ui::registerWindow(receiptSummaryReport().className(), &reportWindow<&receiptSummaryReport>);
  ui::registerWindow(receiptFulfilmentReport().className(), &reportWindow<&receiptFulfilmentReport>);
  ui::registerWindow(receiptDailyReport().className(), &reportWindow<&receiptDailyReport>);
  ui::registerWindow(receiptMonthlyReport().className(), &reportWindow<&receiptMonthlyReport>);
  ui::registerWindow(purchasePlanWindow().className, [] { return new document::ReportWindow(purchasePlanWindow()); });
}

}  // namespace sd::purchase
