#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <variant>

#include "core/db/Connection.h"

namespace sd::stock {

// What a stocktake counts: one warehouse, whole or one goods category of it
// (with its subcategories). The category is empty for the whole warehouse.
struct StocktakeScope {
  QString ckbh;
  QString ckmc;
  QString categoryCode;
  QString categoryName;
};

// Why the scope picker keeps its dialog open, and which box takes the focus.
struct ScopeRefusal {
  QString message;
  bool onCategory = false;
};

// The scope picker's "确定&Y": the warehouse is found by the name typed
// and must be open for stocktaking (sfpd "Y" in either case); counting by
// category needs a category name. Throws db::DbError.
std::variant<StocktakeScope, ScopeRefusal> chooseScope(const db::Connection& conn, const QString& warehouseName,
                                                       bool byCategory, const QString& categoryCode,
                                                       const QString& categoryName);

// The statement that loads a new stocktake's lines: one line for every
// stock row of the warehouse (zero and negative rows and stopped goods
// included), of the category's goods when there is one, in goods-code
// order; the counted quantity is the book quantity, the price that of the
// price source ("1".."8", "8" by the costing method), the values computed
// by the database; the goods' user-defined columns shown in documents come
// along. Nothing for another price source.
struct StocktakeLoad {
  QString sql;
  db::Params params;
};
std::optional<StocktakeLoad> stocktakeLoad(const StocktakeScope& scope, const QString& priceSource,
                                           const QString& costingMethod);

// The window that opens and closes warehouses for stocktaking: the refusal
// of opening (`open`) or closing a warehouse whose flag `sfpd` already says
// so (only "Y" counts as open), or nothing.
QString openingRefusal(const QString& ckmc, const QVariant& sfpd, bool open);
// Writes the warehouse's flag ("Y" or "N"). Throws db::DbError, and
// std::runtime_error when the warehouse is gone.
void setOpenForStocktake(const db::Connection& conn, const QString& ckbh, bool open);

}  // namespace sd::stock
