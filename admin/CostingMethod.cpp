/*
 * Reads and writes the goods costing method, one row of sp_szb, and the document checklist in
 * sp_spcbjsfsb. The first method is the default and is stored as no row at all, so reading falls
 * back to it and saving it deletes the row.
 */
#include "admin/CostingMethod.h"

#include "core/db/Transaction.h"

namespace sd::admin {

using namespace Qt::StringLiterals;

// Positions carry meaning: the first entry is the default, and the entries at 2 and 3 use the
// checklist. Reordering the list changes both rules.
const QStringList& costingMethods() {
  static const QStringList methods = {u"商品成本价"_s, u"商品进价"_s, u"移动平均法"_s, u"最新进价法"_s};
  return methods;
}

bool methodUsesChecklist(const QString& method) { return method == costingMethods().at(2) || method == costingMethods().at(3); }

QString readCostingMethod(const db::Connection& conn) {
  const auto row = conn.queryOne(u"select mc from sp_szb where gjz = 'spcbjsfs' limit 1"_s);
  return row ? row->value(0).toString() : costingMethods().first();
}

QList<CostingKind> readCostingChecklist(const db::Connection& conn) {
  QList<CostingKind> kinds;
  for (const db::Row& r : conn.query(u"select djh, djmc, bs from sp_spcbjsfsb where lx = 'spcbjs' order by px"_s)) {
    kinds.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString() == u"Y"_s});
  }
  return kinds;
}

void saveCostingMethod(const db::Connection& conn, const QString& method, const QList<CostingKind>* checklist) {
  db::Transaction tx(conn);
  if (method == costingMethods().first()) {
    conn.exec(u"delete from sp_szb where gjz = 'spcbjsfs'"_s);
  } else {
    conn.exec(u"insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', ?, 0) "
              "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz"_s,
              {method});
  }
  // A null checklist leaves the stored flags as they are. Kinds are matched by djh, and rows are
  // updated but not added.
  if (checklist) {
    for (const CostingKind& k : *checklist) {
      conn.exec(u"update sp_spcbjsfsb set bs = ? where lx = 'spcbjs' and djh = ?"_s,
                {k.recomputes ? u"Y"_s : u"N"_s, k.djh});
    }
  }
  tx.commit();
}

}  // namespace sd::admin
