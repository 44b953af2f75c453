/*
 * Derives five reports from the order descriptor. Each function builds its report at the first
 * call, which also builds the order document if nothing has asked for it yet, and then returns the
 * same static object. The detail and fulfilment reports pass through retitled() so that one money
 * column bears the advance-payment word; the others keep the titles they are built with.
 */
#include "purchase/OrderReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "core/kinds/MoneySides.h"
#include "purchase/OrderDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

// The amount paid with an order is an advance payment.
QList<QPair<QString, QString>> orderTitles() { return {{u"cxyje"_s, document::paymentSide().advance}}; }

}  // namespace

// The title pair replaces the heading of cxyje alone, with the same wording that the money side
// supplies to the order's voucher.
const document::DocumentReportDescriptor& orderDetailReport() {
  static const auto r = document::retitled(
      document::tradeDetailReport(purchaseOrders(), u"cgddmx"_s, u"采购订单明细表"_s, 4), orderTitles());
  return r;
}

const document::DocumentReportDescriptor& orderSummaryReport() {
  static const auto r = document::tradeSummaryReport(purchaseOrders(), u"cgddhz"_s, u"采购订单汇总表"_s, 5);
  return r;
}

// A detail report with one more quantity column, jhsl, and the completion flag sfone. It has its
// own code, so it stays distinct from the plain detail report.
const document::DocumentReportDescriptor& orderFulfilmentReport() {
  static const auto r =
      document::retitled(document::tradeDetailReport(purchaseOrders(), u"cgddzxmx"_s, u"采购订单执行明细表"_s, 6,
                                                     {{u"jhsl"_s, u"已进数量"_s}}, u"sfone"_s),
                         orderTitles());
  return r;
}

// Shares its builder with the monthly report; the closing flag is false for days and true for
// months.
const document::DocumentReportDescriptor& orderDailyReport() {
  static const auto r = document::tradePeriodReport(purchaseOrders(), u"cgddrbb"_s, u"采购订单日报表"_s, 2, false);
  return r;
}

const document::DocumentReportDescriptor& orderMonthlyReport() {
  static const auto r = document::tradePeriodReport(purchaseOrders(), u"cgddybb"_s, u"采购订单月报表"_s, 3, true);
  return r;
}

// Calling this builds all five reports. The pointers lead to statics, so they stay valid and must
// not be deleted.
QList<const document::DocumentReportDescriptor*> orderReports() {
  return {&orderDailyReport(), &orderMonthlyReport(), &orderDetailReport(), &orderSummaryReport(),
          &orderFulfilmentReport()};
}

}  // namespace sd::purchase
