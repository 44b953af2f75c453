/*
 * Fills the window and document registries with the stock management entries, so that a window can
 * be opened by its class name. A window is entered as a class name with a creator function, a
 * document as the function that returns its descriptor. Creators that differ in one part are made
 * by templates over function pointers, so each instance is a plain function without state. Report
 * and window descriptors are already asked for their class names at registration, while the
 * windows themselves and the goods columns wait until a creator runs.
 */
#include "stock/StockWindows.h"

#include "core/db/Connections.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/ui/WindowRegistry.h"
#include "goods/CustomColumns.h"
#include "stock/StockAlarmWindow.h"
#include "stock/StockCostWindow.h"
#include "stock/OtherStockDocuments.h"
#include "stock/OtherStockReports.h"
#include "stock/PartnerStockReports.h"
#include "stock/InternalDocumentReports.h"
#include "stock/InternalDocuments.h"
#include "stock/StockHistoryWindow.h"
#include "stock/StockLists.h"
#include "stock/StockQueryWindow.h"
#include "stock/StocktakeDocument.h"
#include "stock/StocktakeOpeningWindow.h"
#include "stock/StocktakeReports.h"
#include "stock/StructureList.h"
#include "core/dictionary/MasterListWindow.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

namespace {

// The stock windows show the user-defined goods columns of the session; they
// are read when a window first needs them.
template <QWidget* (*Create)()>
QWidget* withCustomColumns() {
  // The result is dropped: the call is made for the read it causes before Create builds the
  // window. A std::exception from the connection or the read ends here, so Create still runs.
  try {
    goods::customColumns(db::accountSetConnection());
  } catch (const std::exception&) {
    // The window reports the connection when it sets itself up.
  }
  return Create();
}

// The descriptor function is a template argument, not a captured value, so an instance can itself
// serve as the Create argument of withCustomColumns.
template <const document::ReportWindowDescriptor& (*Descriptor)()>
QWidget* plainWindow() {
  return new document::ReportWindow(Descriptor());
}

// The other stock receipts and issues: their list windows and reports.
void registerOtherStockWindows() {
  using document::newDocumentReportWindow;
  // The function's address is passed, so this line does not call otherReceipts() itself; the
  // report lines below do call theirs, to read className().
  document::registerDocument(&otherReceipts);
  document::registerDocument(&otherIssues);
  ui::registerWindow(otherReceiptDetailReport().className(), &newDocumentReportWindow<&otherReceiptDetailReport>);
  ui::registerWindow(otherReceiptSummaryReport().className(), &newDocumentReportWindow<&otherReceiptSummaryReport>);
  ui::registerWindow(otherIssueDetailReport().className(), &newDocumentReportWindow<&otherIssueDetailReport>);
  ui::registerWindow(otherIssueSummaryReport().className(), &newDocumentReportWindow<&otherIssueSummaryReport>);
}

QWidget* createStructureList() { return new dictionary::MasterListWindow(structureMember()); }

}  // namespace

void registerStockWindows() {
  dictionary::registerFlatMembers(stockLists());
  ui::registerWindow(stockQueryWindow().className, &withCustomColumns<&createStockQueryWindow>);
  // Read from the inside out: plainWindow<&stockCostWindow> builds the window, and
  // withCustomColumns calls it as Create after trying to read the columns.
  ui::registerWindow(stockCostWindow().className, &withCustomColumns<&plainWindow<&stockCostWindow>>);
  ui::registerWindow(stockAlarmWindow().className, &withCustomColumns<&plainWindow<&stockAlarmWindow>>);
  ui::registerWindow(stockHistoryWindow().className, &withCustomColumns<&createStockHistoryWindow>);
  registerOtherStockWindows();
  registerPartnerStockWindows();
  document::registerDocument(&stockAdjustments);
  document::registerDocument(&stockTransfers);
  using document::newDocumentReportWindow;
  ui::registerWindow(adjustmentDetailReport().className(), &newDocumentReportWindow<&adjustmentDetailReport>);
  ui::registerWindow(adjustmentSummaryReport().className(), &newDocumentReportWindow<&adjustmentSummaryReport>);
  ui::registerWindow(transferDetailReport().className(), &newDocumentReportWindow<&transferDetailReport>);
  ui::registerWindow(transferSummaryReport().className(), &newDocumentReportWindow<&transferSummaryReport>);
  document::registerDocument(&productionReceipts);
  ui::registerWindow(productionDetailReport().className(), &newDocumentReportWindow<&productionDetailReport>);
  ui::registerWindow(productionSummaryReport().className(), &newDocumentReportWindow<&productionSummaryReport>);
  document::registerDocument(&assemblies);
  // The name comes from structureDescriptor() and the window from structureMember(); the two must
  // stay in step, or the name would open another list.
  ui::registerWindow(structureDescriptor().listClass(), &withCustomColumns<&createStructureList>);
  ui::registerWindow(assemblyDetailReport().className(), &newDocumentReportWindow<&assemblyDetailReport>);
  ui::registerWindow(assemblySummaryReport().className(), &newDocumentReportWindow<&assemblySummaryReport>);
  // This class name is written out instead of read from a descriptor, so renaming the window means
  // changing this text too.
  ui::registerWindow(u"Tsp_pdkqygb_frm"_s, &createStocktakeOpeningWindow);
  document::registerDocument(&stocktakes);
  ui::registerWindow(stocktakeDetailReport().className(), &document::newDocumentReportWindow<&stocktakeDetailReport>);
  ui::registerWindow(stocktakeSummaryReport().className(), &document::newDocumentReportWindow<&stocktakeSummaryReport>);
}

}  // namespace sd::stock
