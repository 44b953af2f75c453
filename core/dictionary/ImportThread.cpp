#include "core/dictionary/ImportThread.h"

#include <QCoreApplication>
#include <exception>
#include <memory>

namespace sd::dictionary {

void runOnOwnThread(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags,
                    const std::function<void()>& between) {
  std::exception_ptr failure;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  bool ended = false;
  QObject anchor;
  QObject::connect(thread.get(), &QThread::finished, &anchor, [&ended] { ended = true; }, Qt::QueuedConnection);
  thread->start();
  while (!ended) {
    QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    if (between) between();
  }
  thread->wait();
  if (failure) std::rethrow_exception(failure);
}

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
