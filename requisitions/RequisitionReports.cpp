#include "requisitions/RequisitionReports.h"

#include "core/document/kindreports/InternalReports.h"
#include "requisitions/RequisitionDocuments.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::requisitions {
namespace {

// The reports of a kind are named by its code ("lydmx", "lydhz") and
// captioned by its name ("领用单明细表", "领用单汇总表").
document::DocumentReportDescriptor detail(const document::DocumentDescriptor& d) {
  return document::internalDetailReport(d, d.code() + u"mx"_s, d.name + u"明细表"_s, 2);
}

document::DocumentReportDescriptor summary(const document::DocumentDescriptor& d) {
  return document::internalSummaryReport(d, d.code() + u"hz"_s, d.name + u"汇总表"_s, 3);
}

}  // namespace

const document::DocumentReportDescriptor& useRequisitionDetailReport() {
  static const auto r = detail(useRequisitions());
  return r;
}

const document::DocumentReportDescriptor& useRequisitionSummaryReport() {
  static const auto r = summary(useRequisitions());
  return r;
}

const document::DocumentReportDescriptor& useReturnDetailReport() {
  static const auto r = detail(useReturns());
  return r;
}

const document::DocumentReportDescriptor& useReturnSummaryReport() {
  static const auto r = summary(useReturns());
  return r;
}

const document::DocumentReportDescriptor& materialRequisitionDetailReport() {
  static const auto r = detail(materialRequisitions());
  return r;
}

const document::DocumentReportDescriptor& materialRequisitionSummaryReport() {
  static const auto r = summary(materialRequisitions());
  return r;
}

const document::DocumentReportDescriptor& materialReturnDetailReport() {
  static const auto r = detail(materialReturns());
  return r;
}

const document::DocumentReportDescriptor& materialReturnSummaryReport() {
  static const auto r = summary(materialReturns());
  return r;
}

}  // namespace sd::requisitions
