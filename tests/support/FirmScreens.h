#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "admin/AdminWindows.h"
#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "finance/FinanceWindows.h"
#include "goods/GoodsWindows.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"

// What the suites of the screens and prints over a firm's month share: the
// client's windows, the administrator at the default settings, and a report
// page read to its end.
namespace sd::test {

// The windows the client registers as it starts, every menu action's.
inline void registerMenuWindows() {
  basic::registerBasicWindows();
  admin::registerAdminWindows();
  stock::registerStockWindows();
  requisitions::registerRequisitionWindows();
  goods::registerGoodsWindows();
  purchase::registerPurchaseWindows();
  sales::registerSalesWindows();
  analysis::registerAnalysisWindows();
  finance::registerFinanceWindows();
}

// The administrator logged in at the default system settings.
inline void logInAsAdministrator() {
  session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
  session::sysSettings() = session::defaultSystemSettings();
}

// A suite over the firm's month (seedFirm) in its own database, seen by the
// administrator at the default settings with every menu window registered;
// each case starts logged in so.
class FirmSuite : public DatabaseTest {
 protected:
  // Logs in, registers the windows and seeds the firm: a suite's
  // SetUpTestSuite, after DatabaseTest's.
  static FirmData seedFirmSuite() {
    logInAsAdministrator();
    registerMenuWindows();
    return seedFirm(conn());
  }

  void SetUp() override { logInAsAdministrator(); }
};

// Waits until a report page has read its rows and its totals and its grid
// has taken their widths.
inline void settle(const document::ReportPage& page) {
  QElapsedTimer waited;
  waited.start();
  while (page.isReading() && waited.elapsed() < 10000) QTest::qWait(10);
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
}

}  // namespace sd::test
