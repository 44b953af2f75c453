/*
 * Starts the server manager with the same identity and interface setup as the client, but
 * registers no business windows before runManager() takes over and supplies the exit code.
 */
#include <QApplication>

#include "core/platform/AppIdentity.h"
#include "core/ui/AltLetters.h"
#include "core/ui/AppIcon.h"
#include "core/ui/FileDialogTexts.h"
#include "core/ui/QtTranslations.h"
#include "core/ui/ReadOnlyLook.h"
#include "core/ui/WindowPlacement.h"
#include "server/ManagerApp.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The suffix keeps paths that Qt derives from the application name apart from the client's.
  QApplication::setApplicationName(sd::platform::kAppCode + QStringLiteral("_server"));
  QApplication::setApplicationVersion(sd::platform::kAppVersion);
  QApplication::setWindowIcon(sd::ui::applicationIcon(QStringLiteral("库")));
  sd::ui::installQtTranslations(app);
  sd::ui::installFileDialogTexts(app);
  sd::ui::installWindowPlacement(app);
  sd::ui::installReadOnlyLook(app);
  sd::ui::installAltLetterGuard(app);
  return sd::server::runManager();
}
