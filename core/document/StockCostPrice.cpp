#include "core/document/StockCostPrice.h"

#include "core/ui/Messages.h"

namespace sd::document {

QString stockCostPrice(const db::Connection& conn, const QString& warehouseName,
                       const QString& goodsCode) {
  try {
    const auto row = conn.queryOne(QStringLiteral("select ret, result from get_kcdj(?, ?)"),
                                   {warehouseName, goodsCode});
    if (!row || row->value(0).toInt() != 0) {
      ui::information(QStringLiteral("执行语句时出现错误,无返回值!"));
      return QStringLiteral("N");
    }
    return QString::number(row->value(1).toDouble(), 'g', 15);
  } catch (const db::DbError& e) {
    ui::information(e.text());
    return QStringLiteral("N");
  }
}

}  // namespace sd::document
