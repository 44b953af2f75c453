#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace sd::test {

// Runs `act` on the modal dialog that the next call opens (once the dialog's
// event loop runs), then closes the dialog if `act` left it open.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

// Sends one key press to a widget.
inline void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

}  // namespace sd::test
