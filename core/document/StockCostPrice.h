#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::document {

// The stock cost price of goods `goodsCode` in the warehouse named
// `warehouseName`, as text for a line's unit price, or "N" when it cannot be
// had. A refusal of the database ("执行语句时出现错误,无返回值!") or an error
// (its own text) is shown to the operator.
QString stockCostPrice(const db::Connection& conn, const QString& warehouseName,
                       const QString& goodsCode);

}  // namespace sd::document
