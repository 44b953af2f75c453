#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/db/ConnectionParams.h"

namespace sd::server {

struct PassOutcome {
  bool listRead = false;  // false: the list could not be read, nothing ran
  QDateTime started;      // the pass's "now": where the next pass's window begins
  // The schedules that failed, as their log lines say it without the
  // program's own words of the cause (those are in the log only).
  QStringList failures;
};

// One pass of the scheduled work, on connections of its own (any thread):
// reads the list of account sets from the master database `master`, then for
// every row, its shrink first and then its backup, runs each schedule that
// fell due after `previous` and no later than `now` (the current time when
// not given), one after the other, and writes one line per outcome to the
// log `logFile`. A backup goes to the row's folder as account-set name (fit
// for a file name) + the due time as "yyyyMMddHHmmss" + ".BAK". Errors never
// leave the pass: they are logged.
PassOutcome runScheduledPass(const db::ConnectionParams& master, const QDateTime& previous, const QString& logFile,
                             const QDateTime& now = QDateTime());

}  // namespace sd::server
