/*
 * Supplies the columns and row helpers the stock windows share; the column functions return new
 * values that a window may change for itself.
 */
#include "stock/StockColumns.h"

namespace sd::stock {

using namespace Qt::StringLiterals;

grid::GridColumn stockQuantity() {
  grid::GridColumn c = grid::quantityColumn(u"sumkcsl"_s, u"库存数量"_s, 70, true);
  c.bold = true;
  return c;
}

QList<grid::GridColumn> goodsLeadColumns() {
  return {{u"spbh"_s, u"商品编号"_s, 80},
          {u"spmc"_s, u"商品名称"_s, 150},
          {u"spgg"_s, u"商品规格"_s, 80},
          {u"spflmc"_s, u"分类名称"_s, 80},
          {u"spdwmc"_s, u"库存单位"_s, 60}};
}

// An unknown field or a row outside 0 to rowCount() - 1 gives an empty text, so disabledRed leaves
// such a row uncoloured instead of failing.
QString fieldText(const data::RecordSet& rows, int row, const QString& field) {
  const int column = rows.fieldIndex(field);
  if (column < 0 || row < 0 || row >= rows.rowCount()) return {};
  return rows.value(row, column).toString();
}

grid::RowColors disabledRed(const data::RecordSet& rows, int row) {
  grid::RowColors colors;
  if (fieldText(rows, row, u"spty"_s) == u"Y"_s) colors.text = Qt::red;
  return colors;
}

}  // namespace sd::stock
