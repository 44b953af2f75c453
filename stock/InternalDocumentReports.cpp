/*
 * Builds the detail and summary reports of the four internal stock kinds by handing each kind's
 * document descriptor, with a report key and title, to the shared report builders. Each report is
 * made at the first call and kept in a function-local static, so the returned reference stays
 * valid until the program's statics are destroyed.
 */
#include "stock/InternalDocumentReports.h"

#include "core/document/kindreports/InternalReports.h"
#include "stock/InternalDocuments.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

// stockAdjustments() also builds its descriptor on demand, so the result does not depend on the
// order in which source files initialise their statics.
const document::DocumentReportDescriptor& adjustmentDetailReport() {
  static const auto r = document::internalDetailReport(stockAdjustments(), u"kctzmx"_s, u"库存调整明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& adjustmentSummaryReport() {
  static const auto r = document::internalSummaryReport(stockAdjustments(), u"kctzhz"_s, u"库存调整汇总表"_s, 3);
  return r;
}

const document::DocumentReportDescriptor& transferDetailReport() {
  static const auto r = document::internalDetailReport(stockTransfers(), u"spdbmx"_s, u"商品调拨明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& transferSummaryReport() {
  static const auto r = document::internalSummaryReport(stockTransfers(), u"spdbhz"_s, u"商品调拨汇总表"_s, 3);
  return r;
}

const document::DocumentReportDescriptor& productionDetailReport() {
  static const auto r = document::internalDetailReport(productionReceipts(), u"scrkmx"_s, u"生产入库明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& productionSummaryReport() {
  static const auto r = document::internalSummaryReport(productionReceipts(), u"scrkhz"_s, u"生产入库汇总表"_s, 3);
  return r;
}

// Unlike the other three kinds, assemblies() has two line sets, the issued goods first and the
// received goods second.
const document::DocumentReportDescriptor& assemblyDetailReport() {
  static const auto r = document::internalDetailReport(assemblies(), u"zzycxmx"_s, u"组装与拆卸明细表"_s, 2);
  return r;
}

const document::DocumentReportDescriptor& assemblySummaryReport() {
  static const auto r = document::internalSummaryReport(assemblies(), u"zzycxhz"_s, u"组装与拆卸汇总表"_s, 3);
  return r;
}

}  // namespace sd::stock
