#include "core/document/StockCostPrice.h"

namespace sd::document {

CostPriceAnswer stockCostPrice(const db::Connection& conn, const QString& warehouseName, const QString& goodsCode) {
  const QString none = QStringLiteral("N");
  try {
    const auto row = conn.queryOne(QStringLiteral("select ret, result from get_kcdj(?, ?)"),
                                   {warehouseName, goodsCode});
    if (!row || row->value(0).toInt() != 0) return {none, QStringLiteral("执行语句时出现错误,无返回值!")};
    // No price gives an empty text, which no caller takes for a number.
    if (row->value(1).isNull()) return {};
    return {QString::number(row->value(1).toDouble(), 'g', 15), {}};
  } catch (const db::DbError& e) {
    return {none, db::operatorText(e)};
  }
}

}  // namespace sd::document
