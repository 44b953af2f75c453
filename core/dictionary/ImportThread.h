#pragma once

#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <type_traits>

#include "core/data/OwnThread.h"
#include "core/dictionary/WorkbookImport.h"

namespace sd::dictionary {

// The import threads run through the one runner of core/data.
using data::runOnOwnThread;

// Runs `work` on the thread `anchor` lives in and waits for what it gives;
// at once when that is the calling thread.
template <typename Work>
auto onThreadOf(QObject* anchor, Work work) -> decltype(work()) {
  using Result = decltype(work());
  if (QThread::currentThread() == anchor->thread()) return work();
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(anchor, std::move(work), Qt::BlockingQueuedConnection);
  } else {
    Result result{};
    QMetaObject::invokeMethod(anchor, std::move(work), Qt::BlockingQueuedConnection, &result);
    return result;
  }
}

// Carries the steps of an import's thread to the progress on the window's
// thread, which shows them (show(), called between the window's events) one
// by one as the rows go through, and carries an interruption back. Made
// and shown on the window's thread; step(), restart() and settle() are for
// the import's thread.
class ProgressRelay {
 public:
  ProgressRelay(ImportProgress& progress, int steps) : progress_(progress), steps_(steps) {}

  // After an imported row; false once the run was interrupted.
  bool step();
  // The bar starts again for another run over the rows.
  void restart();
  // Waits until every step has been shown; false when the run was
  // interrupted meanwhile.
  bool settle();

  // Shows the steps not shown yet.
  void show();

 private:
  ImportProgress& progress_;
  const int steps_;
  QObject anchor_;  // lives on the window's thread
  std::atomic<int> done_ = 0;
  std::atomic<bool> woken_ = false;
  std::atomic<bool> cancelled_ = false;
  int shown_ = 0;
};

}  // namespace sd::dictionary
