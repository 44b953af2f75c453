#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/ConnectionParams.h"

namespace sd::server {

struct ShrinkOutcome {
  bool connected = false;  // false: the database could not be reached, nothing ran
  QStringList failures;    // one line per failed step: its name and the server's words

  bool ok() const { return connected && failures.isEmpty(); }
};

// Shrinks the database `server.database` in three steps, each run whatever
// became of the one before: its indexes rebuilt (REINDEX DATABASE), its tables
// rewritten without their dead rows (VACUUM FULL, then ANALYZE), and a
// checkpoint, after which the server recycles its write-ahead log. `stepDone`
// is called after each step.
ShrinkOutcome shrinkDatabase(const db::ConnectionParams& server, const std::function<void()>& stepDone = {});

}  // namespace sd::server
