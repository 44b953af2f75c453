#include <QApplication>

#include "core/platform/AppIdentity.h"
#include "core/startup/ClientStartup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(sd::platform::kAppCode);
  QApplication::setApplicationVersion(sd::platform::kAppVersion);
  return sd::startup::runClient();
}
