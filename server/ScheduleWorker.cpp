/*
 * Runs scheduled passes one at a time on a separate thread and reports how they ended. The timer
 * calls runPass, which copies its inputs and starts the thread; the thread's finished signal
 * brings control back to passEnded, which collects the result and restarts the timer. A non-null
 * thread_ marks a pass as running.
 */
#include "server/ScheduleWorker.h"

#include <QThread>

#include "server/ScheduledPass.h"

namespace sd::server {

struct ScheduleWorker::Result {
  PassOutcome outcome;
};

ScheduleWorker::ScheduleWorker(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, &ScheduleWorker::runPass);
}

ScheduleWorker::~ScheduleWorker() {
  timer_.stop();
  if (thread_) {
    thread_->wait();
    delete thread_;
  }
}

void ScheduleWorker::start(const db::ConnectionParams& master, const QString& logFile, int intervalMs) {
  master_ = master;
  logFile_ = logFile;
  lastPassTime_ = QDateTime::currentDateTime();
  timer_.setInterval(intervalMs);
  timer_.start();
}

void ScheduleWorker::runPass() {
  if (thread_) return;
  timer_.stop();
  // The thread's function holds its own reference to the result, and passEnded reads it only after
  // wait().
  auto result = std::make_shared<Result>();
  result_ = result;
  const db::ConnectionParams master = master_;
  const QString logFile = logFile_;
  const QDateTime previous = lastPassTime_;
  thread_ = QThread::create(
      [result, master, logFile, previous] { result->outcome = runScheduledPass(master, previous, logFile); });
  connect(thread_, &QThread::finished, this, &ScheduleWorker::passEnded);
  thread_->start();
}

void ScheduleWorker::passEnded() {
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  QStringList failures;
  // If the list could not be read, lastPassTime_ stays put and the next pass covers the same time
  // again.
  if (result_ && result_->outcome.listRead) {
    lastPassTime_ = result_->outcome.started;
    failures = result_->outcome.failures;
  }
  result_.reset();
  timer_.start();
  if (!failures.isEmpty()) Q_EMIT failed(failures);
  Q_EMIT passFinished();
}

}  // namespace sd::server
