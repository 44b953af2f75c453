#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace sd::test {

// Where the operator's next key goes: the open drop-down list when there is
// one, otherwise the widget with the focus.
inline QWidget* keyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  return QApplication::focusWidget();
}

// Keys as the operator presses them, each to where it goes at that moment.
inline void pressKey(Qt::Key key) {
  QWidget* target = keyTarget();
  if (target) QTest::keyClick(target, key);
  QApplication::processEvents();
}
inline void typeText(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = keyTarget();
    if (target) QTest::keyClicks(target, QString(c));
    QApplication::processEvents();
  }
}

}  // namespace sd::test
