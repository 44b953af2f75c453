#include "admin/RightsWindows.h"

#include "admin/CompanyInfoWindow.h"
#include "admin/OperationLogWindow.h"
#include "admin/PasswordDialogs.h"
#include "admin/RightsWindow.h"
#include "core/ui/WindowRegistry.h"

namespace sd::admin {

void registerRightsWindows() {
  ui::registerWindow(RightsWindow::kClassName, [] { return RightsWindow::create(); });
  ui::registerWindow(QStringLiteral("Tsp_mmxg_frm"), [] { return new OwnPasswordDialog; });
  ui::registerWindow(OperationLogWindow::kClassName, [] { return OperationLogWindow::create(); });
  ui::registerWindow(CompanyInfoWindow::kClassName, [] { return CompanyInfoWindow::create(); });
}

}  // namespace sd::admin
