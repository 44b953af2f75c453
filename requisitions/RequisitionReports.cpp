#include "requisitions/RequisitionReports.h"

#include "core/document/kindreports/InternalReports.h"
#include "requisitions/RequisitionDocuments.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::requisitions {
namespace {

// The reports of a kind under the kind's own names ("lydmx" "领用单明细表").
document::DocumentReportDescriptor detail(const document::DocumentDescriptor& d) {
  const document::ReportNames n = document::kindReportNames(d, document::KindReport::Detail);
  return document::internalDetailReport(d, n.code, n.caption, n.form);
}

// The summary's filter stands on four rows: the goods; their size and
// barcode with the number; the handler, the department and the warehouse;
// the flags and the dates.
document::DocumentReportDescriptor summary(const document::DocumentDescriptor& d) {
  const document::ReportNames n = document::kindReportNames(d, document::KindReport::Summary);
  document::DocumentReportDescriptor r = document::internalSummaryReport(d, n.code, n.caption, n.form);
  for (dictionary::FilterSection& section : r.filter.sections) {
    for (dictionary::FilterItem& item : section.items) {
      if (item.column == u"a.jbrbh"_s) item.newRow = true;
    }
  }
  return r;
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
