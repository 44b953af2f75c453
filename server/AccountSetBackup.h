#pragma once

#include <QString>

#include "core/db/ConnectionParams.h"
#include "server/PgTools.h"

namespace sd::server {

// Backs the database `server.database` up into `file`, in pg_dump's custom
// format. pg_dump writes into a temporary file beside `file`; only a complete
// backup, flushed to the disk, takes the name `file`, so a failure (a full
// disk, a program that was killed, a lost connection) leaves an earlier file
// of that name as it was. `pgDump` names another program than the
// computer's own pg_dump.
Outcome backupDatabase(const db::ConnectionParams& server, const QString& file, const QString& pgDump = QString());

}  // namespace sd::server
