#pragma once

#include <QString>

namespace sd::server {

// What a failure of pg_restore on a backup file means, in words for the
// administrator. The program's output is read for the faults a file can
// have (empty, no backup at all, cut off, damaged, made by a newer release)
// and for the few the server adds (no room, no connection); what it does not
// recognise becomes a general sentence followed by the program's last line.
// A text already in the program's own words passes unchanged.
QString restoreProblem(const QString& toolOutput);

// What a failure of pg_dump means, in words for the administrator: which of
// the account set, the connection to the server or the disk the backup goes
// to failed, with the program's own last lines below. A text already in the
// program's own words passes unchanged.
QString backupProblem(const QString& toolOutput);

}  // namespace sd::server
