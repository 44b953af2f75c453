/*
 * Ties the class names of administration windows to factories the window registry can call. Two
 * dialogs are plainly constructed, while the data clearing window goes through its own create(),
 * whose result is handed on unchanged.
 */
#include "admin/AdminWindows.h"

#include "admin/CostingMethodDialog.h"
#include "admin/DataClearingWindow.h"
#include "admin/RightsWindows.h"
#include "admin/SystemLists.h"
#include "admin/SystemParameterDialog.h"
#include "core/ui/WindowRegistry.h"

namespace sd::admin {

void registerAdminWindows() {
  registerRightsWindows();
  registerSystemLists();
  ui::registerWindow(QStringLiteral("Tsp_xtcssz_frm"), [] { return new SystemParameterDialog; });
  ui::registerWindow(QStringLiteral("Tsp_spcbjsfs_frm"), [] { return new CostingMethodDialog; });
  ui::registerWindow(QStringLiteral("Tsp_sjqk_frm"), [] { return DataClearingWindow::create(); });
}

}  // namespace sd::admin
