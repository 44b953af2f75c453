#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::schema {

// The marks kept in the master database for work that must not be left half
// done (the manager's restores and creations, the client's first set on its
// private engine) name the superuser's session doing the work by its process
// id and start (columns pid and backend_start): a mark whose session has
// ended belongs to work whose program stopped. Nothing a session of the
// clients' login does (it is no superuser's) passes for the session of a mark.

// The condition that the session the mark `m` names still runs.
QString markSessionRuns();
// The process id and the start of the statement's own session, as SQL.
QString ownSessionPid();
QString ownSessionStart();

// Makes `master`'s session the one the mark `id` of `table` names, unless
// the session it names still runs (and is not this one): whether it did. Two
// managers doing this at once: the second finds the first's session running.
bool takeOverMark(const db::Connection& master, const QString& table, int id);
// Gives up a mark taken over by `master`'s session, for the next start;
// never throws.
void giveUpMark(const db::Connection& master, const QString& table, int id);

}  // namespace sd::schema
