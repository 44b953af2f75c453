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

// Replaces the account set `database` by the backup `file`. A backup is
// data, never code: nothing stored in the file (a function, a trigger, a
// statement's text) ever runs. The file's table of contents is checked
// first (only the kinds of objects the template makes, only the template's
// tables), then its version and layout rows are read from the file: a file
// of another program or version, or of a newer layout, is refused
// (InvalidFile, `error` says what is wrong) before anything is touched. A new
// database is then made from the program's own template, where no session
// but the administrator's (and a login of the restore's own) may enter until
// it has taken the account set's place; the goods columns
// the backup lists are added as the goods window adds them; a backup of the
// program's own layout must hold exactly the template's objects (a function,
// check, trigger or column more or less is refused, named); a backup of an
// earlier layout needs only its tables and columns to be the program's.
// The backup's rows are loaded through the program's own COPY statements
// over the template's columns, with the administrator's session reading
// names only from the system catalogue, every check of the template holding
// them (a refused row is named by its table and key); the template's
// catalogue rows stay the program's. Its objects are compared again with
// what the template and the goods columns made, before the rows load and
// after (Failed, naming what was added or changed). Only when all of that
// succeeded does the new database take the name `database` in place of the
// old one, which is then dropped (its connections ended first), and the
// owner role may connect to it. Any failure before leaves
// the old account set untouched and drops the new database. `master`
// reaches the master database as a superuser; `pgRestore` names another
// program than the computer's own pg_restore.
RestoreOutcome restoreDatabase(const db::ConnectionParams& master, const QString& database, const QString& file,
                               const QString& pgRestore = QString());

}  // namespace sd::server
