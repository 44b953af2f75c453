#include <QApplication>
#include <QMainWindow>

#include "core/platform/AppIdentity.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(sd::platform::kAppCode);
  QApplication::setApplicationVersion(sd::platform::kAppVersion);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("进销存管理系统"));
  window.resize(1024, 700);
  window.show();
  return QApplication::exec();
}
