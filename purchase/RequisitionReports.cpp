/*
 * Derives three reports from the one requisition descriptor, so a change to the document reaches
 * them when they are first built.
 */
#include "purchase/RequisitionReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "purchase/RequisitionDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {

const document::DocumentReportDescriptor& requisitionDetailReport() {
  static const auto r = document::tradeDetailReport(purchaseRequisitions(), u"cgsqmx"_s, u"采购申请明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& requisitionSummaryReport() {
  static const auto r = document::tradeSummaryReport(purchaseRequisitions(), u"cgsqhz"_s, u"采购申请汇总表"_s, 3);
  return r;
}

// Built by the same function as the detail report, with the ddsl column and the sfone flag added.
const document::DocumentReportDescriptor& requisitionFulfilmentReport() {
  static const auto r = document::tradeDetailReport(purchaseRequisitions(), u"cgsqzxmx"_s, u"采购申请执行明细表"_s, 4,
                                                    {{u"ddsl"_s, u"已订数量"_s}}, u"sfone"_s);
  return r;
}

// The pointers stay valid after the list is gone, since each points to a function's static.
QList<const document::DocumentReportDescriptor*> requisitionReports() {
  return {&requisitionDetailReport(), &requisitionSummaryReport(), &requisitionFulfilmentReport()};
}

}  // namespace sd::purchase
