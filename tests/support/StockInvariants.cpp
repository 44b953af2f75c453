/*
 * Recomputes each stock row's balance and totals in one query, and turns every row that disagrees
 * into a line of name=value fields.
 */
#include "tests/support/StockInvariants.h"

namespace sd::test {

QStringList stockInvariantViolations(const db::Connection& conn) {
  // The left join keeps stock rows that have no history; their sums count as 0. The tolerance is
  // 1e-9 up to magnitude 1 and relative above it, so 1000 may differ by 1e-6.
  const db::Rows rows = conn.query(QStringLiteral(R"(
    select k.ckbh, k.spbh, k.kcsl, k.qcsl, k.rksl, k.cksl,
           coalesce(h.rk, 0) as hrk, coalesce(h.ck, 0) as hck
      from sp_spkcb k
      left join (select ckbh, spbh, sum(rksl) rk, sum(cksl) ck
                   from sp_spkclslsb group by ckbh, spbh) h
        on h.ckbh = k.ckbh and h.spbh = k.spbh
     where abs(k.kcsl - (k.qcsl + k.rksl - k.cksl)) > 1e-9 * greatest(1, abs(k.kcsl))
        or abs(k.rksl - coalesce(h.rk, 0)) > 1e-9 * greatest(1, abs(k.rksl))
        or abs(k.cksl - coalesce(h.ck, 0)) > 1e-9 * greatest(1, abs(k.cksl))
     order by k.ckbh, k.spbh)"));
  QStringList out;
  for (const db::Row& r : rows) {
    QStringList fields;
    for (int i = 0; i < r.count(); ++i) {
      fields << r.fieldName(i) + QLatin1Char('=') + r.value(i).toString();
    }
    out << fields.join(QLatin1Char(' '));
  }
  return out;
}

}  // namespace sd::test
