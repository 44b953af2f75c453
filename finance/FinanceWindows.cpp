/*
 * Ties the finance descriptors to the windows that show them: the two voucher kinds go to the
 * document registry, the reports and offset lists to the window registry under their own class
 * names. Those names are read from the descriptors, so registering already builds the report
 * descriptors and the voucher descriptors they rest on. Whatever the builders look up, such as the
 * document kinds, has to be available before this runs.
 */
#include "finance/FinanceWindows.h"

#include "core/document/windows/DocumentRegistry.h"
#include "core/document/windows/OffsetListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "finance/AdvanceOffsets.h"
#include "finance/MoneyReports.h"
#include "finance/VoucherDocument.h"
#include "finance/VoucherReports.h"

namespace sd::finance {

void registerFinanceWindows() {
  document::registerDocument(&receiptVouchers);
  document::registerDocument(&paymentVouchers);
  using document::newDocumentReportWindow;
  // className() runs now, while the window function is only stored, with its report fixed as a
  // template argument. Both must name the same report, or one report's class name would open
  // another's window.
  ui::registerWindow(receiptVoucherDetailReport().className(), &newDocumentReportWindow<&receiptVoucherDetailReport>);
  ui::registerWindow(receiptVoucherSummaryReport().className(), &newDocumentReportWindow<&receiptVoucherSummaryReport>);
  ui::registerWindow(paymentVoucherDetailReport().className(), &newDocumentReportWindow<&paymentVoucherDetailReport>);
  ui::registerWindow(paymentVoucherSummaryReport().className(), &newDocumentReportWindow<&paymentVoucherSummaryReport>);
  for (const auto offsets : {&receiptOffsets, &paymentOffsets}) {
    // The function pointer is captured by value, so the callback stays valid after the loop
    // variable is gone.
    ui::registerWindow(offsets().document.listClass(), [offsets] { return new document::OffsetListWindow(offsets()); });
    document::addColumnCaptions(offsets().document);
  }
  ui::registerWindow(receiptOffsetDetailReport().className(), &newDocumentReportWindow<&receiptOffsetDetailReport>);
  ui::registerWindow(receiptOffsetSummaryReport().className(), &newDocumentReportWindow<&receiptOffsetSummaryReport>);
  ui::registerWindow(paymentOffsetDetailReport().className(), &newDocumentReportWindow<&paymentOffsetDetailReport>);
  ui::registerWindow(paymentOffsetSummaryReport().className(), &newDocumentReportWindow<&paymentOffsetSummaryReport>);
  // Only the first entry spells out std::pair; the braced ones take their type from it.
  for (const auto& [report, window] : {
           std::pair{&customerStatement, &newDocumentReportWindow<&customerStatement>},
           {&supplierStatement, &newDocumentReportWindow<&supplierStatement>},
           {&salesReceivables, &newDocumentReportWindow<&salesReceivables>},
           {&purchasePayables, &newDocumentReportWindow<&purchasePayables>},
           {&salesCollections, &newDocumentReportWindow<&salesCollections>},
           {&purchasePayments, &newDocumentReportWindow<&purchasePayments>},
           {&salesOrderDeposits, &newDocumentReportWindow<&salesOrderDeposits>},
           {&purchaseOrderDeposits, &newDocumentReportWindow<&purchaseOrderDeposits>},
       }) {
    ui::registerWindow(report().className(), window);
  }
}

}  // namespace sd::finance
