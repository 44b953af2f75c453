/*
 * Keeps one map from class name to factory; registering a name again replaces its factory.
 */
#include "core/ui/WindowRegistry.h"

#include <QHash>

namespace sd::ui {
namespace {

// Built on first use, so registrations made during static initialisation find it ready.
QHash<QString, WindowFactory>& factories() {
  static QHash<QString, WindowFactory> map;
  return map;
}

}  // namespace

void registerWindow(const QString& className, WindowFactory factory) {
  factories().insert(className, std::move(factory));
}

bool hasWindow(const QString& className) { return factories().contains(className); }

QWidget* createWindow(const QString& className) {
  const auto it = factories().constFind(className);
  return it == factories().constEnd() ? nullptr : (*it)();
}

}  // namespace sd::ui
