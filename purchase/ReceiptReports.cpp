/*
 * Derives the receipt's five reports from the receipt descriptor, with the same builders as the
 * order's reports. Each is built at the first call and returned as the same static afterwards. No
 * column is retitled here.
 */
#include "purchase/ReceiptReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "purchase/ReceiptDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {

const document::DocumentReportDescriptor& receiptDetailReport() {
  static const auto r = document::tradeDetailReport(purchaseReceipts(), u"cgjhmx"_s, u"采购进货明细表"_s, 4);
  return r;
}

const document::DocumentReportDescriptor& receiptSummaryReport() {
  static const auto r = document::tradeSummaryReport(purchaseReceipts(), u"cgjhhz"_s, u"采购进货汇总表"_s, 5);
  return r;
}

// A detail report with two more quantities, returned (thsl) and exchanged (hhsl). It passes no
// completion flag, unlike the order's fulfilment report.
const document::DocumentReportDescriptor& receiptFulfilmentReport() {
  static const auto r = document::tradeDetailReport(purchaseReceipts(), u"cgjhzxmx"_s, u"采购进货执行明细表"_s, 6,
                                                    {{u"thsl"_s, u"已退数量"_s}, {u"hhsl"_s, u"已换数量"_s}});
  return r;
}

// The closing false selects days; the monthly report passes true.
const document::DocumentReportDescriptor& receiptDailyReport() {
  static const auto r = document::tradePeriodReport(purchaseReceipts(), u"cgjhrbb"_s, u"采购进货日报表"_s, 2, false);
  return r;
}

const document::DocumentReportDescriptor& receiptMonthlyReport() {
  static const auto r = document::tradePeriodReport(purchaseReceipts(), u"cgjhybb"_s, u"采购进货月报表"_s, 3, true);
  return r;
}

// Builds all five reports when called. The list holds addresses of statics, which the caller does
// not own, and puts the period reports before the detail reports.
QList<const document::DocumentReportDescriptor*> receiptReports() {
  return {&receiptDailyReport(), &receiptMonthlyReport(), &receiptDetailReport(), &receiptSummaryReport(),
          &receiptFulfilmentReport()};
}

}  // namespace sd::purchase
