#pragma once

#include <QString>

#include "core/data/SqlNames.h"
#include "core/reportwindow/ReportDescriptor.h"

namespace sd::stock {

// The statements of the stock windows over the stock rows (sp_spkcb as b),
// the goods (sp_spb as hh) and the warehouses (sp_ckb as d); conditions may
// name all three. A stock row whose goods or warehouse no longer exists still
// lists, with those columns empty.
//
// Goods codes are matched, grouped and ordered by their key (data::codeKey;
// the indexes of the stock windows serve it).
using data::codeKey;

// The stock of each goods item summed over the warehouses the conditions
// select: spbh (as the stock rows write it), the goods columns, sumkcsl and
// the code's key as kCodeKeyField; ordered by that key, so that the rows
// after a key read are those of afterCodeKeyCondition().
inline const QString kCodeKeyField = QStringLiteral("spbh_key");
QString stockByGoodsSql(const document::ReportQuery& query);
QString afterCodeKeyCondition();
// One row per stock row: spbh, ckmc, the goods columns, sumkcsl (the row's
// stock); ordered by warehouse name, then code.
QString stockByWarehouseSql(const document::ReportQuery& query);
// One row per stock row with its quantities and values at the unit cost of
// the costing method in force (sp_costing_method(), read by each run):
// the goods' cost price ("商品成本价"), their purchase price ("商品进价") or
// the row's stock cost (any other method); the opening amount always at the
// opening price. Ordered by warehouse name, then code.
QString stockCostSql(const document::ReportQuery& query);

// The goods (sp_spb as hh) beside their stock summed over all warehouses,
// b.sumkcsl (null without a stock row), joined by the code's key.
QString goodsTotalStockFrom();
// The `columns` (then the user-defined ones) of those goods rows that hold
// `where` and the query's conditions, ordered by the code's key.
QString goodsTotalStockSql(const QString& columns, QStringList where, const document::ReportQuery& query);

// The goods whose stock summed over all warehouses (0 without a stock row)
// is below their lower limit, with the shortfall as cysl; or whose upper
// limit is above 0 and whose stock is above it, with the excess. Ordered by
// code.
enum class AlarmSide { BelowLower, AboveUpper };
QString stockAlarmSql(AlarmSide side, const document::ReportQuery& query);
QString belowLowerSql(const document::ReportQuery& query);
QString aboveUpperSql(const document::ReportQuery& query);

// The stock history (sp_spkclslsb as b) with the goods columns beside it,
// newest first; a row whose goods no longer exists still lists.
QString stockHistorySql(const document::ReportQuery& query);

}  // namespace sd::stock
