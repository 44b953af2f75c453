/*
 * Derives the report descriptors of quotations and sales orders from the kinds' own descriptors
 * through the shared trade report builders, then adjusts the result where sales differ. Detail
 * reports pass through inSalesColumnOrder, and the order's line reports are retitled after that.
 * The descriptors are function-local statics, built on the first call and returned by reference,
 * so callers may keep the reference.
 */
#include "sales/SalesOrderReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "core/kinds/MoneySides.h"
#include "sales/QuotationDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentReports.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

// The amount received with an order is an advance receipt.
QList<QPair<QString, QString>> orderTitles() { return {{u"cxyje"_s, document::receiptSide().advance}}; }

}  // namespace

const document::DocumentReportDescriptor& quotationDetailReport() {
  static const auto r =
      inSalesColumnOrder(document::tradeDetailReport(salesQuotations(), u"xsbjmx"_s, u"销售报价明细表"_s, 2));
  return r;
}

const document::DocumentReportDescriptor& quotationSummaryReport() {
  static const auto r = document::tradeSummaryReport(salesQuotations(), u"xsbjhz"_s, u"销售报价汇总表"_s, 3);
  return r;
}

// The columns are ordered first and cxyje is retitled on that result, as in the fulfilment report
// below.
const document::DocumentReportDescriptor& salesOrderDetailReport() {
  static const auto r = document::retitled(
      inSalesColumnOrder(document::tradeDetailReport(salesOrders(), u"xsddmx"_s, u"销售订单明细表"_s, 4)),
      orderTitles());
  return r;
}

const document::DocumentReportDescriptor& salesOrderSummaryReport() {
  static const auto r = document::tradeSummaryReport(salesOrders(), u"xsddhz"_s, u"销售订单汇总表"_s, 5);
  return r;
}

// Differs from the detail report in handing the builder chsl, the quantity shipments took, with
// its title, and the flag name sfone.
const document::DocumentReportDescriptor& salesOrderFulfilmentReport() {
  static const auto r = document::retitled(
      inSalesColumnOrder(document::tradeDetailReport(salesOrders(), u"xsddzxmx"_s, u"销售订单执行明细表"_s, 6,
                                                     {{u"chsl"_s, u"已出数量"_s}}, u"sfone"_s)),
      orderTitles());
  return r;
}

const document::DocumentReportDescriptor& salesOrderDailyReport() {
  static const auto r = salesPeriodReport(salesOrders(), u"xsddrbb"_s, u"销售订单日报表"_s, 2, false);
  return r;
}

const document::DocumentReportDescriptor& salesOrderMonthlyReport() {
  static const auto r = salesPeriodReport(salesOrders(), u"xsddybb"_s, u"销售订单月报表"_s, 3, true);
  return r;
}

}  // namespace sd::sales
