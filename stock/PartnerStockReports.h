#pragma once

#include "core/document/kindreports/TradeReports.h"

namespace sd::stock {

// The detail and summary reports of a partner-stock kind under its own names
// (kindReportNames: f2 "借入单明细表", f3 "借入单汇总表"): its lines, or its
// lines summed per goods item, with the base-currency amounts with and
// without tax.
template <const document::DocumentDescriptor& (*Kind)()>
const document::DocumentReportDescriptor& partnerStockDetailReport() {
  static const auto r = [] {
    const document::ReportNames n = document::kindReportNames(Kind(), document::KindReport::Detail);
    return document::tradeDetailReport(Kind(), n.code, n.caption, n.form);
  }();
  return r;
}

template <const document::DocumentDescriptor& (*Kind)()>
const document::DocumentReportDescriptor& partnerStockSummaryReport() {
  static const auto r = [] {
    const document::ReportNames n = document::kindReportNames(Kind(), document::KindReport::Summary);
    return document::tradeSummaryReport(Kind(), n.code, n.caption, n.form);
  }();
  return r;
}

// Registers the list windows and reports of the partner-stock kinds
// without a category.
void registerPartnerStockWindows();

}  // namespace sd::stock
