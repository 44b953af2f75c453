#include "core/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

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
  const QScreen* screen = window.screen();
  if (!screen) return;
  // The window with its frame is the screen less the margins, within what the
  // panels leave free, and centred there: the placement put it where its
  // former size fitted.
  const QRect available = screen->availableGeometry();
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QSize outer = (screen->size() - QSize(marginWidth, marginHeight)).boundedTo(available.size());
  window.resize(outer - frame);
  QRect placed = window.frameGeometry();
  placed.moveCenter(available.center());
  window.move(placed.topLeft());
}

int titleBarWidth(const QWidget& window) {
  QFont font = window.font();
  font.setBold(true);
  // The icon and the three buttons are about as wide as the bar is high.
  const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  const int margins = 2 * window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window) + 16;
  return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 4 * bar + margins;
}

void fitTitle(QWidget& window) { window.setMinimumWidth(std::max(window.minimumWidth(), titleBarWidth(window))); }

}  // namespace sd::ui
