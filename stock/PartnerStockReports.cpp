/*
 * Registers eight kinds of partner stock document, each together with the windows of its detail
 * and summary reports, under the class names those reports carry.
 */
#include "stock/PartnerStockReports.h"

#include "core/document/windows/DocumentRegistry.h"
#include "core/ui/WindowRegistry.h"
#include "stock/PartnerStockDocuments.h"

namespace sd::stock {
namespace {

// Kind is a template argument, so the address of each report function is itself a constant the
// window factory can be instantiated with.
template <const document::DocumentDescriptor& (*Kind)()>
void registerKind() {
  using document::newDocumentReportWindow;
  document::registerDocument(Kind);
  ui::registerWindow(partnerStockDetailReport<Kind>().className(),
                     &newDocumentReportWindow<&partnerStockDetailReport<Kind>>);
  ui::registerWindow(partnerStockSummaryReport<Kind>().className(),
                     &newDocumentReportWindow<&partnerStockSummaryReport<Kind>>);
}

}  // namespace

void registerPartnerStockWindows() {
  registerKind<&borrowings>();
  registerKind<&borrowingReturns>();
  registerKind<&lendings>();
  registerKind<&lendingReturns>();
  registerKind<&giftsGiven>();
  registerKind<&giftsReceived>();
  registerKind<&processingIssues>();
  registerKind<&processingReceipts>();
}

}  // namespace sd::stock
