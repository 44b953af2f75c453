#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::server {

// The mark of one restore under way: a row of sd_restore_marks in the master
// database, written before the restore makes its new set and removed when
// the restore has ended, naming the superuser's session that does the
// restore (its process id and start, schema/MarkSessions.h). A mark whose
// session has ended belongs to a restore whose manager stopped;
// mendInterruptedRestores brings its set back. Nothing a client's session
// does (it is no superuser's) keeps a mark alive or a restore from writing
// one.
class RestoreMark {
 public:
  // Writes the mark of a restore of the database `database` through the new
  // set `restoring`, naming `admin`'s session (a superuser's). Throws DbError.
  RestoreMark(const db::Connection& admin, const QString& database, const QString& restoring);
  RestoreMark(const RestoreMark&) = delete;
  RestoreMark& operator=(const RestoreMark&) = delete;

  int id() const { return id_; }
  const QString& database() const { return database_; }
  const QString& restoring() const { return restoring_; }
  // The name the set being replaced takes while the new one takes its place.
  const QString& replaced() const { return replaced_; }

  // Records that the new set has taken the database's name; run in the
  // transaction that renames it. Throws DbError.
  void setSwapped() const;
  // The restore has ended and its set is as the restore leaves it: the mark
  // goes. A mark that cannot be removed stays for the next start, which finds
  // nothing left to do; never throws.
  void remove() const;

 private:
  db::Connection admin_;
  int id_ = 0;
  QString database_;
  QString restoring_;
  QString replaced_;
};

// What was found of a restore that did not end and what was done about it.
struct MendedRestore {
  QString database;       // sjkmc
  QString ztmc;           // its account-set name, when it is listed
  bool swapped = false;   // the new set had taken the name: the set is as after the restore
  bool reopened = false;  // the set had been closed to its clients and was opened again
  bool existed = true;    // a set stands under the name (not so when the restore made the first)

  // The administrator's message.
  QString text() const;
};

// A restore whose session still runs: left alone.
struct RestoreUnderWay {
  QString database;   // sjkmc
  QString ztmc;       // its account-set name, when it is listed
  QDateTime started;  // when its mark was written

  // The administrator's message.
  QString text() const;
};

// At the manager's start (and after it found its connection again), on a
// superuser's connection to the master database: every restore whose mark
// names a session that has ended is brought back to one whole set under its
// name, open to its clients: as before the restore (the new set dropped,
// the replaced set given back its name and opened) unless the new set had
// already taken the name, when what the restore replaced is dropped. The
// session doing this takes the mark over first, so that another manager
// doing the same leaves it alone; it leaves the mark ended, saying which set
// stands, for the manager that ran the restore (settleLostRestore). A
// restore under way (its session runs) is left alone and, with `underWay`,
// listed there; what cannot be done now is left for the next start. The marks
// `except` (this manager's own restores, which settleLostRestore reads) are
// left alone. Throws DbError when the marks cannot be read.
QList<MendedRestore> mendInterruptedRestores(const db::Connection& master, QList<RestoreUnderWay>* underWay = nullptr,
                                             const QList<int>& except = {});

// The same for the mark of the restore running on `admin`'s own session,
// which its mark names; the mark goes. Throws DbError.
MendedRestore mendOwnRestore(const db::Connection& admin, const RestoreMark& mark);

// What became of a restore this manager ran and lost its connection in while
// it was replacing the set, read from its mark once the manager reaches the
// server again.
struct LostRestore {
  enum class State {
    NotStarted,  // it had no mark yet: nothing was touched
    Finished,    // the new set stands under the name
    PutBack,     // the set as before the restore stands under the name
    NotMade,     // no set stands under the name (none did before)
    UnderWay,    // the session that the mark names still runs: left alone
    Left,        // the set could not be brought back now: left for the next start
    Unknown,     // no mark is left to say
  };
  State state = State::Unknown;
  QString database;  // sjkmc
  QString ztmc;      // its account-set name, when it is listed
  bool byOther = false;   // another manager (or a manager's start) brought the set back
  bool reopened = false;  // the set had been closed to its clients and was opened again
  bool swapped = false;   // under way: the new set stands under the name already, whole and open

  // The administrator's message.
  QString text() const;
};

// Reads the mark `id` of a restore of `database` that this manager ran (0:
// the restore had written none) on a superuser's connection to the master
// database. A mark another session has ended says which set it left; one
// whose session has ended is mended now (mendInterruptedRestores); either
// way the mark goes. A mark whose session runs is left alone (UnderWay).
// Throws DbError.
LostRestore settleLostRestore(const db::Connection& master, int id, const QString& database);

// Removes the marks ended long ago (a week) whose manager never read them.
// Throws DbError.
void removeEndedRestoreMarks(const db::Connection& master);

// The new sets that restores under way are making (their marks are still
// there, not ended): never a leftover.
QStringList restoresUnderWay(const db::Connection& master);

}  // namespace sd::server
