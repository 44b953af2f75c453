#include <gtest/gtest.h>

#include "stock/StockFilters.h"
#include "stock/StockStatements.h"
#include "tests/stock/stock_fixture.h"

namespace sd::stock::test {
namespace {

using namespace Qt::StringLiterals;
using document::ReportQuery;

// Three warehouses whose names sort 东仓, 南仓, 西仓 (not their codes' order)
// and goods around their limits:
//   G1  螺丝  lower 10   5 + 3 + 2 = 10 in all three  (cost 5, purchase 7)
//   G2  插座  stopped, lower 0, -4 in 东仓             (no cost price)
//   G3  螺母  lower 4, no stock row
//   G4  灯泡  upper 50, 50 in 西仓; extra barcode 69001
//   G5  no goods record, 7 in 东仓
//   G6  开关  upper 20, 25 in 南仓
class StockStatementsTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    warehouse(u"01"_s, u"东仓"_s);
    warehouse(u"02"_s, u"西仓"_s);
    warehouse(u"03"_s, u"南仓"_s);
    category(u"0001"_s, u"五金"_s);
    category(u"00010001"_s, u"螺丝类"_s);
    category(u"0002"_s, u"电器"_s);
    goodsItem({.code = u"G1"_s, .name = u"螺丝"_s, .category = u"00010001"_s, .lower = 10, .cost = 5, .purchase = 7});
    goodsItem({.code = u"G2"_s, .name = u"插座"_s, .category = u"0002"_s, .lower = 0, .stopped = true});
    goodsItem({.code = u"G3"_s, .name = u"螺母"_s, .category = u"00010001"_s, .lower = 4});
    goodsItem({.code = u"G4"_s, .name = u"灯泡"_s, .category = u"0002"_s, .upper = 50});
    goodsItem({.code = u"G6"_s, .name = u"开关"_s, .category = u"0002"_s, .upper = 20});
    stock(u"01"_s, u"G1"_s, 5);
    stock(u"02"_s, u"G1"_s, 3);
    stock(u"03"_s, u"G1"_s, 2);
    stock(u"01"_s, u"G2"_s, -4);
    stock(u"02"_s, u"G4"_s, 50);
    stock(u"01"_s, u"G5"_s, 7);
    stock(u"03"_s, u"G6"_s, 25);
    conn().exec(u"insert into sp_sp_txmb (spbh, sptxm) values ('G4', '69001')"_s);
  }

  static dictionary::FilterValues warehouses(const QString& value, const QString& column = u"d.ckmc"_s) {
    return {.texts = {{column, value}}};
  }
};

TEST_F(StockStatementsTest, SumsPerGoodsAndListsPerWarehouse) {
  const db::Rows byGoods = run(&stockByGoodsSql, {});
  EXPECT_EQ(pairs(byGoods, u"spbh"_s, u"sumkcsl"_s),
            (QStringList{u"G1=10"_s, u"G2=-4"_s, u"G4=50"_s, u"G5=7"_s, u"G6=25"_s}));
  // A stock row whose goods are gone lists with empty goods columns.
  EXPECT_TRUE(byGoods[3].isNull(u"spmc"_s));
  EXPECT_EQ(byGoods[1].value(u"spty"_s).toString(), u"Y"_s);

  // By warehouse name, then code.
  EXPECT_EQ(
      pairs(run(&stockByWarehouseSql, {}), u"ckmc"_s, u"spbh"_s),
      (QStringList{u"东仓=G1"_s, u"东仓=G2"_s, u"东仓=G5"_s, u"南仓=G1"_s, u"南仓=G6"_s, u"西仓=G1"_s, u"西仓=G4"_s}));
  // The opening statements' limit.
  EXPECT_EQ(run(&stockByGoodsSql, {.limit = 2}).size(), 2);
  EXPECT_EQ(pairs(run(&stockByWarehouseSql, {.limit = 2}), u"ckmc"_s, u"spbh"_s),
            (QStringList{u"东仓=G1"_s, u"东仓=G2"_s}));
  EXPECT_TRUE(run(&stockByGoodsSql, {.nothing = true}).isEmpty());
}

// The opening pages read their first rows warehouse by warehouse; those rows
// are the head of the whole list whatever the limit and the conditions, with
// stock in warehouses that no longer exist last and codes in byte order of
// their keys ("G10" before "G2", "g7" among the capitals).
TEST_F(StockStatementsTest, FirstRowsAreTheHeadOfTheWholeList) {
  stock(u"09"_s, u"G1"_s, 1);
  stock(u"08"_s, u"G4"_s, 2);
  stock(u"02"_s, u"G10"_s, 3);
  stock(u"03"_s, u"g7"_s, 4);
  using Statement = QString (*)(const ReportQuery&);
  const struct {
    const char* caption;
    QStringList where;
    QVariantList params;
  } queries[] = {
      {"all", {}, {}},
      {"category", {u"hh.spflbh::text like ? || '%'"_s}, {u"0002"_s}},
      {"warehouse", {u"d.ckmc <> ?"_s}, {u"南仓"_s}},
      {"stock row", {u"b.kcsl > ?"_s}, {2}},
      {"nothing", {u"false"_s}, {}},
  };
  for (Statement statement : {&stockByWarehouseSql, &stockCostSql}) {
    for (const auto& q : queries) {
      SCOPED_TRACE(q.caption);
      const QStringList all = pairs(run(statement, {.where = q.where, .params = q.params}), u"ckmc"_s, u"spbh"_s);
      for (int limit = 1; limit <= all.size() + 1; ++limit) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(pairs(run(statement, {.where = q.where, .params = q.params, .limit = limit}), u"ckmc"_s, u"spbh"_s),
                  all.first(std::min<qsizetype>(limit, all.size())));
      }
    }
  }
  EXPECT_EQ(pairs(run(&stockByWarehouseSql, {.limit = 11}), u"ckmc"_s, u"spbh"_s),
            (QStringList{u"东仓=G1"_s, u"东仓=G2"_s, u"东仓=G5"_s, u"南仓=G1"_s, u"南仓=G6"_s, u"南仓=g7"_s,
                         u"西仓=G1"_s, u"西仓=G10"_s, u"西仓=G4"_s, u"=G1"_s, u"=G4"_s}));
  EXPECT_TRUE(run(&stockCostSql, {.limit = 100, .nothing = true}).isEmpty());
}

// Over thousands of stock rows the opening pages read the index of warehouse
// and code keys instead of sorting every stock row.
TEST_F(StockStatementsTest, OpeningPagesReadTheWarehouseAndCodeIndex) {
  conn().exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl) select c.ckbh, 'S' || n, n from sp_ckb c, generate_series(1, 3000) n"_s);
  conn().exec(u"analyze sp_spkcb"_s);
  for (auto statement : {&stockByWarehouseSql, &stockCostSql}) {
    QStringList plan;
    for (const db::Row& r : conn().query(u"explain (costs off) "_s + statement({.limit = 100}))) {
      plan << r.value(0).toString();
    }
    const QString text = plan.join(u'\n');
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(u"sp_spkcb_warehouse_code_key"_s));
    EXPECT_FALSE(text.contains(u"Seq Scan on sp_spkcb"_s));
  }
}

// The warehouse box of the filter: a name, "/A/B/" any of them, "\A\" all
// but them; the sums of tab 1 cover the chosen warehouses only.
TEST_F(StockStatementsTest, WarehouseBoxChoosesTheWarehousesSummed) {
  const struct {
    QString value;
    QString refusal;
    QStringList sums;
  } cases[] = {
      {u"西仓"_s, {}, {u"G1=3"_s, u"G4=50"_s}},
      {u"/东仓/西仓/"_s, {}, {u"G1=8"_s, u"G2=-4"_s, u"G4=50"_s, u"G5=7"_s}},
      {u"\\东仓\\"_s, {}, {u"G1=5"_s, u"G4=50"_s, u"G6=25"_s}},
      {u"\\东仓\\南仓\\"_s, {}, {u"G1=3"_s, u"G4=50"_s}},
      {u"东仓/西仓"_s, u"仓库名称不规范!"_s, {}},
      {u"/东仓"_s, u"仓库名称不规范!"_s, {}},
      {u"东仓\\"_s, u"仓库名称不规范!"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    ReportQuery query;
    EXPECT_EQ(filtered(stockFilter(), warehouses(c.value), query), c.refusal);
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(pairs(run(&stockByGoodsSql, query), u"spbh"_s, u"sumkcsl"_s), c.sums);
    }
  }
}

TEST_F(StockStatementsTest, GoodsBoxesAndTreesSelectTheirGoods) {
  // A category and its subcategories, as the tree's node asks.
  EXPECT_EQ(pairs(run(&stockByGoodsSql, {.where = {u"hh.spflbh::text like ? || '%'"_s}, .params = {u"0001"_s}}),
                  u"spbh"_s, u"sumkcsl"_s),
            QStringList{u"G1=10"_s});
  // A warehouse node and a category together, on the per-warehouse tab.
  EXPECT_EQ(pairs(run(&stockByWarehouseSql, {.where = {u"hh.spflbh::text like ? || '%'"_s, u"d.ckmc = ?"_s},
                                             .params = {u"0002"_s, u"西仓"_s}}),
                  u"ckmc"_s, u"spbh"_s),
            QStringList{u"西仓=G4"_s});
  // An extra barcode finds its goods although the main barcode does not hold it.
  ReportQuery byBarcode;
  EXPECT_EQ(filtered(stockFilter(), {.texts = {{u"hh.sptxm"_s, u"900"_s}}}, byBarcode), QString());
  EXPECT_EQ(pairs(run(&stockByWarehouseSql, byBarcode), u"ckmc"_s, u"spbh"_s), QStringList{u"西仓=G4"_s});
  // The code box matches the whole code.
  ReportQuery byCode;
  EXPECT_EQ(filtered(stockFilter(), {.texts = {{u"b.spbh"_s, u"G1"_s}}}, byCode), QString());
  EXPECT_EQ(run(&stockByWarehouseSql, byCode).size(), 3);
}

// Stock equal to a limit is listed on neither tab; no stock row counts as 0;
// an upper limit of 0 never alarms; a negative total is below a lower limit of 0.
TEST_F(StockStatementsTest, AlarmListsStockBeyondItsLimits) {
  EXPECT_EQ(pairs(run(&belowLowerSql, {}), u"spbh"_s, u"cysl"_s), (QStringList{u"G2=4"_s, u"G3=4"_s}));
  EXPECT_EQ(pairs(run(&belowLowerSql, {}), u"spbh"_s, u"sumkcsl"_s), (QStringList{u"G2=-4"_s, u"G3=0"_s}));
  EXPECT_EQ(pairs(run(&aboveUpperSql, {}), u"spbh"_s, u"cysl"_s), QStringList{u"G6=5"_s});

  // One more unit crosses each boundary.
  stock(u"02"_s, u"G3"_s, 4);
  stock(u"01"_s, u"G4"_s, 0.5);
  EXPECT_EQ(pairs(run(&belowLowerSql, {}), u"spbh"_s, u"cysl"_s), QStringList{u"G2=4"_s});
  EXPECT_EQ(pairs(run(&aboveUpperSql, {}), u"spbh"_s, u"cysl"_s), (QStringList{u"G4=0.5"_s, u"G6=5"_s}));
  EXPECT_EQ(run(&belowLowerSql, {.limit = 1}).size(), 1);
}

// The unit cost follows the costing method in force; the opening amount is
// always the opening quantity at the opening price.
TEST_F(StockStatementsTest, CostAnalysisValuesStockByTheCostingMethod) {
  conn().exec(
      u"update sp_spkcb set kcdj = 6, qcsl = 2, qcdj = 3, rksl = 8, cksl = 3 "
      "where ckbh = '01' and spbh = 'G1'"_s);
  const struct {
    QString method;
    double unit;
  } cases[] = {{u"商品成本价"_s, 5}, {u"商品进价"_s, 7}, {u"移动平均法"_s, 6}, {u"最新进价法"_s, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method.toStdString());
    setCostingMethod(c.method);
    const db::Rows rows = run(&stockCostSql, {.where = {u"b.spbh = ?"_s}, .params = {u"G1"_s}});
    ASSERT_EQ(rows.size(), 3);
    const db::Row& r = rows[0];  // 东仓
    EXPECT_EQ(r.value(u"ckmc"_s).toString(), u"东仓"_s);
    EXPECT_DOUBLE_EQ(r.value(u"kcdj"_s).toDouble(), c.unit);
    EXPECT_DOUBLE_EQ(r.value(u"kcje"_s).toDouble(), 5 * c.unit);
    EXPECT_DOUBLE_EQ(r.value(u"rkje"_s).toDouble(), 8 * c.unit);
    EXPECT_DOUBLE_EQ(r.value(u"ckje"_s).toDouble(), 3 * c.unit);
    EXPECT_DOUBLE_EQ(r.value(u"qcje"_s).toDouble(), 6);
  }
  // Goods without a cost price are valued at 0 under "商品成本价".
  setCostingMethod(u"商品成本价"_s);
  const db::Rows stopped = run(&stockCostSql, {.where = {u"b.spbh = ?"_s}, .params = {u"G2"_s}});
  ASSERT_EQ(stopped.size(), 1);
  EXPECT_DOUBLE_EQ(stopped[0].value(u"kcdj"_s).toDouble(), 0);
  EXPECT_DOUBLE_EQ(stopped[0].value(u"kcje"_s).toDouble(), 0);
}

// The operation-date range takes the whole of its last day and nothing of
// the day after; the multi-value boxes work on the history's own columns.
TEST_F(StockStatementsTest, HistoryRangesAndMultiValueBoxes) {
  const QDateTime lastMoment(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
  historyRow(u"东仓"_s, u"G1"_s, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 999)));
  historyRow(u"东仓"_s, u"G1"_s, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  historyRow(u"西仓"_s, u"G4"_s, lastMoment, u"其它出库"_s, u"作废"_s);
  historyRow(u"西仓"_s, u"G9"_s, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), u"商品调拨"_s, u"反审"_s);

  const auto czrq = [this](const dictionary::FilterValues& values) {
    ReportQuery query;
    EXPECT_EQ(filtered(historyFilter(), values, query), QString());
    QStringList out;
    for (const db::Row& r : run(&stockHistorySql, query))
      out << r.value(u"czrq"_s).toDateTime().toString(u"MM-dd hh:mm"_s);
    return out;
  };
  const QMap<QString, QDate> march{{u"b.czrq"_s, QDate(2026, 3, 1)}, {u"b.czrq_to"_s, QDate(2026, 3, 31)}};
  EXPECT_EQ(czrq({.dates = march}), (QStringList{u"03-31 23:59"_s, u"03-01 00:00"_s}));  // newest first
  EXPECT_EQ(czrq({.dates = {{u"b.czrq_to"_s, QDate(2026, 2, 28)}}}), QStringList{u"02-28 23:59"_s});
  EXPECT_EQ(czrq({.dates = {{u"b.czrq"_s, QDate(2026, 4, 1)}}}), QStringList{u"04-01 00:00"_s});

  EXPECT_EQ(czrq({.texts = {{u"b.djlx"_s, u"/其它出库/商品调拨/"_s}}}),
            (QStringList{u"04-01 00:00"_s, u"03-31 23:59"_s}));
  EXPECT_EQ(czrq({.texts = {{u"b.cz"_s, u"\\审核\\"_s}}}), (QStringList{u"04-01 00:00"_s, u"03-31 23:59"_s}));
  EXPECT_EQ(czrq({.texts = {{u"b.ckmc"_s, u"西仓"_s}, {u"b.cz"_s, u"作废"_s}}}), QStringList{u"03-31 23:59"_s});
  // A history row whose goods are gone still lists.
  EXPECT_EQ(czrq({.texts = {{u"b.spbh"_s, u"G9"_s}}}), QStringList{u"04-01 00:00"_s});

  ReportQuery refused;
  EXPECT_EQ(filtered(historyFilter(), {.texts = {{u"b.djlx"_s, u"/采购进货"_s}}}, refused), u"单据类型不规范!"_s);
  EXPECT_EQ(filtered(historyFilter(), {.texts = {{u"b.cz"_s, u"审核\\"_s}}}, refused), u"操作不规范!"_s);
}

}  // namespace
}  // namespace sd::stock::test
