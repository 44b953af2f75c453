/*
 * Backs up account sets to files, restores from them, and checks that a set ends up either exactly
 * as the backup had it or exactly as it stood before the attempt. Checksums taken before and after
 * a restore decide which of the two happened. A client connection held open across the restore is
 * the second witness: a successful restore ends it, while a refused or failed one must leave it
 * alive. Failing backups are provoked with unusable sources and with small shell scripts run in
 * place of pg_dump, and the earlier backup file has to survive them. Two tests without the fixture
 * check the reading of a file's listing and the message for an unwritable target.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/db/Transaction.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/TemplateLayout.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetRestore.h"
#include "server/BackupContents.h"
#include "tests/server/ServerTest.h"

namespace sd::server {
namespace {

using namespace Qt::Literals::StringLiterals;

// Holds the temporary folder for backup files and fake tools, with helpers to write, read and
// fill. The folder is deleted with the fixture, so files are not shared between tests.
class BackupRestoreTest : public test::ServerTest {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on with a folder that
  // could not be created.
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  // Replaces the whole file. The bytes are flushed and the file closed when f goes out of scope,
  // so the caller can hand the path on at once. A failed ASSERT returns from this helper but not
  // from the calling test.
  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // A file that cannot be opened reads as an empty array, the same as an empty file, so callers
  // compare with content that is not empty.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A stand-in for pg_dump that does what a failing one does to its file.
  QString fakeDump(const QString& name, const QString& ending) {
    const QString path = folder.filePath(name);
    // The script looks through its arguments for --file=path, keeps what follows the equals sign,
    // and writes a few bytes there before the ending runs. The failure therefore comes after
    // output exists, which is the case where a half-written file could replace a good one.
    write(path,
          (QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --file=*) f=\"${a#--file=}\";; esac; done\n"
                          "printf 'PGDMP partial' > \"$f\"\n") +
           ending + QLatin1Char('\n'))
              .toUtf8());
    // A newly written file is not executable; without ExeOwner the script could not be started,
    // and the case would test that failure instead.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  // Rows of every kind of value beside the template's own catalogue rows.
  static void fill(const QString& database) {
    const db::Connection set = db::Connection::open(QStringLiteral("fill"), paramsOf(database));
    // Values that are easily damaged on the way: names with a quote, a double quote and a
    // backslash, and times with milliseconds. Row 1 gets the price 1.25 and the time 2024-03-01
    // 23:59:59.123. Every seventh spbz is null (7, 14, up to 497), so a null that came back as
    // empty text would have rows to show it.
    set.exec(QStringLiteral(
        "insert into sp_spb (spbh, spmc, spjj, spbz, cj_rq) select 'G' || i, '商品''\"\\' || i, i * 1.25, "
        "case when i % 7 = 0 then null else 'Ab' end, timestamp '2024-02-29 23:59:59.123' + i * interval '1 day' "
        "from generate_series(1, 500) i"));
    // The bytes include 00 and ff, which would not survive being handled as text, and the second
    // row keeps a null beside them.
    set.exec(
        QStringLiteral("insert into sp_sp_gqtb (spbh, t01) values "
                       "('G1', decode('ffd8ffe000104a464946', 'hex')), ('G2', null)"));
    // 3000 rows spread over the 500 goods, six for each: i = 1 goes to G2, i = 499 to G500 and i =
    // 500 to G1. The times advance by a minute a row, and i / 3.0 gives fractions that do not end,
    // such as 1/3.
    set.exec(
        QStringLiteral("insert into sp_spkclslsb (spbh, czrq, rksl) select 'G' || (i % 500 + 1), "
                       "timestamp '2024-01-01' + i * interval '1 minute', i / 3.0 from generate_series(1, 3000) i"));
    db::Connection::remove(set.name());
  }

  QTemporaryDir folder;
};

TEST_F(BackupRestoreTest, ARestoredBackupHoldsExactlyTheBackedUpRows) {
  const QString database = makeAccountSet(QStringLiteral("往返"));
  fill(database);
  const QMap<QString, QString> before = checksums(database);
  const QString file = folder.filePath(QStringLiteral("往返.BAK"));
  const Outcome backedUp = backupDatabase(paramsOf(database), file);
  ASSERT_TRUE(backedUp.ok) << backedUp.error.toStdString();
  // PGDMP is the signature at the start of a pg_dump archive in custom format; a plain SQL dump
  // would not begin with it.
  EXPECT_TRUE(read(file).startsWith("PGDMP"));

  // Work after the backup, which the restore takes back.
  const db::Connection set = db::Connection::open(QStringLiteral("later"), paramsOf(database));
  // Both a loss and an addition are needed: the restore must bring back the deleted rows and also
  // drop the one inserted afterwards.
  set.exec(QStringLiteral("delete from sp_spb where id % 2 = 0"));
  set.exec(QStringLiteral("insert into sp_spb (spbh) values ('after')"));
  db::Connection::remove(set.name());
  // Makes sure the set really differs now. Otherwise a restore that did nothing would pass the
  // comparison with the earlier checksums below.
  ASSERT_NE(checksums(database), before);

  // A client still working in the account set is ended by the restore.
  const db::Connection client = db::Connection::open(QStringLiteral("client"), paramsOf(database));
  const RestoreOutcome restored = restoreDatabase(masterParams(), database, file);
  ASSERT_EQ(restored.status, RestoreOutcome::Status::Restored) << restored.error.toStdString();
  EXPECT_FALSE(client.probe());
  db::Connection::remove(client.name());
  EXPECT_EQ(checksums(database), before);
  // The restored account set's objects belong to the owner role, the
  // database to the administrator; nothing of the restore's own databases and
  // logins is left.
  const db::Connection check = db::Connection::open(QStringLiteral("check"), paramsOf(database));
  // Counts the tables in public that belong to anyone but the owner role; a single table left with
  // the restoring user makes this fail.
  EXPECT_EQ(check
                .scalar(QStringLiteral("select count(*) from pg_tables where schemaname = 'public' and "
                                       "tableowner <> ?"),
                        {schema::kOwnerRole})
                .toInt(),
            0);
  EXPECT_EQ(
      check.scalar(QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname = ?"), {database})
          .toString(),
      masterParams().user);
  // starts_with takes the underscore literally, whereas in a LIKE pattern it would match any
  // character.
  EXPECT_EQ(check.scalar(QStringLiteral("select count(*) from pg_roles where starts_with(rolname, 'sd_')")).toInt(), 0);
  db::Connection::remove(check.name());
  EXPECT_EQ(databasesLike(QStringLiteral("sd_")), QStringList());
  // The clients' login works in it and cannot drop it.
  EXPECT_EQ(failureAsClient(database, QStringLiteral("alter table sp_spb add column zd0001 citext")), QString());
  EXPECT_EQ(failureAsClient(database, QStringLiteral("truncate table sp_dqb")), QString());
  // Sent from the master database, since a session cannot drop the database it is connected to.
  // 42501 is PostgreSQL's code for insufficient privilege, so a refusal for some other reason does
  // not pass.
  EXPECT_EQ(
      failureAsClient(masterParams().database, QStringLiteral("drop database ") + schema::quoteIdentifier(database)),
      QStringLiteral("42501"));
}

// Only the rows of a file and the positions of its sequences are ever read
// from it; a table the template does not make refuses the file.
TEST(BackupContentsTest, OnlyRowsAreTakenFromAFile) {
  // Builds a listing in the form pg_restore --list prints, one entry a line, so the check runs
  // without a real file.
  QString list;
  for (const QString& t : accountSetTables()) list += u"1; 1259 1 TABLE public %1 postgres\n"_s.arg(t);
  list += u"2; 2620 2 TRIGGER public sp_spb sp_spb_marked postgres\n"_s;
  list += u"2; 1255 2 FUNCTION public sp_x() postgres\n"_s;
  for (const QString& t : accountSetTables()) list += u"3; 0 3 TABLE DATA public %1 postgres\n"_s.arg(t);
  list += u"4; 0 4 SEQUENCE SET public sp_spb_id_seq postgres\n"_s;
  const BackupContents contents = checkBackupContents(list);
  ASSERT_TRUE(contents.problem.isEmpty()) << contents.problem.toStdString();
  // One TABLE DATA line for each table plus the single SEQUENCE SET line. The TABLE, TRIGGER and
  // FUNCTION lines are accepted but not taken over.
  ASSERT_EQ(contents.rows.size(), accountSetTables().size() + 1);
  for (const QString& line : contents.rows) EXPECT_TRUE(line.contains(u" SET "_s) || line.contains(u" DATA "_s));
  EXPECT_EQ(contents.rowsOf({u"sp_spb"_s}), QStringList{u"3; 0 3 TABLE DATA public sp_spb postgres"_s});
  // Outside the schema public a trigger refuses the file, as does a table
  // no account set has.
  EXPECT_FALSE(checkBackupContents(list + u"4; 2620 4 TRIGGER other t t_marked postgres\n"_s).problem.isEmpty());
  // The added line is the one difference from the listing accepted above, so it alone must cause
  // the refusal.
  EXPECT_EQ(checkBackupContents(list + u"5; 1259 5 TABLE public sp_probe postgres\n"_s).problem,
            u"备份文件中有账套没有的数据表: sp_probe"_s);

  // A file without a table every account set has is named by all the
  // account set's tables it lacks, the first ten of them when there are
  // more.
  QString lacking;
  for (const QString& t : schema::templateTables().keys()) {
    // Leaves out three tables. The message is expected to list them in sorted order, not in the
    // order written here, and without a total because they are fewer than ten.
    if (t != u"sp_xtbb"_s && t != u"sp_bmb"_s && t != u"sp_ckb"_s)
      lacking += u"1; 1259 1 TABLE public %1 postgres\n"_s.arg(t);
  }
  EXPECT_EQ(checkBackupContents(lacking).problem, u"备份文件中没有账套的数据表: sp_bmb、sp_ckb、sp_xtbb"_s);
  // section(…, 1) keeps what follows the ellipsis, which is the total. The listing has sp_spb
  // alone, so the number missing is the template's table count less one.
  EXPECT_EQ(checkBackupContents(u"1; 1259 1 TABLE public sp_spb postgres\n"_s).problem.section(u"……"_s, 1),
            u"(共%1个)"_s.arg(schema::templateTables().size() - 1));
}

TEST_F(BackupRestoreTest, AFileHoldingWhatNoAccountSetHoldsIsRefusedBeforeAnythingIsTouched) {
  const QString database = makeAccountSet(QStringLiteral("原样"));
  fill(database);
  const db::Connection client = db::Connection::open(QStringLiteral("client"), paramsOf(database));
  const QMap<QString, QString> before = checksums(database);
  const struct {
    const char* what;
    const char* sql;
    const char* named;  // what the message names
  } cases[] = {
      {"an event trigger",
       "create function sp_evt() returns event_trigger language plpgsql as $$ begin end $$; "
       "create event trigger t_evt on ddl_command_start execute function sp_evt()",
       "EVENT TRIGGER - t_evt"},
      {"another extension", "create extension hstore", "EXTENSION - hstore"},
      {"another schema", "create schema t_elsewhere; create table t_elsewhere.x (a int)", "t_elsewhere"},
      {"a large object", "select lo_create(0)", "BLOB"},
      {"a comment on a table", "comment on table sp_spb is 'x'", "COMMENT public TABLE sp_spb"},
      {"no version table", "drop table sp_xtbb", "备份文件中没有账套的数据表: sp_xtbb"},
  };
  // A fresh set is spoiled for each case, so one case's objects cannot cause the refusal expected
  // of the next. The set being restored over is never altered by the crafting.
  for (const auto& c : cases) {
    const QString crafted = makeAccountSet(QString::fromUtf8(c.what));
    const db::Connection craft = db::Connection::open(QStringLiteral("craft"), paramsOf(crafted));
    // Some cases hold several statements, hence execScript instead of exec.
    craft.execScript(QString::fromUtf8(c.sql));
    db::Connection::remove(craft.name());
    const QString file = folder.filePath(QStringLiteral("crafted.BAK"));
    ASSERT_TRUE(backupDatabase(paramsOf(crafted), file).ok) << c.what;

    const RestoreOutcome restored = restoreDatabase(masterParams(), database, file);
    // InvalidFile, as opposed to Failed, means the file was turned down for what it is. The checks
    // below confirm that the rows, the client's connection and the list of databases are
    // unchanged.
    EXPECT_EQ(restored.status, RestoreOutcome::Status::InvalidFile) << c.what;
    EXPECT_TRUE(restored.error.contains(QString::fromUtf8(c.named))) << c.what << ": " << restored.error.toStdString();
    EXPECT_EQ(checksums(database), before) << c.what;
    EXPECT_TRUE(client.probe()) << c.what << ": the client's connection was ended";
    EXPECT_EQ(databasesLike(QStringLiteral("sd_")), QStringList()) << c.what;
  }
  db::Connection::remove(client.name());
}

TEST_F(BackupRestoreTest, ARestoreThatFailsLeavesTheAccountSetAsItWas) {
  const QString database = makeAccountSet(QStringLiteral("损坏"));
  fill(database);
  const QString good = folder.filePath(QStringLiteral("good.BAK"));
  ASSERT_TRUE(backupDatabase(paramsOf(database), good).ok);
  const QString notAnAccountSet = folder.filePath(QStringLiteral("master.BAK"));
  ASSERT_TRUE(backupDatabase(masterParams(), notAnAccountSet).ok);
  const QByteArray whole = read(good);
  // The account set moves on after its backup, so "as it was" differs from the backup.
  const db::Connection client = db::Connection::open(QStringLiteral("client"), paramsOf(database));
  // Goes through the client's own connection, which stays open for the whole test and is probed
  // after each damaged file.
  client.exec(QStringLiteral("insert into sp_spb (spbh) values ('after')"));
  const QMap<QString, QString> before = checksums(database);

  const char* const cutOff = "备份文件不完整,可能在复制或保存时被截断了。";
  // The status depends on where the damage lies. If the table of contents still reads, the restore
  // begins and ends as Failed when it reaches the rows; if it does not, the file is refused as
  // InvalidFile. Cutting 64 bytes off the end gives the first, keeping a third of the file the
  // second. Overwriting the last 4096 bytes keeps the size, so it must be reported as damage and
  // not as a cut.
  const struct {
    const char* what;
    QByteArray bytes;
    RestoreOutcome::Status status;
    const char* says;  // what the administrator is told is wrong
  } cases[] = {
      // The table of contents comes first and reads; the rows at the end do not.
      {"cut off in its rows", whole.left(whole.size() - 64), RestoreOutcome::Status::Failed, cutOff},
      {"rows overwritten", whole.left(whole.size() - 4096) + QByteArray(4096, 'x'), RestoreOutcome::Status::Failed,
       "备份文件已经损坏,里面的数据不能读出。"},
      {"cut off in its table of contents", whole.left(whole.size() / 3), RestoreOutcome::Status::InvalidFile, cutOff},
      {"no backup at all", QByteArrayLiteral("这不是备份文件"), RestoreOutcome::Status::InvalidFile,
       "这个文件不是数据库的备份文件。"},
      {"empty", QByteArray(), RestoreOutcome::Status::InvalidFile, "这个文件是空的,不是备份文件。"},
  };
  for (const auto& c : cases) {
    const QString file = folder.filePath(QStringLiteral("damaged.BAK"));
    write(file, c.bytes);
    const RestoreOutcome restored = restoreDatabase(masterParams(), database, file);
    EXPECT_EQ(restored.status, c.status) << c.what << ": " << restored.error.toStdString();
    // Compares the beginning only, because further detail may follow the sentence.
    EXPECT_TRUE(restored.error.startsWith(QString::fromUtf8(c.says))) << c.what << ": " << restored.error.toStdString();
    EXPECT_EQ(checksums(database), before) << c.what;
    // Holds for the Failed cases too: a restore that breaks off in the rows must not yet have
    // closed the set to its clients.
    EXPECT_TRUE(client.probe()) << c.what << ": the client's connection was ended";
    EXPECT_EQ(databasesLike(QStringLiteral("sd_")), QStringList()) << c.what;
  }

  // A backup of another database lacks every table of an account set: the
  // message says how many, naming the first ten.
  QStringList tables;
  // Collation "C" sorts by byte value. The first ten names must match the message exactly, and a
  // language's collation could place underscores differently.
  for (const db::Row& r : client.query(QStringLiteral("select tablename::text from pg_tables where schemaname = "
                                                      "'public' order by tablename collate \"C\""))) {
    tables << r.value(0).toString();
  }
  // first(10) below needs at least ten entries, and the shortened message with its total appears
  // only when there are more than ten.
  ASSERT_GT(tables.size(), 100);
  const RestoreOutcome restored = restoreDatabase(masterParams(), database, notAnAccountSet);
  EXPECT_EQ(restored.status, RestoreOutcome::Status::InvalidFile);
  EXPECT_EQ(restored.error, QStringLiteral("备份文件中没有账套的数据表: ") + tables.first(10).join(u"、"_s) +
                                QStringLiteral("……(共%1个)").arg(tables.size()));
  EXPECT_EQ(checksums(database), before);
  db::Connection::remove(client.name());
}

TEST_F(BackupRestoreTest, ABackupThatFailsLeavesThePreviousFile) {
  const QString database = makeAccountSet(QStringLiteral("备份"));
  const QString file = folder.filePath(QStringLiteral("备份.BAK"));
  // Not a real backup, just bytes no dump would produce, so any write to the file shows in the
  // comparison.
  const QByteArray previous = QByteArrayLiteral("the previous backup");
  write(file, previous);

  // A set the server keeps closed (as a restore does while it replaces it).
  const QString closed = makeAccountSet(QStringLiteral("关闭"));
  // With allow_connections false PostgreSQL turns away superusers as well, so the administrator's
  // login does not get around it.
  master().exec(QStringLiteral("alter database ") + schema::quoteIdentifier(closed) +
                QStringLiteral(" allow_connections false"));
  db::ConnectionParams noServer = paramsOf(database);
  // The test server does not listen on port 1, so connecting fails before any database is looked
  // up.
  noServer.port = 1;

  // What failed is said in Chinese, the tool's own words on the lines below.
  const struct {
    const char* what;
    db::ConnectionParams source;
    QString program;
    const char* says;
    const char* tool;  // in the tool's text below
  } cases[] = {
      {"no such database", paramsOf(QStringLiteral("t_no_such_database")), QString(),
       "数据库服务器上没有这个账套的数据库。", "\"t_no_such_database\" does not exist"},
      {"the set closed", paramsOf(closed), QString(), "账套的数据库现在不接受连接,可能正在恢复,请稍后再试。",
       "is not currently accepting connections"},
      {"no server", noServer, QString(), "连接数据库服务器失败。", "connection to server"},
      {"pg_dump killed", paramsOf(database), fakeDump(QStringLiteral("killed.sh"), QStringLiteral("kill -9 $$")),
       "备份程序意外中止了,备份没有完成。", "killed.sh"},
      {"disk full", paramsOf(database),
       fakeDump(QStringLiteral("full.sh"),
                QStringLiteral("echo 'pg_dump: error: could not write to output file: No space left on device' >&2\n"
                               "exit 1")),
       "不能写入备份文件,请确认备份文件所在的磁盘有足够的空间并且可以写入。", "No space left on device"},
  };
  for (const auto& c : cases) {
    const Outcome done = backupDatabase(c.source, file, c.program);
    EXPECT_FALSE(done.ok) << c.what;
    const QString says = done.error.section(u'\n', 0, 0);
    const QString tool = done.error.section(u'\n', 1);
    EXPECT_EQ(says, QString::fromUtf8(c.says)) << c.what << ": " << done.error.toStdString();
    EXPECT_TRUE(tool.contains(QString::fromUtf8(c.tool))) << c.what << ": " << done.error.toStdString();
    // The fake tools have already written their partial bytes by the time they fail, so this also
    // shows that a dump does not go straight into the target file.
    EXPECT_EQ(read(file), previous) << c.what;
    // QDir::Hidden is needed to see names that begin with a dot, which a plain listing skips.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*partial*")}, QDir::Files | QDir::Hidden), QStringList())
        << c.what;
  }
  // The same target works once the source is good, so the failures above left nothing behind that
  // blocks it, and now the old bytes are replaced.
  const Outcome done = backupDatabase(paramsOf(database), file);
  ASSERT_TRUE(done.ok) << done.error.toStdString();
  EXPECT_TRUE(read(file).startsWith("PGDMP"));
}

TEST(BackupTargetTest, AFolderThatCannotBeWrittenIsNamedWithTheFile) {
  // /proc/1 exists and takes no new file, whoever asks (the tests may run as root).
  const QString file = QStringLiteral("/proc/1/账套备份 2026-12-17.BAK");
  // The parameters are left at their defaults, so the error has to be about the target file and
  // not about a server.
  const Outcome done = backupDatabase(db::ConnectionParams{}, file);
  ASSERT_FALSE(done.ok);
  EXPECT_EQ(done.error.section(u'\n', 0, 0), QStringLiteral("不能写入文件: /proc/1/账套备份 2026-12-17.BAK"));
  EXPECT_FALSE(done.error.section(u'\n', 1).isEmpty()) << "the system's reason stands below the file";
}

}  // namespace
}  // namespace sd::server
