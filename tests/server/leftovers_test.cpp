#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "core/platform/PasswordHash.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetRegistry.h"
#include "server/AccountSetRestore.h"
#include "server/ManagerLeftovers.h"
#include "tests/server/ServerTest.h"

namespace sd::server {
namespace {

class LeftoversTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(notes.isValid());
    ASSERT_TRUE(side.isValid());
    // The server as the manager left it: its logins are there, whichever
    // case of the program ran before.
    schema::ensureClientLogin(master());
  }

  static QString restoringName() { return kRestoringPrefix + QUuid::createUuid().toString(QUuid::Id128); }
  static bool loginExists(const QString& name) {
    return master().queryOne(QStringLiteral("select 1 from pg_roles where rolname = ?"), {name}).has_value();
  }
  QStringList hiddenFiles() const {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // A backup whose manager was killed while pg_dump wrote: a stand-in for
  // pg_dump keeps a copy of the temporary file and of the backup's note,
  // which are put back after the backup ended, as a killed manager leaves them.
  QString killedBackup(const QString& database, const QString& file) {
    const QString program = side.filePath(QStringLiteral("dump.sh"));
    QFile script(program);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --file=*) f=\"${a#--file=}\";; esac; done\n"
                       "printf 'PGDMP partial' > \"$f\"\nprintf '%s' \"$f\" > '%1/name'\ncp '%2'/*.note '%1/'\n"
                       "exit 1\n")
            .arg(side.path(), notes.path())
            .toUtf8());
    script.close();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(backupDatabase(paramsOf(database), file, program, notes.path()).ok);
    QFile name(side.filePath(QStringLiteral("name")));
    EXPECT_TRUE(name.open(QIODevice::ReadOnly));
    const QString partial = QString::fromUtf8(name.readAll());
    QFile left(partial);
    EXPECT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("PGDMP partial");
    for (const QString& note : QDir(side.path()).entryList({QStringLiteral("*.note")}, QDir::Files)) {
      EXPECT_TRUE(QFile::rename(side.filePath(note), notes.filePath(note)));
    }
    return partial;
  }

  QTemporaryDir folder;
  QTemporaryDir notes;
  QTemporaryDir side;
};

TEST_F(LeftoversTest, AStartRemovesWhatAKilledManagerLeftAndNothingElse) {
  const QString set = makeAccountSet(QStringLiteral("留下"));
  const QMap<QString, QString> setBefore = checksums(set);

  // A complete backup, a killed one's temporary file with its note, a file
  // named like one but noted by nobody, and a note naming a file not named
  // like one.
  const QString backup = folder.filePath(QStringLiteral("留下.BAK"));
  ASSERT_TRUE(backupDatabase(paramsOf(set), backup, QString(), notes.path()).ok);
  const QString partial = killedBackup(set, folder.filePath(QStringLiteral("留下2.BAK")));
  ASSERT_EQ(QDir(notes.path()).entryList(QDir::Files).size(), 1);
  ASSERT_TRUE(QFile::exists(partial));
  EXPECT_TRUE(isPartialBackupName(QFileInfo(partial).fileName()));
  const QString unnoted = folder.filePath(QStringLiteral(".别人.BAK.AbCdEf.partial"));
  QFile(unnoted).open(QIODevice::WriteOnly);
  ASSERT_FALSE(notePartialBackup(backup, notes.path()).isEmpty());

  // A half-restored database and its login; one that somebody is connected
  // to; one listed as an account set; one not named like a restore's.
  const QString halfRestored = restoringName();
  schema::createEmptyAccountSetDatabase(master(), halfRestored, schema::kOwnerRole);
  schema::createOwnerMemberLogin(master(), halfRestored, platform::generatePassword());
  const QString inUse = restoringName();
  schema::createEmptyAccountSetDatabase(master(), inUse, schema::kOwnerRole);
  const db::Connection user = db::Connection::open(QStringLiteral("in-use"), paramsOf(inUse));
  const QString listed = restoringName();
  schema::createEmptyAccountSetDatabase(master(), listed, schema::kOwnerRole);
  insertAccountSetRow(master(), {QStringLiteral("列出"), listed, QString()});
  const QString notOurs = kRestoringPrefix + QStringLiteral("notours");
  schema::createEmptyAccountSetDatabase(master(), notOurs);

  const Leftovers removed = removeLeftovers(master(), notes.path());
  EXPECT_EQ(removed.files, QStringList{partial});
  EXPECT_EQ(removed.databases, QStringList{halfRestored});
  EXPECT_EQ(removed.logins, QStringList{halfRestored});

  EXPECT_FALSE(QFile::exists(partial));
  EXPECT_EQ(hiddenFiles(), (QStringList{QStringLiteral(".别人.BAK.AbCdEf.partial"), QStringLiteral("留下.BAK")}));
  EXPECT_TRUE(QFile(backup).open(QIODevice::ReadOnly));
  EXPECT_EQ(QDir(notes.path()).entryList(QDir::Files), QStringList());
  EXPECT_FALSE(schema::databaseExists(master(), halfRestored));
  EXPECT_FALSE(loginExists(halfRestored));
  EXPECT_TRUE(schema::databaseExists(master(), inUse));
  EXPECT_TRUE(user.probe());
  EXPECT_TRUE(schema::databaseExists(master(), listed));
  EXPECT_TRUE(schema::databaseExists(master(), notOurs));
  EXPECT_EQ(checksums(set), setBefore);

  // A second start finds nothing more.
  const Leftovers again = removeLeftovers(master(), notes.path());
  EXPECT_TRUE(again.files.isEmpty() && again.databases.isEmpty() && again.logins.isEmpty() && again.restores.isEmpty());

  db::Connection::remove(user.name());
  schema::dropDatabase(master(), inUse);
  schema::dropDatabase(master(), notOurs);
}

}  // namespace
}  // namespace sd::server
