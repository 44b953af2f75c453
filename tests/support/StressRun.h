#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace sd::test {

// How long a stress test runs: STOCKDESK_STRESS_SECONDS, 12 by default (a
// longer run is made by hand).
inline int stressSeconds() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("STOCKDESK_STRESS_SECONDS", &ok);
  return ok && seconds > 0 ? seconds : 12;
}

// What the clients of a stress test did, counted by outcome ("sh 0",
// "zf error 40P01" ...), and the first failures in full.
struct StressTally {
  std::mutex mutex;
  QMap<QString, int> outcomes;
  QStringList failures;

  void count(const QString& outcome) {
    const std::lock_guard lock(mutex);
    ++outcomes[outcome];
  }
  void fail(const QString& what) {
    const std::lock_guard lock(mutex);
    if (failures.size() < 20) failures << what;
  }
};

}  // namespace sd::test
