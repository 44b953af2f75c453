#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Connection.h"
#include "server/AccountSetBackup.h"
#include "schema/CreationMarks.h"
#include "server/RestoreMarks.h"

namespace sd::server {

// What the start-up clean-up removed or put back.
struct Leftovers {
  QStringList files;              // temporary files of backups
  QStringList databases;          // half-restored databases
  QStringList logins;             // the logins their restores loaded through
  QList<MendedRestore> restores;  // restores that did not end, their sets brought back
  QList<RestoreUnderWay> underWay;  // restores whose session still runs, left alone
  QList<schema::StoppedCreation> creations;            // creations that did not end, what they made dropped
  QList<schema::CreationUnderWay> creationsUnderWay;  // creations whose session still runs, left alone
};

// At the manager's start, on its superuser's connection to the master
// database: removes what a manager that was killed left behind, and only
// that. First every restore whose manager stopped has its set brought back
// (mendInterruptedRestores), and every creation whose manager stopped has
// what it made dropped (removeStoppedCreations); a restore or creation that
// another manager is doing is left alone and listed. The marks of restores
// brought back a week ago or more, which their manager never read, go. The temporary file of a backup goes when a note in `notes` names it
// and it is named like one; a database (and the login of the same name) goes
// when it is named like a restore's, is not listed as an account set, is no
// restore's under way and nobody is connected to it. Anything that cannot be
// removed stays for the next start; it never throws.
Leftovers removeLeftovers(const db::Connection& master, const QString& notes = partialBackupNotes());

}  // namespace sd::server
