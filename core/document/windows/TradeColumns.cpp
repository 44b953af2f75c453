/*
 * Builds the two goods-line column lists from one table of column definitions, so both share
 * captions and value kinds and differ in order and widths.
 */
#include "core/document/windows/TradeColumns.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using grid::GridColumn;

// Looks `field` up and returns its definition with the caller's width. A field missing from the
// table yields a default-constructed GridColumn carrying that width, so a new field needs a table
// entry first.
GridColumn column(const QString& field, int width) {
  static const QHash<QString, GridColumn> known = {
      {u"spbh"_s, {u"spbh"_s, u"商品编号"_s}},
      {u"spmc"_s, {u"spmc"_s, u"商品名称"_s}},
      {u"spgg"_s, {u"spgg"_s, u"商品规格"_s}},
      {u"spflmc"_s, {u"spflmc"_s, u"分类名称"_s}},
      {u"spdwmc"_s, {u"spdwmc"_s, u"单位"_s}},
      {u"sl"_s, {u"sl"_s, u"数量"_s, 0, u"sl"_s, u"sum"_s, data::FieldKind::Real}},
      {u"dj"_s, {u"dj"_s, u"单价"_s, 0, u"dj"_s, {}, data::FieldKind::Real}},
      {u"zk"_s, {u"zk"_s, u"折扣"_s, 0, u"common"_s, {}, data::FieldKind::Real}},
      {u"je"_s, {u"je"_s, u"金额"_s, 0, u"je"_s, u"sum"_s, data::FieldKind::Real}},
      {u"sptxm"_s, {u"sptxm"_s, u"条码"_s}},
      {u"yddh"_s, {u"yddh"_s, u"源单单号"_s}},
      {u"bz"_s, {u"bz"_s, u"备注"_s}},
  };
  // value() returns a copy, so setting the width leaves the shared static table unchanged for
  // later calls.
  GridColumn c = known.value(field);
  c.width = width;
  return c;
}

}  // namespace

QList<GridColumn> tradeLineColumns() {
  return {column(u"spbh"_s, 60),   column(u"spmc"_s, 150), column(u"spgg"_s, 80), column(u"spflmc"_s, 80),
          column(u"spdwmc"_s, 40), column(u"sl"_s, 70),    column(u"dj"_s, 70),   column(u"zk"_s, 60),
          column(u"je"_s, 70),     column(u"sptxm"_s, 90), column(u"yddh"_s, 88), column(u"bz"_s, 150)};
}

// Holds the same fields as tradeLineColumns(), but `spdwmc` follows `je` and `bz` comes before
// `sptxm`.
QList<GridColumn> tradeEntryLineColumns() {
  return {column(u"spbh"_s, 80),   column(u"spmc"_s, 150), column(u"spgg"_s, 80),  column(u"spflmc"_s, 80),
          column(u"sl"_s, 70),     column(u"dj"_s, 70),    column(u"zk"_s, 60),    column(u"je"_s, 70),
          column(u"spdwmc"_s, 50), column(u"bz"_s, 150),   column(u"sptxm"_s, 90), column(u"yddh"_s, 88)};
}

}  // namespace sd::document
