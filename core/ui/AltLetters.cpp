#include "core/ui/AltLetters.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sd::ui {
namespace {

// The widgets that turn a key's text into input: boxes, and the lists and
// grids that edit or search by a typed letter.
bool takesText(const QObject* receiver) {
  return qobject_cast<const QLineEdit*>(receiver) || qobject_cast<const QTextEdit*>(receiver) ||
         qobject_cast<const QPlainTextEdit*>(receiver) || qobject_cast<const QAbstractSpinBox*>(receiver) ||
         qobject_cast<const QComboBox*>(receiver) || qobject_cast<const QAbstractItemView*>(receiver);
}

// Whether a key press sent to `receiver` is Alt with a letter (or another
// printable key) that would be typed there.
bool dropsAltLetter(const QObject* receiver, const QKeyEvent& event) {
  // Ctrl with Alt is AltGr on some keyboards, which types characters.
  const Qt::KeyboardModifiers held = event.modifiers();
  if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  const QString text = event.text();
  return !text.isEmpty() && text.at(0).isPrint() && takesText(receiver);
}

class AltLetterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && dropsAltLetter(watched, *static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void installAltLetterGuard(QCoreApplication& app) { app.installEventFilter(new AltLetterFilter(&app)); }

}  // namespace sd::ui
