/*
 * Starts the client: it creates the Qt application, sets its name, version and icon, installs the
 * application-wide interface helpers, registers the windows of each business area and hands
 * control to runClient(), whose result becomes the exit code. The order matters, as the
 * QApplication must exist before icons and widgets are made.
 */
#include <QApplication>

#include "admin/AdminWindows.h"
#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "core/platform/AppIdentity.h"
#include "core/startup/ClientStartup.h"
#include "core/ui/AltLetters.h"
#include "core/ui/AppIcon.h"
#include "core/ui/FileDialogTexts.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/ReadOnlyLook.h"
#include "core/ui/WindowPlacement.h"
#include "goods/GoodsWindows.h"
#include "finance/FinanceWindows.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(sd::platform::kAppCode);
  QApplication::setApplicationVersion(sd::platform::kAppVersion);
  QApplication::setWindowIcon(sd::ui::applicationIcon(QStringLiteral("进")));
  sd::ui::installQtTranslations(app);
  sd::ui::installFileDialogTexts(app);
  sd::ui::installWindowPlacement(app);
  sd::ui::installReadOnlyLook(app);
  sd::ui::installAltLetterGuard(app);
  // The registrations come before runClient() so that the windows can be found by class name once
  // the client is running.
  sd::basic::registerBasicWindows();
  sd::admin::registerAdminWindows();
  sd::stock::registerStockWindows();
  sd::requisitions::registerRequisitionWindows();
  sd::goods::registerGoodsWindows();
  sd::purchase::registerPurchaseWindows();
  sd::sales::registerSalesWindows();
  sd::analysis::registerAnalysisWindows();
  sd::finance::registerFinanceWindows();
  return sd::startup::runClient();
}
