#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace sd::test {

// Drives the modal dialogs a test expects, in the order it expects them.
// Each whenShown() queues an expectation; while an event loop runs (the
// dialog's own), the driver looks for the active modal widget: the next
// expectation's action runs on it when it has the expected type, and the
// dialog is closed afterwards if the action left it open. A dialog of
// another type, or a modal dialog nobody expected that stays open longer
// than the time allowed, fails the test and is closed, so a regression fails
// at once instead of hanging until the test's timeout. Expectations still
// waiting when the driver goes (the end of the test) fail the test too.
// Actions may queue further expectations (a dialog that opens another).
class ModalDriver {
 public:
  explicit ModalDriver(int timeoutMs = 10000);
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  template <class Dialog>
  void whenShown(std::function<void(Dialog&)> act) {
    expect(QString::fromLatin1(Dialog::staticMetaObject.className()),
           [](QWidget* w) { return qobject_cast<Dialog*>(w) != nullptr; },
           [act = std::move(act)](QWidget* w) { act(*qobject_cast<Dialog*>(w)); });
  }

  // How many expected dialogs have come up so far.
  int shown() const { return shown_; }
  // Expectations not met yet.
  int pending() const { return int(pending_.size()); }

 private:
  struct Expectation {
    QString name;
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> act;
  };

  void expect(const QString& name, std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act);
  void poll();
  static void close(QWidget* w);

  QList<Expectation> pending_;
  QTimer timer_;
  QElapsedTimer unexpectedSince_;
  int timeoutMs_;
  int shown_ = 0;
  QList<QPointer<QWidget>> acting_;
  QObject context_;  // owns the actions not run yet
};

// Sends one key press to a widget.
inline void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

}  // namespace sd::test
