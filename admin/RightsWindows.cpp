/*
 * Registers factories for two windows by class name; the rights window's factory returns nullptr
 * when its data cannot be read.
 */
#include "admin/RightsWindows.h"

#include "admin/PasswordDialogs.h"
#include "admin/RightsWindow.h"
#include "core/ui/WindowRegistry.h"

namespace sd::admin {

void registerRightsWindows() {
  ui::registerWindow(RightsWindow::kClassName, [] { return RightsWindow::create(); });
  ui::registerWindow(QStringLiteral("Tsp_mmxg_frm"), [] { return new OwnPasswordDialog; });
}

}  // namespace sd::admin
