/*
 * Gives the sales return and the sales exchange a detail and a summary report each, built on first
 * call and kept.
 */
#include "sales/ReturnReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "sales/ReturnDocument.h"
#include "sales/ShipmentReports.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

// The column order is applied once, while the static is initialised, so later callers get the
// columns already arranged. The summaries skip this step and keep the order tradeSummaryReport
// gives them.
const document::DocumentReportDescriptor& returnDetailReport() {
  static const auto r =
      inSalesColumnOrder(document::tradeDetailReport(salesReturns(), u"xsthmx"_s, u"销售退货明细表"_s, 2));
  return r;
}

const document::DocumentReportDescriptor& returnSummaryReport() {
  static const auto r = document::tradeSummaryReport(salesReturns(), u"xsthhz"_s, u"销售退货汇总表"_s, 3);
  return r;
}

const document::DocumentReportDescriptor& exchangeDetailReport() {
  static const auto r =
      inSalesColumnOrder(document::tradeDetailReport(salesExchanges(), u"xshhmx"_s, u"销售换货明细表"_s, 2));
  return r;
}

const document::DocumentReportDescriptor& exchangeSummaryReport() {
  static const auto r = document::tradeSummaryReport(salesExchanges(), u"xshhhz"_s, u"销售换货汇总表"_s, 3);
  return r;
}

}  // namespace sd::sales
