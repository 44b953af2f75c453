#pragma once

#include "core/document/kindreports/TradeReports.h"
#include "stock/PartnerStockDocuments.h"
#include "stock/PartnerStockFilterOrder.h"

namespace sd::stock {

// The report filters of the borrowing and gift kinds show the partner
// before the handler but the keyboard takes the handler first; those of the
// outsourced processing, as the other receipts' and issues', the partner
// first both ways.
template <const document::DocumentDescriptor& (*Kind)()>
inline constexpr bool kReportHandlerFirst = true;
template <>
inline constexpr bool kReportHandlerFirst<&processingIssues> = false;
template <>
inline constexpr bool kReportHandlerFirst<&processingReceipts> = false;

// The report filters of the lendings, of the returns of borrowed and lent
// goods and of the gifts given and received write their captions in blue.
template <const document::DocumentDescriptor& (*Kind)()>
inline constexpr bool kReportCaptionsBlue = false;
template <>
inline constexpr bool kReportCaptionsBlue<&lendings> = true;
template <>
inline constexpr bool kReportCaptionsBlue<&lendingReturns> = true;
template <>
inline constexpr bool kReportCaptionsBlue<&borrowingReturns> = true;
template <>
inline constexpr bool kReportCaptionsBlue<&giftsGiven> = true;
template <>
inline constexpr bool kReportCaptionsBlue<&giftsReceived> = true;

template <const document::DocumentDescriptor& (*Kind)()>
dictionary::FilterDescription partnerStockReportFilter(dictionary::FilterDescription filter) {
  filter = inPartnerStockOrder(std::move(filter), kReportHandlerFirst<Kind>);
  if (kReportCaptionsBlue<Kind>) filter.captionColour = QStringLiteral("blue");
  return filter;
}

// The detail and summary reports of a partner-stock kind under its own names
// (kindReportNames: f2 "借入单明细表", f3 "借入单汇总表"): its lines, or its
// lines summed per goods item, with the base-currency amounts with and
// without tax.
template <const document::DocumentDescriptor& (*Kind)()>
const document::DocumentReportDescriptor& partnerStockDetailReport() {
  static const auto r = [] {
    const document::ReportNames n = document::kindReportNames(Kind(), document::KindReport::Detail);
    document::DocumentReportDescriptor d = document::tradeDetailReport(Kind(), n.code, n.caption, n.form);
    d.filter = partnerStockReportFilter<Kind>(d.filter);
    return d;
  }();
  return r;
}

template <const document::DocumentDescriptor& (*Kind)()>
const document::DocumentReportDescriptor& partnerStockSummaryReport() {
  static const auto r = [] {
    const document::ReportNames n = document::kindReportNames(Kind(), document::KindReport::Summary);
    document::DocumentReportDescriptor d = document::tradeSummaryReport(Kind(), n.code, n.caption, n.form);
    d.filter = partnerStockReportFilter<Kind>(d.filter);
    return d;
  }();
  return r;
}

// Registers the list windows and reports of the partner-stock kinds
// without a category.
void registerPartnerStockWindows();

}  // namespace sd::stock
