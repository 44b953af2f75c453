#include "core/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace sd::ui {
namespace {

const char* const kPlaced = "stockdeskPlaced";

class PlacementFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      const Qt::WindowType type = w->windowType();
      if ((type == Qt::Window || type == Qt::Dialog) && !w->property(kPlaced).toBool()) {
        w->setProperty(kPlaced, true);
        placeWindow(*w);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void placeWindow(QWidget& window) {
  QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  QScreen* screen = owner ? owner->screen() : window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The frame adds a title bar and borders around the contents.
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QSize room = available.size() - frame;
  if (window.width() > room.width() || window.height() > room.height()) {
    window.resize(window.size().boundedTo(room));
  }
  QRect placed = window.frameGeometry();
  const bool dialog = window.windowType() == Qt::Dialog || owner;
  const QRect around = dialog && owner && owner->isVisible() ? owner->frameGeometry() : available;
  // A window the program placed itself (the main window) keeps its place
  // unless it falls off the screen.
  if (dialog || !window.testAttribute(Qt::WA_Moved)) placed.moveCenter(around.center());
  placed.moveLeft(
      qBound(available.left(), placed.left(), qMax(available.left(), available.right() - placed.width() + 1)));
  placed.moveTop(
      qBound(available.top(), placed.top(), qMax(available.top(), available.bottom() - placed.height() + 1)));
  window.move(placed.topLeft());
}

void installWindowPlacement(QCoreApplication& app) { app.installEventFilter(new PlacementFilter(&app)); }

void fitToScreen(QWidget& window, int marginWidth, int marginHeight) {
  if (const QScreen* screen = window.screen()) {
    const QSize size = screen->size();
    window.resize(size.width() - marginWidth, size.height() - marginHeight);
  }
}

}  // namespace sd::ui
