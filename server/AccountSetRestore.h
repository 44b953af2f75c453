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
  QString error;  // what is wrong, in words for the administrator (the tools' own in the log)
};

// A restore fills a new database named by this prefix and 32 hexadecimal
// digits, through a login of the same name; a database and a login of that
// name that outlived their manager are its leftovers.
inline const QString kRestoringPrefix = QStringLiteral("sd_restore_");

// Replaces the account set `database` by the backup `file`. The file's table
// of contents is checked first: a file holding anything an account set never
// holds, or lacking its tables, is refused (InvalidFile, `error` says what is
// wrong) before anything is touched. The backup is then restored into a new
// database of its own (the administrator's, its objects the owner role's),
// through a login that is a member of the owner role and nothing more, never
// as the superuser; only when that succeeded and holds an account set of this
// program, version and template layout (its version and layout rows and every
// table's columns are the template's, else InvalidFile saying what differs), the
// new database takes the name `database` in place of the old one, which is
// then dropped (its connections ended first). Any failure before leaves the
// old account set untouched and drops the new database. `master` reaches the
// master database as a superuser; `pgRestore` names another program than the
// computer's own pg_restore.
RestoreOutcome restoreDatabase(const db::ConnectionParams& master, const QString& database, const QString& file,
                               const QString& pgRestore = QString());

}  // namespace sd::server
