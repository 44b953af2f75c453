/*
 * Keeps the calling thread handling events while a worker thread runs the function, then joins it
 * and rethrows what it threw.
 */
#include "core/data/OwnThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <exception>
#include <memory>

namespace sd::data {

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
  // Queued to anchor, the lambda runs on this thread inside processEvents(), so `ended` needs no
  // lock and its arrival wakes the wait.
  QObject::connect(thread.get(), &QThread::finished, &anchor, [&ended] { ended = true; }, Qt::QueuedConnection);
  thread->start();
  while (!ended) {
    QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    if (between) between();
  }
  thread->wait();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace sd::data
