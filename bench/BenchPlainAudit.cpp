#include "bench/BenchPlainAudit.h"

#include <cstdio>

#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"

namespace sd::bench {

using namespace Qt::StringLiterals;

namespace {

// The stock units of a line l: the unit row d of its goods and unit, joined
// after the line table.
const QString kUnitRow =
    u" left join lateral (select d.sntwo, d.snone from sp_sp_dwb d "
    "where d.spbh = l.spbh and d.dwmc = l.spdwmc limit 1) d on true"_s;
const QString kStockUnits = u"l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)"_s;

// Every line's goods there and its unit the goods' stock unit or one of its
// own, the goods locked in the order of their codes and the partner locked,
// against a delete meanwhile; false (said) when a line is refused.
bool checkLines(const db::Connection& c, const PlainTrade& t, const QString& djbh) {
  const std::optional<db::Row> r = c.queryOne(
      u"with p as materialized (select w.wldwbh from sp_wldwb w "
      "where w.wldwbh = (select h.wldwbh from "_s + t.headerTable + u" h where h.djbh = ?) for key share), "
      "g as materialized (select l.spbh, l.spdwmc, g.spbh is null as gone, g.spdwmc as unit "
      "from (select l.spbh, l.spdwmc from "_s + t.lineTable + u" l where l.djbh = ? order by l.spbh) l "
      "left join lateral (select g.spbh, g.spdwmc from sp_spb g where g.spbh = l.spbh for key share) g on true) "
      "select count(*) filter (where g.gone or (coalesce(g.spdwmc::text, '') <> '' "
      "and g.spdwmc is distinct from g.unit "
      "and not exists (select 1 from sp_sp_dwb d where d.spbh = g.spbh and d.dwmc = g.spdwmc))), "
      "(select count(*) from p) from g"_s,
      {djbh, djbh});
  if (!r || r->value(0).toInt() != 0) {
    std::fprintf(stderr, "plain audit of %s refused a line\n", qPrintable(djbh));
    return false;
  }
  return true;
}

// Locks the document's stock rows in the order of their ids, creating the
// missing ones first (before any is locked); the number of rows the
// document takes below zero.
int lockStock(const db::Connection& c, const PlainTrade& t, const QString& djbh) {
  const QString lock =
      u"with v as (select l.spbh, sum("_s + kStockUnits + u") as q from "_s + t.lineTable + u" l"_s + kUnitRow +
      u" where l.djbh = ? group by l.spbh), "
      "k as materialized (select k.id, k.spbh, k.kcsl from sp_spkcb k "
      "where k.ckbh = (select h.ckbh from "_s + t.headerTable + u" h where h.djbh = ?) "
      "and k.spbh in (select v.spbh from v) order by k.id for update) "
      "select count(*), count(k.id), count(*) filter (where k.kcsl + ?::float8 * v.q < 0) "
      "from v left join k on k.spbh = v.spbh"_s;
  for (int attempt = 0;; ++attempt) {
    const std::optional<db::Row> r = c.queryOne(lock, {djbh, djbh, t.sign});
    if (r && r->value(0).toInt() == r->value(1).toInt()) return r->value(2).toInt();
    if (attempt > 0) throw std::runtime_error("the stock rows of a plain audit were not there to lock");
    c.exec(u"insert into sp_spkcb (ckbh, spbh) select h.ckbh, l.spbh from "_s + t.headerTable + u" h join "_s +
               t.lineTable + u" l on l.djbh = h.djbh where h.djbh = ? order by 1, 2 on conflict do nothing"_s,
           {djbh});
  }
}

// One statement: every stock row moved by its line (goods coming in
// recosted at the line's price by the moving average), its history row
// with the figures before and after, and for goods going out the cost they
// left with written back into the line.
void moveStock(const db::Connection& c, const PlainTrade& t, const QString& djbh) {
  const QString costBack = t.costColumn.isEmpty()
                               ? QString()
                               : u", w as (update "_s + t.lineTable + u" l set "_s + t.costColumn +
                                     u" = o.kcdj from o where l.id = o.line) "_s;
  c.exec(u"with h as (select h.djbh, h.ckbh, h.ckmc, h.kdrq from "_s + t.headerTable + u" h where h.djbh = ?), "
         "v as (select l.id, l.spbh, ?::float8 * "_s + kStockUnits + u" as q, l.je from "_s + t.lineTable +
             u" l"_s + kUnitRow + u" where l.djbh = ?), "
         "o as (select k.id, v.id as line, k.spbh, k.kcsl, k.kcdj, v.q, "
         "case when v.q > 0 then v.je / v.q end as c "
         "from h join sp_spkcb k on k.ckbh = h.ckbh join v on v.spbh = k.spbh), "
         "u as (update sp_spkcb k set kcsl = k.kcsl + o.q, rksl = k.rksl + greatest(o.q, 0), "
         "cksl = k.cksl + greatest(-o.q, 0), kcdj = case when o.c is null then k.kcdj when o.kcsl > 0 "
         "then (o.kcsl * o.kcdj + o.q * o.c) / (o.kcsl + o.q) else o.c end "
         "from o where k.id = o.id returning k.id, k.kcsl, k.kcdj) "_s +
             costBack +
             u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, "
             "hkcsl, ykcdj, hkcdj) select o.spbh, localtimestamp, h.ckbh, h.ckmc, h.djbh, h.kdrq, ?, '审核', o.kcsl, "
             "greatest(o.q, 0), greatest(-o.q, 0), u.kcsl, o.kcdj, u.kcdj from h, o join u on u.id = o.id "
             "order by o.line"_s,
         {djbh, t.sign, djbh, t.djlx});
}

}  // namespace

bool auditPlainTrade(const db::Connection& c, const PlainTrade& t, const QString& djbh) {
  data::requireSqlIdentifier(t.headerTable);
  data::requireSqlIdentifier(t.lineTable);
  if (!t.costColumn.isEmpty()) data::requireSqlIdentifier(t.costColumn);
  db::Transaction tx(c);
  if (c.exec(u"update "_s + t.headerTable +
                 u" set sfsh = 'Y', shrbh = '0007', shrxm = '王五', shrq = localtimestamp "
                 "where djbh = ? and sfsh = 'N' and sfzf = 'N'"_s,
             {djbh}) != 1) {
    std::fprintf(stderr, "plain audit of %s found no unaudited document\n", qPrintable(djbh));
    return false;
  }
  if (!checkLines(c, t, djbh)) return false;
  lockStock(c, t, djbh);  // below zero or not, the operator goes on
  moveStock(c, t, djbh);
  writePlainVoucher(c, t.voucher, djbh);
  tx.commit();
  return true;
}

}  // namespace sd::bench
