/*
 * Turns a structure, its components and an entered quantity into value maps for document lines.
 * explodeStructure builds the parent first, then the components in list order, and line() prices
 * and values both kinds the same way. No form or database is touched directly; stock cost prices
 * come in through the caller's lookups.
 */
#include "stock/StructureExplosion.h"

#include "core/data/NumberFormat.h"
#include "core/document/RoundedValues.h"
#include "core/session/SystemSettings.h"

namespace sd::stock {

using namespace Qt::StringLiterals;

double explodedQuantity(double structureQuantity, double componentQuantity, double entered) {
  const double per = data::roundedTo(structureQuantity, session::sysSettings().qtyFormatFixed);
  if (per == 0) return 0;
  // For a structure quantity of 2 and a component quantity of 3, entering 5 gives 3 / 2 * 5 = 7.5
  // before the last rounding.
  return document::roundedQuantity(document::roundedQuantity(componentQuantity) / document::roundedQuantity(structureQuantity) *
                                   entered);
}

namespace {

std::optional<QVariantMap> line(const StructureRow& row, double quantity, const QString& priceSource,
                                const CostPriceLookup& cost) {
  QVariantMap v = row.goods;
  v.insert(u"spdwmc"_s, row.unit);
  v.insert(u"sl"_s, quantity);
  double price = 0;
  if (const auto p = document::priceOf(priceSource, row.goods)) {
    price = p->toDouble();
  } else if (priceSource == u"8"_s) {
    // An empty lookup counts like one that answers nothing: the line is not built at all, rather
    // than priced at 0.
    const auto c = cost ? cost(row.goods.value(u"spbh"_s).toString()) : std::nullopt;
    if (!c) return std::nullopt;
    price = *c;
  }
  v.insert(u"dj"_s, price);
  v.insert(u"je"_s, document::roundedAmount(document::roundedQuantity(quantity) * document::roundedPrice(price)));
  return v;
}

}  // namespace

std::optional<ExplodedLines> explodeStructure(const StructureRow& structure, const QList<StructureRow>& components,
                                              double entered, const QString& priceSource,
                                              const CostPriceLookup& parentCost, const CostPriceLookup& componentCost) {
  ExplodedLines out;
  const auto parent = line(structure, entered, priceSource, parentCost);
  if (!parent) return std::nullopt;
  out.parent = *parent;
  for (const StructureRow& c : components) {
    std::optional<QVariantMap> l;
    try {
      l = line(c, explodedQuantity(structure.quantity, c.quantity, entered), priceSource, componentCost);
    } catch (const std::exception&) {
      // The throw leaves l empty, so the test below ends the loop just as an unanswered lookup
      // does; only a throw records the code.
      out.failedComponent = c.goods.value(u"spbh"_s).toString();
    }
    if (!l) {
      out.complete = false;
      break;
    }
    out.components.append(*l);
  }
  return out;
}

}  // namespace sd::stock
