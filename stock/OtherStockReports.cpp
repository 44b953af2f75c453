#include "stock/OtherStockReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "stock/OtherStockDocuments.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

const document::DocumentReportDescriptor& otherReceiptDetailReport() {
  static const auto r = document::tradeDetailReport(otherReceipts(), u"sprkmx"_s, u"其它入库明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& otherReceiptSummaryReport() {
  static const auto r = document::tradeSummaryReport(otherReceipts(), u"sprkhz"_s, u"其它入库汇总表"_s, 3);
  return r;
}

const document::DocumentReportDescriptor& otherIssueDetailReport() {
  static const auto r = document::tradeDetailReport(otherIssues(), u"spckmx"_s, u"其它出库明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& otherIssueSummaryReport() {
  static const auto r = document::tradeSummaryReport(otherIssues(), u"spckhz"_s, u"其它出库汇总表"_s, 3);
  return r;
}

}  // namespace sd::stock
