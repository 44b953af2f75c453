/*
 * Builds the four reports from the trade report builders and passes each through ordered() before
 * it is stored, so the filter is rearranged once, at the first call.
 */
#include "stock/OtherStockReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "stock/OtherStockDocuments.h"
#include "stock/PartnerStockFilterOrder.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

// The report with its filter's boxes in the order of the partner-stock
// kinds, the partner before the handler.
document::DocumentReportDescriptor ordered(document::DocumentReportDescriptor r) {
  // A section with a.jbrbh, a.jbrxm, a.wldwbh, a.wldwmc becomes a.wldwbh, a.wldwmc, a.jbrbh,
  // a.jbrxm. Passing false leaves the filter's tabOrder as the report builder set it.
  r.filter = inPartnerStockOrder(r.filter, false);
  return r;
}

}  // namespace

const document::DocumentReportDescriptor& otherReceiptDetailReport() {
  static const auto r = ordered(document::tradeDetailReport(otherReceipts(), u"sprkmx"_s, u"其它入库明细表"_s, 2));
  return r;
}

const document::DocumentReportDescriptor& otherReceiptSummaryReport() {
  static const auto r = ordered(document::tradeSummaryReport(otherReceipts(), u"sprkhz"_s, u"其它入库汇总表"_s, 3));
  return r;
}

const document::DocumentReportDescriptor& otherIssueDetailReport() {
  static const auto r = ordered(document::tradeDetailReport(otherIssues(), u"spckmx"_s, u"其它出库明细表"_s, 2));
  return r;
}

const document::DocumentReportDescriptor& otherIssueSummaryReport() {
  static const auto r = ordered(document::tradeSummaryReport(otherIssues(), u"spckhz"_s, u"其它出库汇总表"_s, 3));
  return r;
}

}  // namespace sd::stock
