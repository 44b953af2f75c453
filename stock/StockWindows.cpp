#include "stock/StockWindows.h"

#include "core/db/Connections.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/document/reports/ReportWindow.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "goods/CustomColumns.h"
#include "stock/StockAlarmWindow.h"
#include "stock/StockCostWindow.h"
#include "stock/StockHistoryWindow.h"
#include "stock/StockLists.h"
#include "stock/StockQueryWindow.h"
#include "stock/StocktakeDocument.h"
#include "stock/StocktakeOpeningWindow.h"
#include "stock/StocktakeReports.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

namespace {

// The stock windows show the user-defined goods columns of the session; they
// are read when a window first needs them.
template <QWidget* (*Create)()>
QWidget* withCustomColumns() {
  try {
    goods::customColumns(db::accountSetConnection());
  } catch (const std::exception&) {
    // The window reports the connection when it sets itself up.
  }
  return Create();
}

template <const document::ReportWindowDescriptor& (*Descriptor)()>
QWidget* plainWindow() {
  return new document::ReportWindow(Descriptor());
}

}  // namespace

void registerStockWindows() {
  dictionary::registerFlatMembers(stockLists());
  ui::registerWindow(stockQueryWindow().className, &withCustomColumns<&createStockQueryWindow>);
  ui::registerWindow(stockCostWindow().className, &withCustomColumns<&plainWindow<&stockCostWindow>>);
  ui::registerWindow(stockAlarmWindow().className, &withCustomColumns<&plainWindow<&stockAlarmWindow>>);
  ui::registerWindow(stockHistoryWindow().className, &withCustomColumns<&createStockHistoryWindow>);
  ui::registerWindow(u"Tsp_pdkqygb_frm"_s, &createStocktakeOpeningWindow);
  ui::registerWindow(stocktakes().listClass(), &document::newDocumentListWindow<&stocktakes>);
  ui::registerWindow(stocktakeDetailReport().className(), &document::newDocumentReportWindow<&stocktakeDetailReport>);
  ui::registerWindow(stocktakeSummaryReport().className(), &document::newDocumentReportWindow<&stocktakeSummaryReport>);
}

}  // namespace sd::stock
