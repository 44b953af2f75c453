/*
 * Gives the purchase return and the purchase exchange a detail and a summary report each, all from
 * the shared trade report builders. The two kinds differ only in the document, the report code and
 * the caption; each report is built once, on its first call.
 */
#include "purchase/ReturnReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "purchase/ReturnDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {

const document::DocumentReportDescriptor& returnDetailReport() {
  static const auto r = document::tradeDetailReport(purchaseReturns(), u"cgthmx"_s, u"采购退货明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& returnSummaryReport() {
  static const auto r = document::tradeSummaryReport(purchaseReturns(), u"cgthhz"_s, u"采购退货汇总表"_s, 3);
  return r;
}

const document::DocumentReportDescriptor& exchangeDetailReport() {
  static const auto r = document::tradeDetailReport(purchaseExchanges(), u"cghhmx"_s, u"采购换货明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& exchangeSummaryReport() {
  static const auto r = document::tradeSummaryReport(purchaseExchanges(), u"cghhhz"_s, u"采购换货汇总表"_s, 3);
  return r;
}

}  // namespace sd::purchase
