#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "core/db/ConnectionParams.h"

class QThread;

namespace sd::server {

// The scheduled work while the manager runs (Tzdthread): a timer on the
// window's thread starts a pass on a thread of its own every 80 seconds. The
// timer stands still while a pass runs and starts again when it has ended, so
// passes never overlap; each pass covers the time since the start of the
// last pass that could read the list.
class ScheduleWorker : public QObject {
  Q_OBJECT
 public:
  explicit ScheduleWorker(QObject* parent = nullptr);
  // Waits for a pass that is still running.
  ~ScheduleWorker() override;

  // Starts the timer; the first pass covers the time from now.
  void start(const db::ConnectionParams& master, const QString& logFile, int intervalMs = 80000);
  // What the timer does: a pass now, unless one runs.
  void runPass();

  QTimer* timer() { return &timer_; }
  QDateTime lastPassTime() const { return lastPassTime_; }
  bool passRunning() const { return thread_ != nullptr; }

 Q_SIGNALS:
  void passFinished();
  // Schedules of the pass that just ended failed (PassOutcome::failures).
  void failed(const QStringList& failures);

 private:
  void passEnded();

  QTimer timer_;
  db::ConnectionParams master_;
  QString logFile_;
  QDateTime lastPassTime_;
  QThread* thread_ = nullptr;
  struct Result;
  std::shared_ptr<Result> result_;
};

}  // namespace sd::server
