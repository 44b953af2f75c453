#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/db/Connection.h"

namespace sd::server {

// A creation makes its database under a name of this prefix and 32
// hexadecimal digits, which nobody else ever uses, and gives it the account
// set's database name only once it is complete.
inline const QString kCreatingPrefix = QStringLiteral("sd_create_");

// The mark of one creation under way: a row of sd_creation_marks in the
// master database, written before the creation makes its database and
// removed in the transaction that lists the complete set, naming the
// superuser's session that does the creation (server/MarkSessions.h) and the
// name the database is made under. A mark whose session has ended belongs to
// a creation whose manager stopped; removeStoppedCreations drops what it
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
// is left for the next start. Throws DbError when the marks cannot be read.
QList<StoppedCreation> removeStoppedCreations(const db::Connection& master,
                                              QList<CreationUnderWay>* underWay = nullptr);

// Whether a creation under way (its session runs) makes the database `sjkmc`,
// in any letter case. Throws DbError.
bool creationUnderWay(const db::Connection& master, const QString& sjkmc);

}  // namespace sd::server
