#include "stock/StockStatements.h"

#include <QRegularExpression>

namespace sd::stock {

using namespace Qt::StringLiterals;

namespace {

// The goods columns the stock windows show beside a code.
const QString kGoodsColumns =
    u"hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx, hh.spkcsx"_s;

QString whereText(const QStringList& where, bool nothing = false) {
  QStringList all;
  if (nothing) all << u"false"_s;
  for (const QString& w : where) all << u'(' + w + u')';
  return all.isEmpty() ? QString() : u" where "_s + all.join(u" and "_s);
}

QString limitText(int limit) { return limit > 0 ? u" limit "_s + QString::number(limit) : QString(); }

// Whether a condition names a column of the alias ("hh.spmc").
bool names(const QStringList& where, const QString& alias) {
  const QRegularExpression column(u"\\b"_s + alias + u"\\."_s);
  for (const QString& w : where) {
    if (column.match(w).hasMatch()) return true;
  }
  return false;
}

// The goods (hh) of the rows b.
QString goodsJoin() { return u" left join sp_spb hh on "_s + codeKey(u"hh.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s); }

const QString kWarehouseJoin = u" left join sp_ckb d on d.ckbh = b.ckbh"_s;

// The stock rows the conditions select, joined only with what they name: a
// join the statement does not need keeps the server from reading the rows
// from the index alone.
QString selectedStockRows(const QStringList& where, bool nothing) {
  QString from = u"sp_spkcb b"_s;
  if (names(where, u"hh"_s)) from += goodsJoin();
  if (names(where, u"d"_s)) from += kWarehouseJoin;
  return from + whereText(where, nothing);
}

// The place of a stock row's warehouse among the warehouses in the order of
// their names (null for a warehouse that no longer exists, which comes
// last): sorting a million rows by it costs a fraction of sorting them by the
// name itself.
QString warehouseRank(const QString& column) {
  return u"array_position(array(select "_s + codeKey(u"ckbh"_s) + u" from sp_ckb order by ckmc), "_s + codeKey(column) +
         u')';
}

// The first `limit` stock rows of all (the opening page), ordered by
// warehouse name and code. The warehouses of the stock rows are found in the
// index of warehouse and code keys one after another (a dozen index reads),
// then the first rows of each warehouse in code order from the same index,
// and the first of those: some hundred rows sorted instead of every stock
// row. A list with conditions keeps one pass over the rows: read warehouse by
// warehouse, conditions that select few rows would read far more.
QString firstStockRows(const document::ReportQuery& q) {
  const QString warehouse = codeKey(u"b.ckbh"_s);
  const QString code = codeKey(u"b.spbh"_s);
  const QString limit = limitText(q.limit);
  return u"(with recursive w (k) as (select min("_s + warehouse + u") from sp_spkcb b union all select (select min("_s +
         warehouse + u") from sp_spkcb b where "_s + warehouse +
         u" > w.k) from w where w.k is not null) select b.* from w cross join lateral (select b.* from sp_spkcb b"_s +
         whereText({warehouse + u" = w.k"_s}, q.nothing) + u" order by "_s + code + limit +
         u") b where w.k is not null order by "_s + warehouseRank(u"b.ckbh"_s) + u", "_s + code + limit + u") b"_s;
}

// Stock rows one by one, ordered by warehouse name and code: `select` names
// b, d and hh. With a limit the rows are chosen first and their goods joined
// after.
QString stockRowsSql(const QString& select, const QString& extraJoin, const document::ReportQuery& q) {
  const QString order = u" order by "_s + warehouseRank(u"b.ckbh"_s) + u", "_s + codeKey(u"b.spbh"_s);
  QString from;
  if (q.limit > 0 && q.where.isEmpty()) {
    from = firstStockRows(q) + kWarehouseJoin + goodsJoin() + extraJoin;
  } else if (q.limit > 0) {
    QString inner = u"sp_spkcb b"_s;
    if (names(q.where, u"d"_s)) inner += kWarehouseJoin;
    if (names(q.where, u"hh"_s)) inner += goodsJoin();
    from = u"(select b.* from "_s + inner + whereText(q.where, q.nothing) + order + limitText(q.limit) + u") b"_s +
           kWarehouseJoin + goodsJoin() + extraJoin;
  } else {
    from = u"sp_spkcb b"_s + kWarehouseJoin + goodsJoin() + extraJoin + whereText(q.where, q.nothing);
  }
  return u"select "_s + select + q.customSelect + u" from "_s + from + order;
}

}  // namespace

QString stockByGoodsSql(const document::ReportQuery& q) {
  // A page of goods finds each one's record by the unique index of code
  // keys, in the order of the page; all of them are joined in one pass over
  // that index. (The offset keeps the server from turning the lookups into
  // a join that reads every goods record for a page.)
  const QString goods = q.limit > 0 ? u" left join lateral (select * from sp_spb hh where "_s +
                                          codeKey(u"hh.spbh"_s) + u" = s.k offset 0) hh on true"_s
                                    : u" left join sp_spb hh on "_s + codeKey(u"hh.spbh"_s) + u" = s.k"_s;
  return u"select s.spbh, "_s + kGoodsColumns + u", s.sumkcsl, s.k as "_s + kCodeKeyField + q.customSelect +
         u" from (select "_s + codeKey(u"b.spbh"_s) +
         u" as k, min(b.spbh::text collate \"C\") as spbh, sum(coalesce(b.kcsl, 0)) as sumkcsl from "_s +
         selectedStockRows(q.where, q.nothing) + u" group by 1 order by 1"_s + limitText(q.limit) + u") s"_s + goods +
         u" order by s.k"_s;
}

QString afterCodeKeyCondition() { return codeKey(u"b.spbh"_s) + u" > ?"_s; }

QString stockByWarehouseSql(const document::ReportQuery& q) {
  return stockRowsSql(u"b.spbh, d.ckmc, "_s + kGoodsColumns + u", coalesce(b.kcsl, 0) as sumkcsl"_s, QString(), q);
}

QString stockCostSql(const document::ReportQuery& q) {
  // U, the unit cost of the method in force, read once per run.
  const QString unit =
      u"(case cm.method when '商品成本价' then coalesce(hh.spcbj, 0) when '商品进价' then coalesce(hh.spjj, 0) "
      "else coalesce(b.kcdj, 0) end)"_s;
  const QString select =
      u"b.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, d.ckmc, "
      "coalesce(b.kcsl, 0) as kcsl, coalesce(b.qcsl, 0) as qcsl, coalesce(b.qcdj, 0) as qcdj, "
      "coalesce(b.rksl, 0) as rksl, coalesce(b.cksl, 0) as cksl, "_s +
      unit + u" as kcdj, coalesce(b.kcsl, 0) * "_s + unit +
      u" as kcje, coalesce(b.qcsl, 0) * coalesce(b.qcdj, 0) as qcje, coalesce(b.rksl, 0) * "_s + unit +
      u" as rkje, coalesce(b.cksl, 0) * "_s + unit + u" as ckje"_s;
  return stockRowsSql(select, u" cross join (select sp_costing_method() as method) cm"_s, q);
}

QString goodsTotalStockFrom() {
  return u"sp_spb hh left join (select "_s + codeKey(u"spbh"_s) +
         u" as k, sum(kcsl) as sumkcsl from sp_spkcb group by 1) b on "_s + codeKey(u"hh.spbh"_s) + u" = b.k"_s;
}

QString goodsTotalStockSql(const QString& columns, QStringList where, const document::ReportQuery& q) {
  where << q.where;
  return u"select "_s + columns + q.customSelect + u" from "_s + goodsTotalStockFrom() + whereText(where, q.nothing) +
         u" order by "_s + codeKey(u"hh.spbh"_s) + limitText(q.limit);
}

QString stockAlarmSql(AlarmSide side, const document::ReportQuery& q) {
  const bool below = side == AlarmSide::BelowLower;
  return goodsTotalStockSql(
      u"hh.spbh, "_s + kGoodsColumns + u", coalesce(b.sumkcsl, 0) as sumkcsl, "_s +
          (below ? u"hh.spkcxx - coalesce(b.sumkcsl, 0)"_s : u"coalesce(b.sumkcsl, 0) - hh.spkcsx"_s) + u" as cysl"_s,
      {below ? u"coalesce(b.sumkcsl, 0) < hh.spkcxx"_s : u"hh.spkcsx > 0 and coalesce(b.sumkcsl, 0) > hh.spkcsx"_s}, q);
}

QString belowLowerSql(const document::ReportQuery& q) { return stockAlarmSql(AlarmSide::BelowLower, q); }

QString aboveUpperSql(const document::ReportQuery& q) { return stockAlarmSql(AlarmSide::AboveUpper, q); }

QString stockHistorySql(const document::ReportQuery& q) {
  // The rows in their order first, then the goods of each: the first rows
  // leave the server as soon as the rows are sorted.
  QString inner = u"sp_spkclslsb b"_s;
  if (names(q.where, u"hh"_s)) inner += goodsJoin();
  return u"select b.*, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm"_s + q.customSelect +
         u" from (select b.* from "_s + inner + whereText(q.where, q.nothing) + u" order by b.id desc"_s +
         limitText(q.limit) + u") b left join lateral (select * from sp_spb g where "_s + codeKey(u"g.spbh"_s) +
         u" = "_s + codeKey(u"b.spbh"_s) + u") hh on true order by b.id desc"_s;
}

}  // namespace sd::stock
