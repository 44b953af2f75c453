/*
 * Takes a textual inventory of the objects in a PostgreSQL database and compares two such
 * inventories, to notice whether a new account set was altered while it was being made. One
 * catalogue query yields a key (kind and name) and a describing text per object, which
 * accountSetObjects collects. objectDifferences compares an earlier inventory with a later one,
 * and checkAccountSetObjects takes the later one itself and throws if they differ. Both
 * inventories must come from the same query, since the texts are compared literally.
 */
#include "schema/AccountSetObjects.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::schema {
namespace {

// Every name is qualified, so that the query means the same whatever the
// session's search path and whatever the database holds.
const QString kObjects = uR"sql(
with ns as (
  select n.oid, n.nspname::text as nspname from pg_catalog.pg_namespace n
  where n.nspname operator(pg_catalog.<>) all (array['pg_catalog', 'information_schema', 'pg_toast'])
    and n.nspname operator(pg_catalog.!~) '^pg_(toast_)?temp_'
), objects(catalog, oid, kind, name, what) as (
  select 'pg_catalog.pg_namespace'::pg_catalog.regclass, n.oid, '模式', n.nspname,
         pg_catalog.pg_get_userbyid(p.nspowner)::text
  from ns n join pg_catalog.pg_namespace p on p.oid operator(pg_catalog.=) n.oid
  where n.nspname operator(pg_catalog.<>) 'public'
  union all
  select 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, '关系', n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) c.relname,
         c.relkind::text operator(pg_catalog.||) ' ' operator(pg_catalog.||) pg_catalog.pg_get_userbyid(c.relowner)::text
  from pg_catalog.pg_class c join ns n on n.oid operator(pg_catalog.=) c.relnamespace
  where c.relkind operator(pg_catalog.<>) all (array['i', 'I']::"char"[])
  union all
  select 'pg_catalog.pg_attrdef'::pg_catalog.regclass, d.oid, '默认值',
         n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) c.relname operator(pg_catalog.||) '.' operator(pg_catalog.||) a.attname,
         pg_catalog.pg_get_expr(d.adbin, d.adrelid)
  from pg_catalog.pg_attrdef d join pg_catalog.pg_class c on c.oid operator(pg_catalog.=) d.adrelid
  join ns n on n.oid operator(pg_catalog.=) c.relnamespace
  join pg_catalog.pg_attribute a on a.attrelid operator(pg_catalog.=) d.adrelid and a.attnum operator(pg_catalog.=) d.adnum
  union all
  select 'pg_catalog.pg_constraint'::pg_catalog.regclass, k.oid, '约束',
         n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) coalesce(c.relname, t.typname) operator(pg_catalog.||) '.' operator(pg_catalog.||) k.conname,
         pg_catalog.pg_get_constraintdef(k.oid)
  from pg_catalog.pg_constraint k join ns n on n.oid operator(pg_catalog.=) k.connamespace
  left join pg_catalog.pg_class c on c.oid operator(pg_catalog.=) k.conrelid
  left join pg_catalog.pg_type t on t.oid operator(pg_catalog.=) k.contypid
  union all
  select 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid, '索引', n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) c.relname,
         pg_catalog.pg_get_indexdef(c.oid)
  from pg_catalog.pg_class c join ns n on n.oid operator(pg_catalog.=) c.relnamespace
  where c.relkind operator(pg_catalog.=) any (array['i', 'I']::"char"[])
  union all
  select 'pg_catalog.pg_trigger'::pg_catalog.regclass, g.oid, '触发器',
         n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) c.relname operator(pg_catalog.||) '.' operator(pg_catalog.||) g.tgname,
         g.tgenabled::text operator(pg_catalog.||) ' ' operator(pg_catalog.||) pg_catalog.pg_get_triggerdef(g.oid)
  from pg_catalog.pg_trigger g join pg_catalog.pg_class c on c.oid operator(pg_catalog.=) g.tgrelid
  join ns n on n.oid operator(pg_catalog.=) c.relnamespace
  where not g.tgisinternal
  union all
  select 'pg_catalog.pg_proc'::pg_catalog.regclass, p.oid, '函数', p.oid::pg_catalog.regprocedure::text,
         pg_catalog.concat_ws(' ', p.prokind, l.lanname, p.prosecdef, p.provolatile, p.proleakproof,
                              pg_catalog.array_to_string(p.proconfig, ','), pg_catalog.pg_get_userbyid(p.proowner),
                              p.prorettype::pg_catalog.regtype,
                              pg_catalog.md5(pg_catalog.concat(p.prosrc, '/', p.probin, '/', p.prosqlbody)))
  from pg_catalog.pg_proc p join ns n on n.oid operator(pg_catalog.=) p.pronamespace
  join pg_catalog.pg_language l on l.oid operator(pg_catalog.=) p.prolang
  union all
  select 'pg_catalog.pg_operator'::pg_catalog.regclass, o.oid, '操作符', o.oid::pg_catalog.regoperator::text,
         pg_catalog.concat_ws(' ', o.oprcode::pg_catalog.regprocedure, o.oprrest, o.oprjoin, o.oprcom::pg_catalog.regoperator,
                              o.oprnegate::pg_catalog.regoperator)
  from pg_catalog.pg_operator o join ns n on n.oid operator(pg_catalog.=) o.oprnamespace
  union all
  select 'pg_catalog.pg_cast'::pg_catalog.regclass, k.oid, '类型转换',
         pg_catalog.format_type(k.castsource, null) operator(pg_catalog.||) '->' operator(pg_catalog.||) pg_catalog.format_type(k.casttarget, null),
         pg_catalog.concat_ws(' ', k.castfunc::pg_catalog.regprocedure, k.castcontext, k.castmethod)
  from pg_catalog.pg_cast k where k.oid operator(pg_catalog.>=) 16384::pg_catalog.oid
  union all
  select 'pg_catalog.pg_rewrite'::pg_catalog.regclass, r.oid, '规则',
         n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) c.relname operator(pg_catalog.||) '.' operator(pg_catalog.||) r.rulename,
         r.ev_enabled::text operator(pg_catalog.||) ' ' operator(pg_catalog.||) pg_catalog.md5(pg_catalog.pg_get_ruledef(r.oid))
  from pg_catalog.pg_rewrite r join pg_catalog.pg_class c on c.oid operator(pg_catalog.=) r.ev_class
  join ns n on n.oid operator(pg_catalog.=) c.relnamespace
  union all
  select 'pg_catalog.pg_policy'::pg_catalog.regclass, p.oid, '策略',
         n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) c.relname operator(pg_catalog.||) '.' operator(pg_catalog.||) p.polname,
         pg_catalog.concat_ws(' ', p.polcmd, p.polpermissive, pg_catalog.pg_get_expr(p.polqual, p.polrelid),
                              pg_catalog.pg_get_expr(p.polwithcheck, p.polrelid))
  from pg_catalog.pg_policy p join pg_catalog.pg_class c on c.oid operator(pg_catalog.=) p.polrelid
  join ns n on n.oid operator(pg_catalog.=) c.relnamespace
  union all
  select 'pg_catalog.pg_event_trigger'::pg_catalog.regclass, e.oid, '事件触发器', e.evtname::text,
         pg_catalog.concat_ws(' ', e.evtevent, e.evtenabled, e.evtfoid::pg_catalog.regprocedure)
  from pg_catalog.pg_event_trigger e
  union all
  select 'pg_catalog.pg_type'::pg_catalog.regclass, t.oid, '类型', n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) t.typname,
         pg_catalog.concat_ws(' ', t.typtype, pg_catalog.format_type(t.typbasetype, null), t.typinput::pg_catalog.regprocedure)
  from pg_catalog.pg_type t join ns n on n.oid operator(pg_catalog.=) t.typnamespace
  where not exists (select from pg_catalog.pg_type e where e.typarray operator(pg_catalog.=) t.oid)
    and not exists (select from pg_catalog.pg_class c where c.oid operator(pg_catalog.=) t.typrelid
                    and c.relkind operator(pg_catalog.<>) 'c')
  union all
  select 'pg_catalog.pg_conversion'::pg_catalog.regclass, v.oid, '编码转换', n.nspname operator(pg_catalog.||) '.' operator(pg_catalog.||) v.conname,
         pg_catalog.concat_ws(' ', v.conforencoding, v.contoencoding, v.conproc::pg_catalog.regprocedure, v.condefault)
  from pg_catalog.pg_conversion v join ns n on n.oid operator(pg_catalog.=) v.connamespace
  union all
  select 'pg_catalog.pg_default_acl'::pg_catalog.regclass, a.oid, '默认权限',
         pg_catalog.concat_ws(' ', pg_catalog.pg_get_userbyid(a.defaclrole), a.defaclnamespace, a.defaclobjtype),
         a.defaclacl::text
  from pg_catalog.pg_default_acl a
  union all
  select 'pg_catalog.pg_extension'::pg_catalog.regclass, x.oid, '扩展', x.extname::text, x.extversion
  from pg_catalog.pg_extension x
)
select o.kind operator(pg_catalog.||) o.name, coalesce(o.what, '') from objects o
where not exists (select from pg_catalog.pg_depend d where d.classid operator(pg_catalog.=) o.catalog
                  and d.objid operator(pg_catalog.=) o.oid and d.deptype operator(pg_catalog.=) 'e')
)sql"_s;

}  // namespace

// The key joins kind and name, so a table public.a is stored under 关系public.a with its relkind and
// owner as text. Function bodies and rules enter as md5 sums, which keeps the texts short while a
// changed body still shows. Left out are system and temporary schemas, the schema public itself,
// internal triggers, array types, the row types of tables, and members of extensions (deptype
// 'e'); the extension itself is listed with its version. Casts have no schema, so they are chosen
// by oid: PostgreSQL numbers objects created after initialisation from 16384.
AccountSetObjects accountSetObjects(const db::Connection& conn) {
  // Names and definitions are written as the system catalogue alone sees
  // them, so that they read the same in every session.
  const QVariant path = conn.scalar(u"select pg_catalog.current_setting('search_path')"_s);
  // PostgreSQL leaves the schema out of a printed name when the search path finds the object: with
  // public on the path a function reads f(integer), without it public.f(integer). Naming pg_temp
  // last matters because an unnamed temporary schema is searched first. The final false makes the
  // setting last for the session rather than the transaction, so it has to be put back by hand.
  conn.query(u"select pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false)"_s);
  AccountSetObjects objects;
  try {
    // Rows are converted to strings inside the try block, so a failure while reading them also
    // leads to the path being restored.
    for (const db::Row& r : conn.query(kObjects)) objects.insert(r.value(0).toString(), r.value(1).toString());
  } catch (...) {
    // The connection outlives this call, and later statements on it would otherwise resolve
    // unqualified names against the catalogue alone. The bare throw passes on the original
    // exception with its type.
    conn.query(u"select pg_catalog.set_config('search_path', ?, false)"_s, {path});
    throw;
  }
  // The same restoration for the normal course. It stands outside the try block, so a failure here
  // is not answered by a second attempt.
  conn.query(u"select pg_catalog.set_config('search_path', ?, false)"_s, {path});
  return objects;
}

// Two passes are needed because neither inventory need contain the other. With made {A:1, B:2,
// D:5} and now {A:1, B:3, C:4}, the first pass reports B as changed and C as extra, the second D
// as lacking. A renamed object appears twice, as extra under its new name and lacking under its
// old one.
QStringList objectDifferences(const AccountSetObjects& made, const AccountSetObjects& now) {
  QStringList differences;
  for (auto it = now.cbegin(); it != now.cend(); ++it) {
    const auto found = made.constFind(it.key());
    // The lookup must be tested against the end before it is dereferenced in the next branch.
    if (found == made.cend()) {
      differences << u"多出"_s + it.key();
    } else if (*found != *it) {
      differences << u"改动了"_s + it.key();
    }
  }
  // Changed objects were already reported above, so presence of the key is enough here.
  for (auto it = made.cbegin(); it != made.cend(); ++it) {
    if (!now.contains(it.key())) differences << u"缺少"_s + it.key();
  }
  return differences;
}

// Expects made to have been taken with accountSetObjects when the account set stood as intended.
// It reads the database again through conn, so it sees what that connection can see at this
// moment. A match returns silently; a difference is reported through the exception alone, and
// nothing is repaired or dropped here.
void checkAccountSetObjects(const db::Connection& conn, const AccountSetObjects& made) {
  const QStringList differences = objectDifferences(made, accountSetObjects(conn));
  if (differences.isEmpty()) return;
  // The type is given explicitly because size() is a qsizetype and 10 an int, from which std::min
  // could not deduce one type.
  const qsizetype shown = std::min<qsizetype>(differences.size(), 10);
  // The message lists at most ten differences, and the closing count is the total, not the
  // remainder: 13 differences give ten names and 等13处, while exactly 10 give ten names and no
  // count. The count is formatted before the outer arg call, which is the only one on the message,
  // so a percent sign in an object's name is not taken for a placeholder.
  throw db::DbError(u"新建的账套在建立的过程中被改动了(%1),已经放弃它。"_s.arg(
      differences.mid(0, shown).join(u"、"_s) +
      (differences.size() > shown ? u"等%1处"_s.arg(differences.size()) : QString())));
}

}  // namespace sd::schema
