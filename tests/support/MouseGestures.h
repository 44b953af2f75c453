#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace sd::test {

// A double click as the operator makes it, at `pos` of `widget`: press,
// release, press and release given to the widget's window, which hands each
// to the widget under the mouse at that moment (a box the first click opened
// takes the second) and makes the second press a double click. The widget
// must be shown.
inline void doubleClick(QWidget* widget, const QPoint& pos) {
  QWindow* window = widget->window()->windowHandle();
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

// A single click the same way.
inline void click(QWidget* widget, const QPoint& pos) {
  QWindow* window = widget->window()->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

}  // namespace sd::test
