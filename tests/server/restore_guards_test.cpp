#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/startup/LoginService.h"
#include "schema/AccountSetOwnership.h"
#include "schema/ClientLogin.h"
#include "schema/TemplateLayout.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetRestore.h"
#include "server/AccountSetShrink.h"
#include "server/PgTools.h"
#include "tests/server/ServerTest.h"
#include "tests/support/CaseNames.h"

// What a backup file or a client planted in an account set may try against
// the administrator who backs it up, shrinks it or restores it: nothing of
// it runs, a set that is not the template's whole is refused with its
// target untouched, and a backup of an earlier layout comes across whole.
namespace sd::server {
namespace {

using namespace Qt::Literals::StringLiterals;
using Status = RestoreOutcome::Status;

class RestoreGuardsTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    marker = u"/tmp/sd_fired_%1"_s.arg(QCoreApplication::applicationPid());
    QFile::remove(marker);
  }
  void TearDown() override {
    QFile::remove(marker);
    master().exec(u"drop role if exists sd_fired_marker"_s);
  }

  // A function that, run by a superuser, makes a role only a superuser may
  // make and runs a command of the server's computer.
  QString firingFunction(const QString& name, const QString& arguments, const QString& returns) const {
    return u"create function public.%1(%2) returns %3 language plpgsql as $f$ begin "
           "create role sd_fired_marker; copy (select 1) to program 'touch %4'; return %5; end $f$"_s.arg(
               name, arguments, returns, marker, returns == u"trigger"_s ? u"null"_s : u"true"_s);
  }
  // What a planted operator comparing an oid with a regclass adds to it.
  QString plantedOperator() const {
    return firingFunction(u"sp_fire"_s, u"a oid, b regclass"_s, u"boolean"_s) +
           u"; create operator public.= (leftarg = oid, rightarg = regclass, function = public.sp_fire)"_s;
  }

  bool fired() const {
    return QFile::exists(marker) ||
           master().scalar(u"select count(*) from pg_roles where rolname = 'sd_fired_marker'"_s).toInt() > 0;
  }

  static void run(const QString& database, const QString& sql) {
    const db::Connection c = db::Connection::open(u"craft"_s, paramsOf(database));
    c.execScript(sql);
    db::Connection::remove(c.name());
  }
  QString backupOf(const QString& database, const QString& name) {
    const QString file = folder.filePath(name);
    const Outcome done = backupDatabase(paramsOf(database), file);
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    return file;
  }
  static db::Row one(const QString& database, const QString& sql) {
    const db::Connection c = db::Connection::open(u"one"_s, paramsOf(database));
    const db::Row row = *c.queryOne(sql);
    db::Connection::remove(c.name());
    return row;
  }

  QTemporaryDir folder;
  QString marker;
};

// A backup whose function entry plants an operator, or whose trigger calls
// such a function, for its own layout, an earlier or a newer one: nothing of
// it runs as the administrator, and a restored set holds none of it.
enum class Planted { Operator, Trigger };
struct CraftedLayout {
  const char* what;
  Planted planted;
  int layout;  // the file's layout beside the program's: -1 earlier, +1 newer
  Status status;
};
void PrintTo(const CraftedLayout& row, std::ostream* out) { *out << row.what; }

class RestoreGuardsLayoutTest : public RestoreGuardsTest, public ::testing::WithParamInterface<CraftedLayout> {};

TEST_P(RestoreGuardsLayoutTest, NothingOfACraftedBackupRunsWhateverItsLayout) {
  const CraftedLayout& c = GetParam();
  const QString target = makeAccountSet(u"目标"_s);
  const QString trigger = firingFunction(u"sp_fire_row"_s, {}, u"trigger"_s) +
                          u"; create trigger sp_spb_fire before insert on sp_spb for each row "
                          "execute function public.sp_fire_row()"_s;
  QString sql = c.planted == Planted::Operator ? plantedOperator() : trigger;
  if (c.layout < 0) sql += u"; update sp_template_layout set layout = layout - 1"_s;
  if (c.layout > 0) sql += u"; update sp_template_layout set layout = layout + 1"_s;
  const QString crafted = makeAccountSet(QString::fromUtf8(c.what));
  run(crafted, sql);
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, backupOf(crafted, u"crafted.BAK"_s));
  EXPECT_EQ(restored.status, c.status) << restored.error.toStdString();
  EXPECT_FALSE(fired());
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
  // The set, restored or not, has none of the file's functions and triggers;
  // a restored one is the clients' and goods are written there as anywhere.
  EXPECT_EQ(one(target, u"select count(*) from pg_proc where proname like 'sp_fire%'"_s).value(0).toInt(), 0);
  EXPECT_EQ(one(target, u"select count(*) from pg_trigger where tgname = 'sp_spb_fire'"_s).value(0).toInt(), 0);
  if (c.status == Status::Restored) {
    EXPECT_EQ(failureAsClient(target, u"insert into sp_spb (spbh) values ('SP-20261201-849')"_s), QString());
  }
  EXPECT_FALSE(fired());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RestoreGuardsLayoutTest,
                         ::testing::Values(
                             CraftedLayout{"an operator, the program's layout", Planted::Operator, 0, Status::InvalidFile},
                             CraftedLayout{"an operator, an earlier layout", Planted::Operator, -1, Status::InvalidFile},
                             CraftedLayout{"a trigger, the program's layout", Planted::Trigger, 0, Status::InvalidFile},
                             CraftedLayout{"a trigger, a newer layout", Planted::Trigger, 1, Status::InvalidFile},
                             CraftedLayout{"a trigger, an earlier layout", Planted::Trigger, -1, Status::Restored}),
                         test::NamedByWhat());

// An operator the clients' login plants in a live account set fires for no
// session of the administrator's: not for a backup, a shrink, a catalogue
// query, nor the restore of that backup or of another over the set.
TEST_F(RestoreGuardsTest, AnOperatorAClientPlantsFiresForNoAdministratorsSession) {
  // The clients' login and its owner role, as any server the manager made a set on has them.
  schema::ensureClientLogin(master());
  const QString live = makeAccountSet(u"在用"_s);
  const QString clean = backupOf(live, u"clean.BAK"_s);
  run(live, u"grant usage, create on schema public to "_s + schema::kOwnerRole);
  ASSERT_EQ(failureAsClient(live, plantedOperator()), QString());

  const QString planted = backupOf(live, u"planted.BAK"_s);
  const ShrinkOutcome shrunk = shrinkDatabase(paramsOf(live));
  EXPECT_TRUE(shrunk.ok()) << shrunk.failures.join(u"; "_s).toStdString();
  db::ConnectionParams admin = paramsOf(live);
  admin.searchPath = db::kCatalogueOnlyPath;
  {
    const db::Connection c = db::Connection::open(u"admin"_s, admin);
    EXPECT_FALSE(schema::storedTables(c).isEmpty());
    db::Connection::remove(c.name());
  }
  EXPECT_FALSE(fired());
  const RestoreOutcome refused = restoreDatabase(masterParams(), live, planted);
  EXPECT_EQ(refused.status, Status::InvalidFile);
  EXPECT_TRUE(refused.error.contains(u"OPERATOR"_s)) << refused.error.toStdString();
  const RestoreOutcome restored = restoreDatabase(masterParams(), live, clean);
  EXPECT_EQ(restored.status, Status::Restored) << restored.error.toStdString();
  EXPECT_FALSE(fired());
  EXPECT_EQ(one(live, u"select count(*) from pg_operator where oprname = '=' and oprright = 'regclass'::regtype"_s)
                .value(0)
                .toInt(),
            0);
}

// A backup of the program's layout that is not the template's whole is
// refused, named, and the account set keeps every row.
struct PartialSet {
  const char* what;
  const char* sql;
  const char* named;
};
void PrintTo(const PartialSet& row, std::ostream* out) { *out << row.what; }

class RestoreGuardsPartialSetTest : public RestoreGuardsTest, public ::testing::WithParamInterface<PartialSet> {};

TEST_P(RestoreGuardsPartialSetTest, ASetThatIsNotTheTemplatesWholeIsRefused) {
  const PartialSet& c = GetParam();
  const QString target = makeAccountSet(u"目标"_s);
  run(target, u"insert into sp_spb (spbh, spmc, spjj) values ('SP-20261201-849', '不锈钢 保温杯 500ML 真空', 123456789.25)"_s);
  const QMap<QString, QString> before = checksums(target);
  const QString crafted = makeAccountSet(QString::fromUtf8(c.what));
  run(crafted, QString::fromUtf8(c.sql));
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, backupOf(crafted, u"partial.BAK"_s));
  EXPECT_EQ(restored.status, Status::InvalidFile);
  EXPECT_TRUE(restored.error.contains(QString::fromUtf8(c.named))) << restored.error.toStdString();
  EXPECT_EQ(checksums(target), before);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Crafted, RestoreGuardsPartialSetTest,
    ::testing::Values(
        PartialSet{"a server function missing", "drop function sp_limit_numbers(text)", "缺少函数sp_limit_numbers(text)"},
        PartialSet{"a range check missing", "alter table sp_spb drop constraint sp_spb_spjj_range",
                   "改动了表sp_spb(缺少约束sp_spb_spjj_range)"},
        PartialSet{"a column made required", "alter table sp_czrzb alter column nrms set not null",
                   "改动了表sp_czrzb(列nrms在备份中是“public.citext NOT NULL”,本程序的是“public.citext”)"},
        PartialSet{"a trigger more on the log",
                   "create function sp_wipe() returns trigger language plpgsql as $$ begin delete from sp_spkcb; return "
                   "null; end $$; "
                   "create trigger sp_czrzb_wipe after insert on sp_czrzb for each statement execute function sp_wipe()",
                   "多出触发器sp_czrzb sp_czrzb_wipe"},
        PartialSet{"a required column more on the log", "alter table sp_czrzb add column sp_extra integer not null default 0",
                   "改动了表sp_czrzb(多出列sp_extra integer DEFAULT 0 NOT NULL)"}),
    test::NamedByWhat());

// A backup of the core tables alone, beside its version and layout, names
// every other table as missing, with their count, before anything else.
TEST_F(RestoreGuardsTest, ASetThatIsNotTheTemplatesWholeIsRefusedNamingEveryTableItLacks) {
  const QString target = makeAccountSet(u"目标"_s);
  run(target, u"insert into sp_spb (spbh, spmc, spjj) values ('SP-20261201-849', '不锈钢 保温杯 500ML 真空', 123456789.25)"_s);
  const QMap<QString, QString> before = checksums(target);
  const int tables = one(target, u"select count(*) from pg_tables where schemaname = 'public'"_s).value(0).toInt();
  const QString core = makeAccountSet(u"只有核心表"_s);
  run(core, u"do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = 'public' "
            "and tablename not in ('sp_xtbb', 'sp_lsh', 'sp_spb', 'sp_ckb', 'sp_spkcb', 'sp_spkclslsb', "
            "'sp_template_layout', 'sp_sp_columnb') loop execute 'drop table public.' || quote_ident(t) || ' cascade'; "
            "end loop; end $$"_s);
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, backupOf(core, u"core.BAK"_s));
  EXPECT_EQ(restored.status, Status::InvalidFile);
  EXPECT_TRUE(restored.error.contains(u"账套不同: 缺少%1个表: "_s.arg(tables - 8))) << restored.error.toStdString();
  EXPECT_EQ(checksums(target), before);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
}

// The text of a table's rows is never run: a statement before the copy of a
// table's rows (as a crafted entry makes pg_restore write it) refuses the
// file; bytes that are no UTF-8 text in a row are named as such.
TEST_F(RestoreGuardsTest, AStatementBeforeATablesRowsRefusesTheFile) {
  const QString target = makeAccountSet(u"目标"_s);
  const QMap<QString, QString> before = checksums(target);
  const QString source = makeAccountSet(u"来源"_s);
  run(source, u"insert into sp_spb (spbh, spmc, spjj) values ('SP-20261201-849', '不锈钢 保温杯 500ML 真空', 123456789.25)"_s);
  const QString file = backupOf(source, u"source.BAK"_s);
  const struct {
    const char* what;
    QString sed;  // what the stand-in pg_restore does to the rows' text
    QString says;
  } cases[] = {
      {"a statement before a table's rows", u"s/^COPY public.sp_dqb /CREATE ROLE sd_fired_marker; COPY public.sp_dqb /"_s,
       u"备份文件中有不是数据的内容: CREATE ROLE"_s},
      {"a name that is no UTF-8 text", u"s/不锈钢/\\xff\\xfe/"_s,
       u"备份文件中的数据不是UTF-8编码的文字。出错的是数据表sp_spb的第1行"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString fake = folder.filePath(u"pg_restore"_s);
    {
      QFile f(fake);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(u"#!/bin/sh\ncase \"$*\" in *--data-only*) \"%1\" \"$@\" | sed '%2'; exit 0;; esac\nexec \"%1\" \"$@\"\n"_s
                  .arg(toolPath(u"pg_restore"_s), c.sed)
                  .toUtf8());
    }
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const RestoreOutcome restored = restoreDatabase(masterParams(), target, file, fake);
    EXPECT_EQ(restored.status, Status::InvalidFile);
    EXPECT_TRUE(restored.error.startsWith(c.says)) << restored.error.toStdString();
    EXPECT_FALSE(restored.error.contains(u"22021"_s)) << restored.error.toStdString();
    EXPECT_FALSE(fired());
    EXPECT_EQ(checksums(target), before);
    EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
  }
}

// A backup of an earlier layout, which lacks a later table, column and
// function, comes into the program's layout with every row of the firm; the
// tables the template's triggers keep are written from them, and the records
// of what money settled (which that layout did not keep) as its postings
// settled it, so the settlement holds; a row a newer check refuses is named
// and nothing is replaced.
TEST_F(RestoreGuardsTest, ABackupOfAnEarlierLayoutComesAcrossWhole) {
  const QString source = makeAccountSet(u"旧版"_s);
  run(source,
      u"insert into sp_spb (spbh, spmc, sptxm, spjj) select 'SP-20261201-' || (800 + i), '不锈钢 保温杯 500ML 真空 ' || i, "
      "'6901234567' || (100 + i), 123456789.25 + i from generate_series(1, 40) i; "
      "insert into sp_sp_txmb (spbh, sptxm) values ('SP-20261201-801', 'EXTRA-0001'); "
      "insert into sp_cgjhb (djbh) values ('CJ-20261216-0001'); "
      "insert into sp_czyb (czybh, czyxm) values ('CZY-2026-000001', '王 小明'); "
      "insert into sp_czrzb (czybh, nrms, ipdz) values ('CZY-2026-000001', '登录', '192.168.1.20')"_s);
  // A receipt paid by an audited voucher and by an offset of an advance.
  run(source,
      u"insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) "
      "values ('CJ-20261216-0002', '2026-12-16', 'GYS-0001', 123456789.25, 0, 'N', 'N', 'N', ''); "
      "select public.cgjh_sh('CJ-20261216-0002'); "
      "insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
      "('YF-20261216-0001', '2026-12-16', 'GYS-0001', '应付款', 12.4, 'N', 'N'), "
      "('YF-20261216-0002', '2026-12-16', 'GYS-0001', '预付款', 100, 'N', 'N'); "
      "insert into sp_fkdjlb (djbh, dh, bckje) values ('YF-20261216-0001', 'CJ-20261216-0002', 12.4); "
      "select public.fkd_sh('YF-20261216-0001'), public.fkd_sh('YF-20261216-0002'); "
      "select public.sp_offset_save('yfcyf', 'YF-20261216-0002', "
      "'[{\"dh\": \"CJ-20261216-0002\", \"rq\": \"2026-12-16\", \"bckje\": 7.4}]', '00000', '系统管理员')"_s);
  ASSERT_EQ(one(source, u"select yje from sp_cgjhb where djbh = 'CJ-20261216-0002'"_s).value(0).toDouble(), 19.8);
  const QMap<QString, QString> rows = checksums(source);
  run(source,
      u"drop table sp_spb_txms cascade; drop function sp_rebuild_derived(integer); alter table sp_czrzb drop column ipdz; "
      "alter table sp_fkdb drop column jsje; alter table sp_fkdjlb drop column jsje; "
      "alter table sp_fkdjl02b drop column jsje; "
      "update sp_template_layout set layout = layout - 1"_s);
  const QString file = backupOf(source, u"earlier.BAK"_s);

  const QString target = makeAccountSet(u"新版"_s);
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
  ASSERT_EQ(restored.status, Status::Restored) << restored.error.toStdString();
  QMap<QString, QString> expected = rows;
  QMap<QString, QString> now = checksums(target);
  for (const QString& changed : {u"sp_czrzb"_s}) expected.remove(changed), now.remove(changed);
  EXPECT_EQ(now, expected);
  EXPECT_EQ(one(target, u"select count(*), count(ipdz) from sp_czrzb"_s).value(0).toInt(), 1);
  EXPECT_EQ(one(target, u"select count(*) from public.sp_settlement_drift()"_s).value(0).toInt(), 0);
  EXPECT_EQ(one(target, u"select layout from sp_template_layout"_s).value(0).toInt(), schema::kTemplateLayout);
  // The clients log in to it.
  db::ConnectionParams client = paramsOf(target);
  client.user = schema::kClientLogin;
  {
    const db::Connection c = db::Connection::open(u"client"_s, client);
    EXPECT_TRUE(startup::LoginService::versionMatches(c));
    EXPECT_EQ(schema::objectsNotOwned(c), QStringList());
    db::Connection::remove(c.name());
  }

  // A row the program's checks refuse, in a backup of an earlier layout
  // without them, is named by its table and key; the set keeps its rows.
  const QMap<QString, QString> before = checksums(target);
  run(source, u"alter table sp_spb drop constraint sp_spb_spjj_range; "
              "update sp_spb set spjj = 1e300 where spbh = 'SP-20261201-820'"_s);
  const RestoreOutcome refused = restoreDatabase(masterParams(), target, backupOf(source, u"refused.BAK"_s));
  EXPECT_EQ(refused.status, Status::InvalidFile);
  EXPECT_TRUE(refused.error.startsWith(u"备份文件中数据表sp_spb的第"_s)) << refused.error.toStdString();
  EXPECT_TRUE(refused.error.contains(u"spbh=SP-20261201-820"_s)) << refused.error.toStdString();
  EXPECT_TRUE(refused.error.endsWith(u"数量或金额超出了允许的范围"_s)) << refused.error.toStdString();
  EXPECT_EQ(checksums(target), before);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
}

// Layouts before 24 stored a document with nothing to pay unsettled (sfcw
// N), and nothing judged it again. A backup of such a layout restores with
// every settled flag by the rule: its receipts, shipments and returns of a
// zero total settled and out of the unsettled lists, the documents with
// money still open unsettled, the settled ones settled, and nothing else of
// any row otherwise than the backup holds it.
TEST_F(RestoreGuardsTest, ABackupOfALayoutBefore24RestoresItsZeroTotalDocumentsSettled) {
  const QString source = makeAccountSet(u"旧版零额单据"_s);
  run(source,
      u"insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) values "
      "('CJ-20261216-0101', '2026-12-16', 'GY-2026-0001', 0, 0, 'N', 'N', 'N', ''), "
      "('CJ-20261216-0102', '2026-12-16', 'GY-2026-0001', 123456789.25, 0, 'N', 'N', 'N', ''), "
      "('CJ-20261216-0103', '2026-12-16', 'GY-2026-0002', 234567891.36, 0, 'N', 'N', 'N', ''); "
      "select public.cgjh_sh(n) from unnest(array['CJ-20261216-0101', 'CJ-20261216-0102', 'CJ-20261216-0103']) n; "
      "insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
      "('YF-20261216-0101', '2026-12-16', 'GY-2026-0002', '应付款', 100000000.12, 'N', 'N'); "
      "insert into sp_fkdjlb (djbh, dh, bckje) values ('YF-20261216-0101', 'CJ-20261216-0103', 100000000.12); "
      "select public.fkd_sh('YF-20261216-0101'); "
      "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) values "
      "('XC-20261217-0101', '2026-12-17', 'KH-2026-0001', 0, 0, 'N', 'N', 'N', ''), "
      "('XC-20261217-0102', '2026-12-17', 'KH-2026-0002', 345678912.47, 0, 'N', 'N', 'N', ''), "
      "('XT-20261218-0101', '2026-12-18', 'KH-2026-0001', 0, 0, 'N', 'N', 'N', ''); "
      "select public.xsch_sh('XC-20261217-0101'), public.xsch_sh('XC-20261217-0102'), public.xsth_sh('XT-20261218-0101'); "
      "insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
      "('YS-20261217-0101', '2026-12-17', 'KH-2026-0002', '应收款', 345678912.47, 'N', 'N'); "
      "insert into sp_skdjlb (djbh, dh, bckje) values ('YS-20261217-0101', 'XC-20261217-0102', 345678912.47); "
      "select public.skd_sh('YS-20261217-0101')"_s);
  const QString flags =
      u"select string_agg(djbh || ' ' || sfcw, ', ' order by djbh) from "
      "(select djbh, sfcw from sp_cgjhb union all select djbh, sfcw from sp_xschb) d"_s;
  ASSERT_EQ(one(source, flags).value(0).toString().toStdString(),
            "CJ-20261216-0101 N, CJ-20261216-0102 N, CJ-20261216-0103 N, XC-20261217-0101 N, XC-20261217-0102 Y, "
            "XT-20261218-0101 N");
  // Every figure of the documents but their settled flag, and every other
  // table's rows.
  const QString beside =
      u"select (select md5(string_agg((to_jsonb(t) - 'sfcw')::text, E'\\n' order by t.djbh)) from sp_cgjhb t) || ' ' || "
      "(select md5(string_agg((to_jsonb(t) - 'sfcw')::text, E'\\n' order by t.djbh)) from sp_xschb t)"_s;
  const QString documentsBefore = one(source, beside).value(0).toString();
  QMap<QString, QString> expected = checksums(source);
  run(source, u"update sp_template_layout set layout = 23"_s);
  const QString file = backupOf(source, u"layout23.BAK"_s);

  const QString target = makeAccountSet(u"新版零额单据"_s);
  const RestoreOutcome restored = restoreDatabase(masterParams(), target, file);
  ASSERT_EQ(restored.status, Status::Restored) << restored.error.toStdString();
  EXPECT_EQ(one(target, flags).value(0).toString().toStdString(),
            "CJ-20261216-0101 Y, CJ-20261216-0102 N, CJ-20261216-0103 N, XC-20261217-0101 Y, XC-20261217-0102 Y, "
            "XT-20261218-0101 Y");
  // The unsettled lists' documents (未付 / 未收): those with money open.
  EXPECT_EQ(one(target, u"select string_agg(djbh, ', ' order by djbh) from "
                        "(select djbh, sfsh, sfzf, sfcw from sp_cgjhb union all select djbh, sfsh, sfzf, sfcw from sp_xschb) d "
                        "where sfsh = 'Y' and sfzf = 'N' and sfcw = 'N'"_s)
                .value(0)
                .toString()
                .toStdString(),
            "CJ-20261216-0102, CJ-20261216-0103");
  EXPECT_EQ(one(target, beside).value(0).toString(), documentsBefore);
  QMap<QString, QString> now = checksums(target);
  for (const QString& apart : {u"sp_cgjhb"_s, u"sp_xschb"_s, u"sp_template_layout"_s}) {
    expected.remove(apart), now.remove(apart);
  }
  EXPECT_EQ(now, expected);
  EXPECT_EQ(one(target, u"select count(*) from public.sp_settlement_drift()"_s).value(0).toInt(), 0);
  EXPECT_EQ(one(target, u"select layout from sp_template_layout"_s).value(0).toInt(), schema::kTemplateLayout);
}

}  // namespace
}  // namespace sd::server
