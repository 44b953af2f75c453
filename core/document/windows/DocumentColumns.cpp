/*
 * Builds the grid columns that document windows share, from field names and widths. lineColumns
 * hands each pair to lineColumn, which copies a ready column out of a static table and sets its
 * width, while stampColumns returns a fixed list that does not touch the table. Apart from that
 * table no state is kept, so a caller may change the columns it receives.
 */
#include "core/document/windows/DocumentColumns.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

grid::GridColumn lineColumn(const QString& field, int width) {
  using grid::amountColumn;
  using grid::quantityColumn;
  // Built on the first call and kept for later ones. The 0 passed to the helpers is a placeholder,
  // since the caller's width replaces it below.
  static const QHash<QString, grid::GridColumn> known = {
      {u"spbh"_s, {u"spbh"_s, u"商品编号"_s}},
      {u"spmc"_s, {u"spmc"_s, u"商品名称"_s}},
      {u"spgg"_s, {u"spgg"_s, u"商品规格"_s}},
      {u"spflmc"_s, {u"spflmc"_s, u"分类名称"_s}},
      {u"spdwmc"_s, {u"spdwmc"_s, u"单位"_s}},
      {u"sl"_s, quantityColumn(u"sl"_s, u"数量"_s, 0, true)},
      {u"dj"_s, grid::priceColumn(u"dj"_s, u"单价"_s, 0)},
      {u"zk"_s, grid::commonColumn(u"zk"_s, u"折扣"_s, 0)},
      {u"je"_s, amountColumn(u"je"_s, u"金额"_s, 0)},
      {u"sptxm"_s, {u"sptxm"_s, u"条码"_s}},
      {u"spty"_s, {u"spty"_s, u"停用"_s}},
      {u"yddh"_s, {u"yddh"_s, u"源单单号"_s}},
      {u"bz"_s, {u"bz"_s, u"备注"_s}},
      {u"kcsl"_s, quantityColumn(u"kcsl"_s, u"库存数量"_s, 0, true)},
      {u"kcje"_s, amountColumn(u"kcje"_s, u"库存金额"_s, 0)},
      {u"pdsl"_s, quantityColumn(u"pdsl"_s, u"盘点数量"_s, 0, true)},
      {u"pdje"_s, amountColumn(u"pdje"_s, u"盘点金额"_s, 0)},
      {u"sysl"_s, quantityColumn(u"sysl"_s, u"损溢数量"_s, 0, true)},
      {u"syje"_s, amountColumn(u"syje"_s, u"损溢金额"_s, 0)},
      {u"qcsl"_s, quantityColumn(u"qcsl"_s, u"期初数量"_s, 0, true)},
      {u"rksl"_s, quantityColumn(u"rksl"_s, u"入库数量"_s, 0, true)},
      {u"cksl"_s, quantityColumn(u"cksl"_s, u"出库数量"_s, 0, true)},
      {u"qcje"_s, amountColumn(u"qcje"_s, u"期初金额"_s, 0)},
      {u"rkje"_s, amountColumn(u"rkje"_s, u"入库金额"_s, 0)},
      {u"ckje"_s, amountColumn(u"ckje"_s, u"出库金额"_s, 0)},
      {u"qcdj"_s, grid::priceColumn(u"qcdj"_s, u"期初单价"_s, 0)},
      {u"kcdj"_s, grid::priceColumn(u"kcdj"_s, u"库存单价"_s, 0)},
  };
  // value() returns a copy, so setting the width leaves the table as it was. The lookup is
  // case-sensitive: "SL" misses "sl" and, like an unknown field, gives a column with an empty
  // title.
  grid::GridColumn c = known.value(field, {field, {}});
  c.width = width;
  return c;
}

QList<grid::GridColumn> lineColumns(const QList<QPair<QString, int>>& fields) {
  QList<grid::GridColumn> columns;
  for (const auto& [field, width] : fields) columns << lineColumn(field, width);
  return columns;
}

QList<grid::GridColumn> stampColumns() {
  return {{u"sfsh"_s, u"审核"_s, 40},
          {u"shrxm"_s, u"审核人"_s, 50},
          {u"sfzf"_s, u"作废"_s, 40},
          {u"zfrxm"_s, u"作废人"_s, 50},
          {u"jbrxm"_s, u"经办人"_s, 50},
          {u"czyxm"_s, u"操作员"_s, 50},
          grid::dateTimeColumn(u"czrq"_s, u"操作日期"_s),
          grid::dateTimeColumn(u"shrq"_s, u"审核日期"_s),
          grid::dateTimeColumn(u"zfrq"_s, u"作废日期"_s)};
}

}  // namespace sd::document
