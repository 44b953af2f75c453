#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "schema/AccountSetObjects.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetOperations.h"
#include "server/AccountSetRestore.h"
#include "server/AccountSetRegistry.h"
#include "schema/CreationMarks.h"
#include "tests/server/ServerTest.h"
#include "tests/support/DatabaseIntruder.h"
#include "tests/support/TestServer.h"

// An account set being made (created through the manager, or the scratch
// copy a restore fills) is reachable by nobody but the administrator's own
// sessions until it is complete and checked: the clients' login, which every
// operator's settings hold, can neither enter it nor plant anything in it,
// and an object that gets in anyway is found and the set refused.
namespace sd::server {
namespace {

using schema::kCreatingPrefix;

using namespace Qt::Literals::StringLiterals;
using Status = RestoreOutcome::Status;

class AccountSetMakingTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    schema::ensureClientLogin(master());
  }
  void TearDown() override { schema::setMakingProbe({}); }

  static db::ConnectionParams asClient(const db::ConnectionParams& where) {
    db::ConnectionParams p = where;
    p.user = schema::kClientLogin;  // the test server trusts its logins
    return p;
  }

  // Whether what the intruder planted ran as a superuser.
  bool fired(const test::DatabaseIntruder& intruder) const {
    return QFile::exists(intruder.markerFile()) ||
           master().scalar(u"select count(*) from pg_roles where rolname = ?"_s, {intruder.marker()}).toInt() > 0;
  }
  void forget(const test::DatabaseIntruder& intruder) const {
    QFile::remove(intruder.markerFile());
    master().exec(u"drop role if exists "_s + schema::quoteIdentifier(intruder.marker()));
  }

  // Who of PUBLIC, the owner role and the clients' login may connect to `database`.
  static QStringList mayConnect(const QString& database) {
    QStringList who;
    const db::Row r = *master().queryOne(
        u"select exists (select from pg_database d, aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) a "
        "                where d.datname = ? and a.grantee = 0 and a.privilege_type = 'CONNECT'), "
        "has_database_privilege(?, ?, 'CONNECT'), has_database_privilege(?, ?, 'CONNECT')"_s,
        {database, schema::kOwnerRole, database, schema::kClientLogin, database});
    if (r.value(0).toBool()) who << u"public"_s;
    if (r.value(1).toBool()) who << schema::kOwnerRole;
    if (r.value(2).toBool()) who << schema::kClientLogin;
    return who;
  }

  static schema::AccountSetObjects objectsOf(const QString& database) {
    const db::Connection c = db::Connection::open(u"objects"_s, paramsOf(database));
    const schema::AccountSetObjects objects = schema::accountSetObjects(c);
    db::Connection::remove(c.name());
    return objects;
  }
  // The objects of a set the manager made from the template with nobody
  // about.
  static const schema::AccountSetObjects& templateObjects() {
    static const schema::AccountSetObjects objects = [] {
      const QString database = test::uniqueDatabaseName(u"reference"_s);
      createAccountSet(master(), u"参照"_s, database, QString(), schema::templateScript());
      return objectsOf(database);
    }();
    return objects;
  }

  static void run(const QString& database, const QString& sql) {
    const db::Connection c = db::Connection::open(u"craft"_s, paramsOf(database));
    c.execScript(sql);
    db::Connection::remove(c.name());
  }
  QString backupOf(const QString& database) {
    const QString file = folder.filePath(u"set.BAK"_s);
    QFile::remove(file);
    const Outcome done = backupDatabase(paramsOf(database), file);
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    return file;
  }
  // A set holding goods of a firm's shape.
  QString firmSet(const QString& ztmc) {
    const QString database = makeAccountSet(ztmc);
    run(database,
        u"insert into sp_spb (spbh, spmc, spjj) select 'SP-20261201-' || (800 + i), "
        "'不锈钢 保温杯 500ML 真空 ' || (1000 + i), 123456789.25 + i from generate_series(1, 30) i"_s);
    return database;
  }

  QTemporaryDir folder;
};

// 创建数据库: the clients' login watches for the new database from the
// moment it is created and keeps trying to enter it and plant a stand-in
// for format() and an ALWAYS trigger, until the set is complete; it never
// gets in, nothing runs as the administrator, the made set holds exactly the
// template's objects, and only then may the owner role connect.
TEST_F(AccountSetMakingTest, NoClientEntersASetTheManagerCreates) {
  const QString database = test::uniqueDatabaseName(u"created"_s);
  const schema::AccountSetObjects wanted = templateObjects();
  test::DatabaseIntruder intruder(asClient(masterParams()));
  ASSERT_TRUE(intruder.started());
  QMap<int, QStringList> rights;
  // The set is made under a name of its own until it is complete.
  schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
    if (!name.startsWith(kCreatingPrefix)) return;
    rights.insert(int(point), mayConnect(name));
    if (point == schema::MakingPoint::Complete) intruder.stop();
  });

  createAccountSet(master(), u"新建 账套 二〇二六年十二月 分店"_s, database, QString(), schema::templateScript());
  intruder.stop();
  EXPECT_EQ(intruder.seen().filter(kCreatingPrefix).size(), 1) << "the intruder never saw the new database";
  EXPECT_EQ(intruder.entered(), QStringList());
  EXPECT_EQ(intruder.planted(), QStringList());
  EXPECT_FALSE(fired(intruder));
  forget(intruder);
  // While it was made nobody but superusers could connect; then the owner
  // role and its member, the clients' login.
  EXPECT_EQ(rights.value(int(schema::MakingPoint::Empty), {u"?"_s}), QStringList());
  EXPECT_EQ(rights.value(int(schema::MakingPoint::Complete), {u"?"_s}), QStringList());
  EXPECT_EQ(mayConnect(database), (QStringList{schema::kOwnerRole, schema::kClientLogin}));
  const schema::AccountSetObjects made = objectsOf(database);
  EXPECT_FALSE(made.contains(u"函数public.format(text,text,text,integer)"_s));
  EXPECT_TRUE(made.keys().filter(u"sd_intruder"_s).isEmpty()) << made.keys().filter(u"sd_intruder"_s).join(u' ').toStdString();
  EXPECT_EQ(schema::objectDifferences(wanted, made), QStringList());
}

// A restore over a set in use: the clients' login never enters the scratch
// set it fills, a client holding a transaction in the set and another that
// keeps coming back do not make it fail, and the restored set holds the
// backup's rows under exactly the template's objects, open to the owner
// role again.
TEST_F(AccountSetMakingTest, NoClientEntersTheSetARestoreFillsNorStopsIt) {
  const schema::AccountSetObjects wanted = templateObjects();
  const QString target = firmSet(u"在用 账套 二〇二六年十二月 总店"_s);
  const QString file = backupOf(target);
  const QMap<QString, QString> rows = checksums(target);
  run(target, u"delete from sp_spb where spbh > 'SP-20261201-820'"_s);

  // One client with a transaction open in the set; another that keeps
  // connecting to it and reading (the set, a copy of the test template, is
  // not the owner role's, so they read the catalogue).
  const db::Connection holding = db::Connection::open(u"holding"_s, asClient(paramsOf(target)));
  holding.exec(u"begin"_s);
  holding.exec(u"select count(*) from pg_class"_s);
  std::atomic<bool> stop = false;
  std::atomic<int> visits = 0;
  std::thread returning([&] {
    while (!stop) {
      try {
        const db::Connection c = db::Connection::open(u"returning"_s, asClient(paramsOf(target)));
        c.scalar(u"select count(*) from pg_class"_s);
        ++visits;
      } catch (const std::exception&) {
      }
      db::Connection::remove(u"returning"_s);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  test::DatabaseIntruder intruder(asClient(masterParams()));
  ASSERT_TRUE(intruder.started());

  const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
  intruder.stop();
  stop = true;
  returning.join();
  ASSERT_EQ(restored.status, Status::Restored) << restored.error.toStdString();
  EXPECT_GT(visits.load(), 0);
  EXPECT_EQ(intruder.seen().filter(kRestoringPrefix).size(), 1) << "the intruder never saw the scratch set";
  EXPECT_EQ(intruder.entered(), QStringList());
  EXPECT_EQ(intruder.planted(), QStringList());
  EXPECT_FALSE(fired(intruder));
  forget(intruder);
  EXPECT_FALSE(holding.probe());  // closed by the restore
  db::Connection::remove(holding.name());

  EXPECT_EQ(checksums(target), rows);
  EXPECT_EQ(schema::objectDifferences(wanted, objectsOf(target)), QStringList());
  EXPECT_EQ(mayConnect(target), (QStringList{schema::kOwnerRole, schema::kClientLogin}));
  EXPECT_EQ(failureAsClient(target, u"select count(*) from sp_spb"_s), QString());
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
}

// Whatever gets into a set being made (planted here by a superuser at the
// moment a check is about to run) is found by that check: the creation or
// the restore is refused naming it, nothing of it runs, a created set is
// gone and a restored one keeps its rows.
TEST_F(AccountSetMakingTest, AnObjectThatGetsIntoASetBeingMadeIsRefused) {
  const QString target = firmSet(u"目标 账套 二〇二六年十二月 总店"_s);
  const QString file = backupOf(target);
  const QMap<QString, QString> rows = checksums(target);
  // It tries to enter every set made meanwhile as well; its statements are
  // what the superuser plants.
  test::DatabaseIntruder planter(asClient(masterParams()));
  ASSERT_TRUE(planter.started());

  enum class Operation { Create, Restore };
  const struct {
    const char* what;
    Operation operation;
    schema::MakingPoint point;
    QString plant;  // "format", "trigger" or "always": a template trigger set to fire always
    QString named;  // what the refusal names
  } cases[] = {
      {"create, a format() before the template", Operation::Create, schema::MakingPoint::Empty, u"format"_s,
       u"多出函数public.format(text,text,text,integer)"_s},
      {"create, a trigger when complete", Operation::Create, schema::MakingPoint::Complete, u"trigger"_s,
       u"多出触发器public.sp_spb.sd_intruder_always"_s},
      {"restore, a format() before the template", Operation::Restore, schema::MakingPoint::Empty, u"format"_s,
       u"多出函数public.format(text,text,text,integer)"_s},
      {"restore, a trigger before the rows", Operation::Restore, schema::MakingPoint::Filling, u"trigger"_s,
       u"多出触发器public.sp_spb.sd_intruder_always"_s},
      {"restore, a trigger after the rows", Operation::Restore, schema::MakingPoint::Complete, u"trigger"_s,
       u"多出触发器public.sp_spb.sd_intruder_always"_s},
      {"restore, a template trigger made to fire always", Operation::Restore, schema::MakingPoint::Complete,
       u"always"_s, u"改动了触发器public."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString created = test::uniqueDatabaseName(u"refused"_s);
    QString plantedIn;
    schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
      if (point != c.point || (!name.startsWith(kCreatingPrefix) && !name.startsWith(kRestoringPrefix))) return;
      plantedIn = name;
      const db::Connection admin = db::Connection::open(u"planting"_s, paramsOf(name));
      if (c.plant == u"format"_s) {
        admin.exec(planter.formatSql());
      } else if (c.plant == u"trigger"_s) {
        admin.execScript(planter.triggerSql(u"sp_spb"_s));  // the backup holds goods
      } else {
        const db::Row trigger = *admin.queryOne(
            u"select c.relname::text, t.tgname::text from pg_trigger t join pg_class c on c.oid = t.tgrelid "
            "where not t.tgisinternal order by 1, 2 limit 1"_s);
        admin.exec(u"alter table public.%1 enable always trigger %2"_s.arg(trigger.value(0).toString(),
                                                                          trigger.value(1).toString()));
      }
      db::Connection::remove(admin.name());
    });

    QString refusal;
    if (c.operation == Operation::Create) {
      try {
        createAccountSet(master(), u"拒绝 账套"_s, created, QString(), schema::templateScript());
        ADD_FAILURE() << "created";
      } catch (const db::DbError& e) {
        refusal = db::operatorText(e);
      }
      EXPECT_FALSE(schema::databaseExists(master(), created));
      EXPECT_FALSE(readAccountSet(master(), created));
      EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
      EXPECT_EQ(master().scalar(u"select count(*) from sd_creation_marks"_s).toInt(), 0);
    } else {
      const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
      EXPECT_EQ(restored.status, Status::Failed);
      refusal = restored.error;
      EXPECT_EQ(checksums(target), rows);
      EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
    }
    schema::setMakingProbe({});
    EXPECT_FALSE(plantedIn.isEmpty());
    EXPECT_TRUE(refusal.startsWith(u"新建的账套在建立的过程中被改动了("_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(c.named)) << refusal.toStdString();
    EXPECT_FALSE(fired(planter));
  }
  planter.stop();
  EXPECT_EQ(planter.entered(), QStringList());
  forget(planter);
}

}  // namespace
}  // namespace sd::server
