#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::document {

// What the stock cost price lookup answers: the price as text for a line's
// unit price (empty when the database has none), or "N" when it cannot be had, with the message the caller shows
// the operator then (a refusal of the database: "执行语句时出现错误,无返回值!";
// an error: its cause, db::operatorText).
struct CostPriceAnswer {
  QString price;
  QString message;
};

// The stock cost price of goods `goodsCode` in the warehouse named
// `warehouseName`.
CostPriceAnswer stockCostPrice(const db::Connection& conn, const QString& warehouseName, const QString& goodsCode);

}  // namespace sd::document
