/*
 * Takes one snapshot of the test database's objects, then applies each statement of a table in a
 * transaction that never commits and compares a new snapshot with the first. Every change is put
 * to two functions: objectDifferences must list it, and checkAccountSetObjects must throw a
 * DbError whose text contains it. The first snapshot is the shared baseline, so it is taken before
 * any statement, and each rollback has to bring the database back to it. A last comparison shows
 * that nothing was left behind.
 */
#include <gtest/gtest.h>

#include "core/db/Transaction.h"
#include "schema/AccountSetObjects.h"
#include "tests/support/DatabaseTest.h"

// The objects a new account set is checked against before it opens: every
// kind of object that can run code or change what a statement does, added to
// or changed in the set, is a difference named by its kind and name.
namespace sd::schema {
namespace {

using namespace Qt::Literals::StringLiterals;

class AccountSetObjectsTest : public test::DatabaseTest {};

TEST_F(AccountSetObjectsTest, EveryKindOfObjectAddedOrChangedIsNamed) {
  const AccountSetObjects made = accountSetObjects(conn());
  // Two snapshots of an untouched database must agree, or the differences found below would prove
  // nothing.
  ASSERT_EQ(objectDifferences(made, accountSetObjects(conn())), QStringList());
  // Internal triggers, such as those behind foreign keys, are left out, and the order makes the
  // choice the same on every run.
  const QString trigger =
      conn().scalar(u"select tgname::text from pg_trigger where tgrelid = 'sp_spb'::regclass and not tgisinternal "
                    "order by tgname limit 1"_s).toString();
  ASSERT_FALSE(trigger.isEmpty());

  // `named` is matched as a part of a difference, so the entry for a column default, which has no
  // word for added or changed, fits either report.
  const struct {
    const char* sql;
    QString named;
  } cases[] = {
      {"create function public.format(text, text, text, integer) returns text language sql as $$ select '' $$",
       u"多出函数public.format(text,text,text,integer)"_s},
      {"alter function sp_limit_numbers(text) security definer", u"改动了函数public.sp_limit_numbers(text)"_s},
      {"alter function sp_limit_numbers(text) set search_path = public", u"改动了函数public.sp_limit_numbers(text)"_s},
      {"alter table sp_spb enable always trigger %1", u"改动了触发器public.sp_spb.%1"_s.arg(trigger)},
      {"alter table sp_spb disable trigger %1", u"改动了触发器public.sp_spb.%1"_s.arg(trigger)},
      {"create function public.sd_fire() returns trigger language plpgsql as $$ begin return null; end $$; "
       "create trigger sd_always before insert on sp_dqb for each row execute function public.sd_fire()",
       u"多出触发器public.sp_dqb.sd_always"_s},
      {"create function public.sd_eq(oid, regclass) returns boolean language sql as $$ select true $$; "
       "create operator public.= (leftarg = oid, rightarg = regclass, function = public.sd_eq)",
       u"多出操作符public.=(oid,regclass)"_s},
      {"create type public.sd_pair as (a integer); create cast (public.sd_pair as text) with inout",
       u"多出类型转换public.sd_pair->text"_s},
      {"create rule sd_rule as on insert to sp_dqb do instead nothing", u"多出规则public.sp_dqb.sd_rule"_s},
      {"create policy sd_policy on sp_dqb using (true)", u"多出策略public.sp_dqb.sd_policy"_s},
      {"create function public.sd_ddl() returns event_trigger language plpgsql as $$ begin end $$; "
       "create event trigger sd_event on ddl_command_start execute function public.sd_ddl()",
       u"多出事件触发器sd_event"_s},
      {"alter table sp_spb alter column spmc set default 'x'", u"默认值public.sp_spb.spmc"_s},
      {"alter table sp_spb add constraint sd_check check (spjj > -1)", u"多出约束public.sp_spb.sd_check"_s},
      {"create index sd_index on sp_spb ((spmc || 'x'))", u"多出索引public.sd_index"_s},
      {"create view public.sd_view as select 1 as a", u"多出关系public.sd_view"_s},
      {"create schema sd_other", u"多出模式sd_other"_s},
      {"alter default privileges grant select on tables to public", u"多出默认权限"_s},
  };
  for (const auto& c : cases) {
    QString sql = QString::fromUtf8(c.sql);
    // The expected names got the trigger through arg() when the table was built; the statements
    // get it here, and those without %1 stay as they are.
    sql.replace(u"%1"_s, trigger);
    SCOPED_TRACE(sql.toStdString());
    db::Transaction tx(conn());  // rolled back
    conn().execScript(sql);
    const QStringList differences = objectDifferences(made, accountSetObjects(conn()));
    // One statement may cause several differences, as where a trigger is created with its
    // function, so one match is enough.
    EXPECT_FALSE(differences.filter(c.named).isEmpty()) << differences.join(u' ').toStdString();
    try {
      checkAccountSetObjects(conn(), made);
      ADD_FAILURE() << "not refused";
    } catch (const db::DbError& e) {
      EXPECT_TRUE(e.text().contains(c.named)) << e.text().toStdString();
    }
  }
  // A dropped function is named as well.
  {
    db::Transaction tx(conn());
    conn().exec(u"drop function sp_limit_numbers(text) cascade"_s);
    // Cascade may drop dependent objects too, so other entries are allowed, but this one must
    // match in full.
    EXPECT_TRUE(objectDifferences(made, accountSetObjects(conn())).contains(u"缺少函数public.sp_limit_numbers(text)"_s));
  }
  EXPECT_EQ(objectDifferences(made, accountSetObjects(conn())), QStringList());
}

}  // namespace
}  // namespace sd::schema
