#pragma once

#include <QString>
#include <functional>

#include "core/db/Connection.h"
#include "core/db/ConnectionParams.h"

namespace sd::server {

struct RestoreOutcome {
  enum class Status {
    Restored,
    InvalidFile,       // not a backup of an account set
    Failed,            // the restore failed; the account set is as it was
    ConnectionFailed,  // the server could not be reached, or was lost while the set was being replaced
                       // (the manager's next connection puts the set back)
  };
  Status status = Status::Failed;
  QString error;  // what is wrong, in words for the administrator (the tools' own in the log)
  // The restore's mark, when it was left for later (ConnectionFailed: what
  // became of the set is read from it once the manager connects again,
  // settleLostRestore); 0 when the restore wrote none.
  int mark = 0;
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
//
// A mark in the master database (server/RestoreMarks.h) stands for the
// restore from before the new database is made until the restore has ended,
// so that wherever the manager stops, its next start finds one whole set
// under the name `database` or brings one back: the old set is closed to its
// clients, emptied, and only then, in one transaction, renamed away while
// the new one takes its name, is opened to the owner role and the mark says
// so. A restore that fails puts the set back as the mark says (Failed) or,
// where the new one had taken the name already, leaves it so (Restored);
// when its connection was lost and that cannot be done now, it says so
// (ConnectionFailed, naming the mark) and the manager's next connection or
// start does it.
RestoreOutcome restoreDatabase(const db::ConnectionParams& master, const QString& database, const QString& file,
                               const QString& pgRestore = QString());

// The steps of a restore's last part, where a stop of the manager leaves
// something to mend: the new set complete; the old one closed to its
// clients; emptied of them; renamed away (in the swap's transaction); the
// new one under the name (the same transaction); that transaction
// committed; the old set dropped. A restore into a name no database has
// passes only Filled, NewRenamed and Swapped.
enum class SwapStep { Filled, Closed, Emptied, OldRenamed, NewRenamed, Swapped, OldDropped };
// Tests set a function that a restore calls at each of those steps with its
// own session to the master database, to stop it there as a stop of the
// manager would; an empty one ends that.
using SwapProbe = std::function<void(SwapStep step, const db::Connection& admin)>;
void setSwapProbe(SwapProbe probe);

}  // namespace sd::server
