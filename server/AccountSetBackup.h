#pragma once

#include <QString>

#include "core/db/ConnectionParams.h"
#include "server/PgTools.h"

namespace sd::server {

// The folder of the notes of running backups, in the data folder.
QString partialBackupNotes();

// Backs the database `server.database` up into `file`, in pg_dump's custom
// format. pg_dump writes into a temporary file beside `file`; only a complete
// backup, flushed to the disk, takes the name `file`, so a failure (a full
// disk, a program that was killed, a lost connection) leaves an earlier file
// of that name as it was; the outcome's error says in the administrator's
// words what failed (backupProblem). `pgDump` names another program than the
// computer's own pg_dump.
//
// While it runs, a note in `notes` names the temporary file, so that the
// manager's next start can remove it when the manager was killed meanwhile.
Outcome backupDatabase(const db::ConnectionParams& server, const QString& file, const QString& pgDump = QString(),
                       const QString& notes = partialBackupNotes());

// Whether `fileName` is named like the temporary file of a backup
// (".<name>.XXXXXX.partial").
bool isPartialBackupName(const QString& fileName);
// Writes a note into the folder `notes` that the temporary file `partial` is
// being written and yields its path, for the writer to remove when it ends;
// empty when it could not be written, which only costs the clean-up after a
// killed manager.
QString notePartialBackup(const QString& partial, const QString& notes);
// The temporary file a note names; empty when it is no note.
QString notedPartialBackup(const QString& note);

}  // namespace sd::server
