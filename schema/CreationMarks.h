#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "core/db/Connection.h"

namespace sd::schema {

// A creation makes its database under a name of this prefix and 32
// hexadecimal digits, which nobody else ever uses, and gives it the account
// set's database name only once it is complete.
inline const QString kCreatingPrefix = QStringLiteral("sd_create_");

// The mark of one creation under way: a row of sd_creation_marks in the
// master database, written before the creation makes its database and
// removed in the transaction that lists the complete set, naming the
// superuser's session that does the creation (schema/MarkSessions.h) and the
// name the database is made under. A mark whose session has ended belongs to
// a creation whose program (the server manager, or the client making its
// private engine's first set) stopped; removeStoppedCreations drops what it
// made.
class CreationMark {
 public:
  // Writes the mark of the creation of the account set `ztmc` as the
  // database `sjkmc`, naming `admin`'s session (a superuser's). Throws DbError.
  CreationMark(const db::Connection& admin, const QString& ztmc, const QString& sjkmc);
  CreationMark(const CreationMark&) = delete;
  CreationMark& operator=(const CreationMark&) = delete;

  int id() const { return id_; }
  // The name the database is made under.
  const QString& creating() const { return creating_; }

  // Removes the mark, in the transaction that lists the set. Throws DbError.
  void finish() const;
  // Removes the mark of a creation that failed and whose database is gone;
  // one that cannot be removed now stays for the next start. Never throws.
  void remove() const;

 private:
  db::Connection admin_;
  int id_ = 0;
  QString creating_;
};

// A creation whose manager stopped, and what of it was removed.
struct StoppedCreation {
  QString database;  // sjkmc, as the administrator typed it
  QString ztmc;
  bool made = false;  // its half-made database was there and was dropped

  // The administrator's message.
  QString text() const;
};

// A creation whose session still runs: left alone.
struct CreationUnderWay {
  QString database;
  QString ztmc;
  QDateTime started;

  QString text() const;
};

// At the manager's start (and after it found its connection again), on a
// superuser's connection to the master database: for every creation whose
// mark names a session that has ended, the database it was making (the one
// the mark names, which is never complete, listed or open to the clients)
// is dropped and the mark removed, so that its name can be used again. The
// session doing this takes the mark over first, so that another manager
// doing the same leaves it alone. A creation under way (its session runs)
// is left alone and, with `underWay`, listed there; what cannot be done now
// is left for the next start. With `database`, only the creations of that
// database name (any letter case) are looked at. Throws DbError when the
// marks cannot be read.
QList<StoppedCreation> removeStoppedCreations(const db::Connection& master,
                                              QList<CreationUnderWay>* underWay = nullptr,
                                              const QString& database = QString());

// On a superuser's connection to the master database: makes the account set
// `ztmc` from the template `script` (its objects owned by `owner`) under a
// name of its own, marked from before it is made; once it is complete, in
// one transaction: renames it `sjkmc`, opens it to `owner`, runs `list`
// (which writes the set's row of the account-set list on `master`) and
// removes the mark. A stop of the program at any moment leaves either the
// set complete, open and listed under `sjkmc`, or the mark and, closed to
// everyone but superusers, the database it names, which
// removeStoppedCreations drops. A failure drops what was made. Throws.
void createMarkedAccountSet(const db::Connection& master, const QString& ztmc, const QString& sjkmc,
                            const QString& script, const QString& owner, const std::function<void()>& list);

// The steps of a creation where a stop leaves something for the next start,
// beside the moments of making the database (MakingPoint): the mark written
// and no database made yet; the set renamed, opened and listed in the
// transaction not committed yet.
enum class CreationStep { Marked, Listed };
// Tests set a function that a creation calls at each of those steps with its
// session to the master database, to stop it there as a stop of the program
// would; an empty one ends that.
using CreationProbe = std::function<void(CreationStep step, const db::Connection& admin)>;
void setCreationProbe(CreationProbe probe);

// Whether a creation under way (its session runs) makes the database `sjkmc`,
// in any letter case. Throws DbError.
bool creationUnderWay(const db::Connection& master, const QString& sjkmc);

}  // namespace sd::schema
