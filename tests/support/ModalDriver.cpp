#include "tests/support/ModalDriver.h"

#include <QDialog>
#include <QPointer>

namespace sd::test {

ModalDriver::ModalDriver(int timeoutMs) : timeoutMs_(timeoutMs) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start();
}

ModalDriver::~ModalDriver() {
  timer_.stop();
  for (const Expectation& e : pending_) ADD_FAILURE() << "the dialog " << e.name.toStdString() << " never opened";
}

void ModalDriver::expect(const QString& name, std::function<bool(QWidget*)> matches,
                         std::function<void(QWidget*)> act) {
  pending_.append({name, std::move(matches), std::move(act)});
}

void ModalDriver::close(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w)) {
    dialog->reject();
  } else {
    w->close();
  }
}

void ModalDriver::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) {
    unexpectedSince_.invalidate();
    return;
  }
  // The dialog an action is working on stays with that action; a dialog it
  // opens comes here again through the nested event loop.
  for (const QPointer<QWidget>& w : acting_) {
    if (w == modal) return;
  }
  if (pending_.isEmpty()) {
    if (!unexpectedSince_.isValid()) unexpectedSince_.start();
    if (unexpectedSince_.elapsed() < timeoutMs_) return;
    ADD_FAILURE() << "an unexpected dialog " << modal->metaObject()->className() << " ("
                  << modal->objectName().toStdString() << ") stayed open";
    unexpectedSince_.invalidate();
    close(modal);
    return;
  }
  unexpectedSince_.invalidate();
  const Expectation next = pending_.takeFirst();
  if (!next.matches(modal)) {
    ADD_FAILURE() << "expected the dialog " << next.name.toStdString() << ", got "
                  << modal->metaObject()->className() << " (" << modal->objectName().toStdString() << ")";
    close(modal);
    return;
  }
  ++shown_;
  // The action runs from a timer of its own: this poll must end first, since
  // Qt does not deliver a timer again while its slot runs, and the action may
  // open a further dialog that the next polls have to find.
  const QPointer<QWidget> guard(modal);
  acting_.append(guard);
  QTimer::singleShot(0, &context_, [this, guard, act = next.act] {
    if (guard) act(guard);
    acting_.removeIf([&guard](const QPointer<QWidget>& w) { return w.isNull() || w == guard; });
    if (guard && guard->isVisible()) close(guard);
  });
}

}  // namespace sd::test
