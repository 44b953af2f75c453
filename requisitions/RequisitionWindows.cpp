/*
 * Registers each requisition kind's document together with its two report windows.
 */
#include "requisitions/RequisitionWindows.h"

#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/ui/WindowRegistry.h"
#include "requisitions/RequisitionDocuments.h"
#include "requisitions/RequisitionReports.h"

namespace sd::requisitions {
namespace {

// The accessors are template arguments, so each report gets its own instance of
// newDocumentReportWindow, whose plain address can be registered with no state beside it.
template <const document::DocumentDescriptor& (*Kind)(), const document::DocumentReportDescriptor& (*Detail)(),
          const document::DocumentReportDescriptor& (*Summary)()>
void registerKind() {
  using document::newDocumentReportWindow;
  document::registerDocument(Kind);
  // Calling Detail() for the class name already builds the report, and with it the document
  // descriptor it is derived from.
  ui::registerWindow(Detail().className(), &newDocumentReportWindow<Detail>);
  ui::registerWindow(Summary().className(), &newDocumentReportWindow<Summary>);
}

}  // namespace

void registerRequisitionWindows() {
  registerKind<&materialRequisitions, &materialRequisitionDetailReport, &materialRequisitionSummaryReport>();
  registerKind<&materialReturns, &materialReturnDetailReport, &materialReturnSummaryReport>();
  registerKind<&useRequisitions, &useRequisitionDetailReport, &useRequisitionSummaryReport>();
  registerKind<&useReturns, &useReturnDetailReport, &useReturnSummaryReport>();
}

}  // namespace sd::requisitions
