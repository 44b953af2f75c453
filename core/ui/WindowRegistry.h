#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace sd::ui {

// How an action opens its window.
enum class OpenMode {
  Mdi,      // one instance, an MDI child of the main window, raised on later calls
  Modal,    // a fresh dialog for each call, shown modally and freed
  Program,  // an outside program or file opened through the desktop
  Restart,  // the re-login: the program ends and starts again
};

// The windows the program can open by class name (Tsp_cgjhgl_frm). Each area
// registers its windows when the program starts; an action whose window is
// not registered stays disabled.
using WindowFactory = std::function<QWidget*()>;

void registerWindow(const QString& className, WindowFactory factory);
bool hasWindow(const QString& className);
// A new instance of the window, or nullptr when none is registered.
QWidget* createWindow(const QString& className);

}  // namespace sd::ui
