/*
 * Turns a row of a price list into a document line. The values are collected in a map first and
 * the target gets its row only afterwards, so both failure exits leave it untouched.
 */
#include "goods/LatestLinePick.h"

#include "core/data/NumberInput.h"
#include "core/document/windows/LineShape.h"
#include "core/session/Session.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using document::PickOutcome;

PickOutcome pickLatestLine(const document::PickContext& context, const document::GoodsValues& row,
                           const QString& priceColumn, const QString& discountColumn, const QString& unitColumn) {
  if (!context.target) return {PickOutcome::Kind::Failed, document::kPickFailed, {}};
  const std::optional<double> typedQuantity = data::parseNumber(context.defaultQuantity);
  if (!typedQuantity) return {PickOutcome::Kind::Failed, document::kPickFailed, {}};
  const double quantity = *typedQuantity;
  const QVariant price = row.value(priceColumn);
  const QVariant discount = discountColumn.isEmpty() ? QVariant() : row.value(discountColumn);
  // The discount is a factor, so a missing one must count as 1; 0 would make the amount zero.
  const double zk = discount.isNull() ? 1.0 : discount.toDouble();

  QVariantMap values;
  for (const QString& field : {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s, u"sptxm"_s}) {
    values.insert(field, row.value(field));
  }
  // Replaces the stock unit copied above.
  if (const QString unit = row.value(unitColumn).toString(); !unit.isEmpty()) values.insert(u"spdwmc"_s, unit);
  values.insert(u"sl"_s, quantity);
  values.insert(u"dj"_s, price);
  values.insert(u"zk"_s, zk);
  // Quantity 3, discount 0.9 and price 10 give 27.
  values.insert(u"je"_s, document::pricedLines().amount(quantity, zk, price.toDouble()));
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    if (c.zdjzbxs != u"Y"_s) values.insert(c.zdbh, row.value(c.zdbh));
  }

  data::RecordSet& target = *context.target;
  const int at = target.appendRow();
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // Targets differ in their fields; a value without a field is dropped.
    if (target.hasField(it.key())) target.setValue(at, it.key(), it.value());
  }
  target.setCurrentRow(at);
  return {PickOutcome::Kind::Written, {}, {}};
}

}  // namespace sd::goods
