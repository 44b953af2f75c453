#pragma once

#include <QString>

#include "core/db/ConnectionParams.h"

namespace sd::server {

struct RestoreOutcome {
  enum class Status {
    Restored,
    InvalidFile,       // not a backup of an account set
    Failed,            // the restore failed; the account set is as it was
    ConnectionFailed,  // the server could not be reached
  };
  Status status = Status::Failed;
  QString error;
};

// Replaces the account set `database` by the backup `file`. The backup is
// restored into a new database of its own, owned by the clients' login; only
// when that succeeded and holds an account set, the new database takes the
// name `database` in place of the old one, which is then dropped (its
// connections ended first). Any failure before leaves the old account set
// untouched and drops the new database. `master` reaches the master database
// as a superuser; `pgRestore` names another program than the computer's own
// pg_restore.
RestoreOutcome restoreDatabase(const db::ConnectionParams& master, const QString& database, const QString& file,
                               const QString& pgRestore = QString());

}  // namespace sd::server
