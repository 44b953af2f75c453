#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/document/LinePick.h"

namespace sd::stock {

// A row of a structure as the structure picker lists it: the goods columns
// (spbh, spmc, spgg, spflbh, spflmc, sptxm, the six prices and the
// user-defined goods columns), the structure's unit and quantity.
struct StructureRow {
  document::GoodsValues goods;
  QString unit;
  double quantity = 0;
};

// The quantity of a component for `entered` units of the parent: the
// component's and the structure's quantities rounded to the quantity
// decimals, divided, times `entered`, rounded again. A structure quantity
// that rounds to zero gives 0.
double explodedQuantity(double structureQuantity, double componentQuantity, double entered);

// The price of a line by the price source: "1".."6" the goods' price
// columns, "7" 0, "8" the stock cost price that `costPrice` answers for the
// goods (nothing: the line cannot be priced).
using CostPriceLookup = std::function<std::optional<double>(const QString& goodsCode)>;

// The lines one explosion appends: the parent line (the entered quantity)
// to one side, the components (scaled) to the other, each priced by the
// source with its side's cost price lookup and valued je = sl × dj rounded.
// A component whose stock cost price cannot be had, or whose lookup throws,
// ends the explosion: the parent and the components before it are kept,
// `complete` is false, and a lookup that threw names the component in
// `failedComponent`. A parent without a price gives nothing; its lookup's
// error goes on to the caller.
struct ExplodedLines {
  QVariantMap parent;
  QList<QVariantMap> components;
  bool complete = true;
  QString failedComponent = {};
};
std::optional<ExplodedLines> explodeStructure(const StructureRow& structure, const QList<StructureRow>& components,
                                              double entered, const QString& priceSource,
                                              const CostPriceLookup& parentCost, const CostPriceLookup& componentCost);

}  // namespace sd::stock
