#include "core/dictionary/ImportThread.h"

#include <QCoreApplication>
#include <exception>
#include <memory>

namespace sd::dictionary {

bool ProgressRelay::step() {
  ++done_;
  // One wake-up at a time is enough: show() reads how far the rows have come.
  if (!woken_.exchange(true)) {
    QMetaObject::invokeMethod(&anchor_, [this] { woken_ = false; }, Qt::QueuedConnection);
  }
  return !cancelled_;
}

void ProgressRelay::restart() {
  onThreadOf(&anchor_, [this] {
    show();
    progress_.start(steps_);
    done_ = 0;
    shown_ = 0;
  });
}

bool ProgressRelay::settle() {
  return onThreadOf(&anchor_, [this] {
    show();
    return !cancelled_;
  });
}

void ProgressRelay::show() {
  // The progress may handle events in step(): a settle() among them goes on
  // from where this one stands.
  while (shown_ < done_ && !cancelled_) {
    ++shown_;
    if (!progress_.step()) cancelled_ = true;
  }
}

}  // namespace sd::dictionary
