/*
 * Asks the catalogue which relations and functions of the schema public belong to a role whose
 * rights the current user lacks, and turns that list into one message. An empty list gives an
 * empty text.
 */
#include "schema/AccountSetOwnership.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::schema {

// An object counts as usable when pg_has_role grants 'USAGE' on its owner, meaning the owner's
// rights apply without SET ROLE. The limit cuts after sorting, so a full list may not be complete.
QStringList objectsNotOwned(const db::Connection& conn, int limit) {
  // Each row carries its catalogue beside its oid: pg_depend names an object by that pair, and
  // oids are unique only within one catalogue.
  const db::Rows rows = conn.query(
      u"select o.kind || o.name from ("
      "  select 'pg_catalog.pg_class'::regclass as catalog, c.oid, c.relowner as owner, c.relname::text as name, "
      "         case c.relkind when 'S' then '序列' when 'v' then '视图' when 'm' then '视图' else '表' end as kind "
      "  from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
      "  where n.nspname = 'public' and c.relkind in ('r', 'p', 'S', 'v', 'm') "
      // A column's own sequence goes with its table, which is named.
      "  and not exists (select 1 from pg_catalog.pg_depend d where d.classid = 'pg_catalog.pg_class'::regclass "
      "                  and d.objid = c.oid and d.refclassid = 'pg_catalog.pg_class'::regclass "
      "                  and d.deptype in ('a', 'i')) "
      "  union all "
      "  select 'pg_catalog.pg_proc'::regclass, p.oid, p.proowner, p.oid::regprocedure::text, '函数' "
      "  from pg_catalog.pg_proc p join pg_catalog.pg_namespace n on n.oid = p.pronamespace "
      "  where n.nspname = 'public') o "
      "where not pg_catalog.pg_has_role(current_user, o.owner, 'USAGE') "
      "and not exists (select 1 from pg_catalog.pg_depend d "
      "                where d.classid = o.catalog and d.objid = o.oid and d.deptype = 'e') "
      "order by o.kind desc, o.name limit ?"_s,
      {limit});
  QStringList names;
  for (const db::Row& r : rows) names << r.value(0).toString();
  return names;
}

QString notOwnedRefusal(const QStringList& objects) {
  if (objects.isEmpty()) return {};
  return u"账套中的这些对象属于其他数据库用户,本系统不能使用: "_s + objects.join(u"、"_s) +
         u"。请与系统管理员联系!"_s;
}

}  // namespace sd::schema
