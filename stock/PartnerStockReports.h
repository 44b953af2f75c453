#pragma once

#include "core/document/kindreports/TradeReports.h"

namespace sd::stock {

// The detail (f2, "借入单明细表") and summary (f3, "借入单汇总表") reports of
// a partner-stock kind: its lines, or its lines summed per goods item, with
// the base-currency amounts with and without tax.
template <const document::DocumentDescriptor& (*Kind)()>
const document::DocumentReportDescriptor& partnerStockDetailReport() {
  static const auto r = document::tradeDetailReport(Kind(), Kind().code() + QStringLiteral("mx"), Kind().name + QStringLiteral("明细表"), 2);
  return r;
}

template <const document::DocumentDescriptor& (*Kind)()>
const document::DocumentReportDescriptor& partnerStockSummaryReport() {
  static const auto r = document::tradeSummaryReport(Kind(), Kind().code() + QStringLiteral("hz"), Kind().name + QStringLiteral("汇总表"), 3);
  return r;
}

// Registers the list windows and reports of the partner-stock kinds
// without a category.
void registerPartnerStockWindows();

}  // namespace sd::stock
