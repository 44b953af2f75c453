/*
 * Watches the events of the whole application and recolours a text box when its read-only state
 * changes or when it is polished for display.
 */
#include "core/ui/ReadOnlyLook.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sd::ui {
namespace {

// Whether a widget is a text box and read-only; false for anything else.
bool readOnlyBox(QWidget* w, bool* isBox) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    *isBox = true;
    return line->isReadOnly();
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    *isBox = true;
    return plain->isReadOnly();
  }
  if (auto* text = qobject_cast<QTextEdit*>(w)) {
    *isBox = true;
    return text->isReadOnly();
  }
  *isBox = false;
  return false;
}

class ReadOnlyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // Polish comes before a box is first shown, so one that never changes state gets its colour
    // too.
    if ((type == QEvent::ReadOnlyChange || type == QEvent::Polish) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      bool isBox = false;
      const bool readOnly = readOnlyBox(w, &isBox);
      // A box whose owner set a background of its own keeps it.
      if (isBox && w->styleSheet().isEmpty()) {
        QPalette p = w->palette();
        // Both colours come from the application's palette for this kind of widget, because the
        // box's own Base may already be the window colour from an earlier pass.
        const QPalette standard = QApplication::palette(w);
        p.setColor(QPalette::Base, readOnly ? standard.color(QPalette::Window) : standard.color(QPalette::Base));
        w->setPalette(p);
      }
    }
    // The event still goes on to the box, which has its own work to do on it.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void installReadOnlyLook(QCoreApplication& app) { app.installEventFilter(new ReadOnlyFilter(&app)); }

}  // namespace sd::ui
