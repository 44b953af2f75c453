/*
 * Runs the manager's process from its start to its exit code. A second copy only wakes the first
 * and ends with 0. The first copy shows the login and enters the event loop once that has
 * succeeded; the window's closed signal then ends the loop.
 */
#include "server/ManagerApp.h"

#include <QApplication>

#include "core/platform/AppIdentity.h"
#include "server/ActivityLog.h"
#include "server/LoginDialog.h"
#include "server/ManagerSettings.h"
#include "server/ManagerWindow.h"
#include "server/SingleInstance.h"

namespace sd::server {

QString managerInstanceKey() { return platform::kAppCode + QStringLiteral("_server") + platform::kAppVersionCompact; }

int runManager() {
  SingleInstance single(managerInstanceKey());
  if (!single.isFirst()) {
    single.activateFirst();
    return 0;
  }
  // Otherwise closing a dialog while the main window is hidden in the notification area could end
  // the program.
  QApplication::setQuitOnLastWindowClosed(false);
  ManagerSettings settings;
  ManagerWindow window;
  LoginDialog login(settings);
  QObject::connect(&single, &SingleInstance::activationRequested, &window, [&] {
    if (window.started()) {
      window.comeBack();
    } else {
      login.raise();
      login.activateWindow();
    }
  });
  if (login.exec() != QDialog::Accepted || !login.result()) return 0;
  // Queued, so that the quit is carried out after the window's close event has returned.
  QObject::connect(&window, &ManagerWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  window.start(*login.result(), activityLogPath());
  return QApplication::exec();
}

}  // namespace sd::server
