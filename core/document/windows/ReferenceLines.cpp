/*
 * Turns a document number into the values of a settlement line and describes the columns such
 * lines have. The kind is found from the number alone, and it decides which header table is read
 * and with which sign the amounts count. The shape built by allocationLines carries the settling
 * voucher kind that fillReference tests against, and both use the same field names, so a field
 * renamed in one must be renamed in the other.
 */
#include "core/document/windows/ReferenceLines.h"

#include "core/data/SqlNames.h"
#include "core/document/RoundedValues.h"
#include "core/grid/GridColumn.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

// The pointers lead to the catalogue's own entries, not to copies, and keep the catalogue's order.
QList<const DocumentKind*> settledKinds(const DocumentKind& voucher, bool inAdvance) {
  QList<const DocumentKind*> kinds;
  for (const DocumentKind& k : documentKinds()) {
    if (k.settledBy == voucher.code && k.settledInAdvance == inAdvance) kinds << &k;
  }
  return kinds;
}

ReferenceFill fillReference(const db::Connection& conn, const LineShape& shape, const QString& number,
                            const QString& partner, ReferenceSource source) {
  const QString& noun = shape.referenceNoun;
  const QString none = source == ReferenceSource::Box ? u"无此"_s + noun + u"!"_s : u"没有这个"_s + noun + u"!"_s;
  const DocumentKind* kind = kindOfNumber(number);
  // These tests need no query. A kind settled in advance is refused like an unknown number,
  // because its documents are not settled by lines.
  if (!shape.settles || !kind || kind->settledBy != shape.settles->code || kind->settledInAdvance) {
    return {.refusal = none};
  }
  const QString table = kind->headerTable.toString();
  data::requireSqlIdentifier(table);
  const auto row = conn.queryOne(
      u"select djbh, kdrq, ze, yje, wldwbh, sfsh, sfzf from "_s + table + u" where djbh = ? limit 1"_s, {number});
  if (!row) return {.refusal = none};
  // An empty partner skips this test. The checks run from partner to audit to void, so a document
  // failing several gets the first message.
  if (!partner.isEmpty() && row->value(4).toString() != partner) {
    return {.refusal = u"此"_s + noun + u"不是属于此往来单位的!"_s};
  }
  if (row->value(5).toString() == u"N"_s) return {.refusal = u"此"_s + noun + u"没有审核,不能使用!"_s};
  if (row->value(6).toString() == u"Y"_s) return {.refusal = u"此"_s + noun + u"已经作废,不能使用!"_s};
  // The sign goes onto the total and the settled amount alike: with −1, a stored ze of 100 and yje
  // of 30 become −100 and −30, which makes wje and bckje −70.
  const int sign = moneySign(*kind);
  const double ze = roundedAmount(sign * row->value(2).toDouble());
  const double yje = roundedAmount(sign * row->value(3).toDouble());
  // The difference is rounded again because subtracting doubles can leave a tail: 0.3 − 0.1 gives
  // 0.19999999999999998.
  const double wje = roundedAmount(ze - yje);
  return {.values = {{u"dh"_s, row->value(0)},
                     {u"rq"_s, row->value(1)},
                     {u"ze"_s, ze},
                     {u"yje"_s, yje},
                     {u"wje"_s, wje},
                     {u"bckje"_s, wje},
                     {u"hsje"_s, 0.0},
                     {u"bz"_s, QVariant(QMetaType::fromType<QString>())}}};
}

LineShape allocationLines(const MoneySide& side, const QString& now) {
  // The entry grid puts the remark, which is typed, beside the amount typed;
  // the lists show what is left before it.
  const QList<grid::GridColumn> entry = {
      {u"dh"_s, side.documents, 100},
      grid::dateTimeColumn(u"rq"_s, side.movement + u"日期"_s, 70),
      grid::amountColumn(u"ze"_s, side.movement + u"金额"_s, 80),
      grid::amountColumn(u"yje"_s, side.done + u"金额"_s, 80),
      grid::amountColumn(u"wje"_s, side.undone + u"金额"_s, 80),
      grid::amountColumn(u"bckje"_s, now, 90),
      {u"bz"_s, u"备注"_s, 150},
      grid::amountColumn(u"hsje"_s, u"还剩金额"_s, 80),
  };
  QList<grid::GridColumn> list = entry;
  // The positions are those of the entry order: bz is at 6 and hsje at 7. The move swaps just
  // these two, so dh stays at 0 and bckje at 5 for the widths set below.
  list.move(6, 7);      // bz last
  list[0].width = 88;   // dh
  list[5].width = 80;   // bckje
  const QStringList amounts = {u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s};
  // Each entry of differences names the result first, then what it is taken from and what is taken
  // off: with ze 100, yje 30 and bckje 50, wje is 70 and hsje 20. djbh is stored with the line but
  // has no column in either grid.
  return {
      .goods = false,
      .keyField = u"dh"_s,
      .pickMode = PickMode::Browse,
      .quantityField = {},
      .amountField = u"bckje"_s,
      .typedFields = {u"dh"_s, u"bckje"_s, u"bz"_s},
      .hiddenFields = {u"djbh"_s},
      .storedFields = {u"djbh"_s, u"dh"_s, u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"bz"_s},
      .listColumns = list,
      .entryColumns = entry,
      .quantityFields = {},
      .priceFields = {},
      .amountFields = amounts,
      .unitChosen = false,
      .goodsOnce = true,
      .requiredFields = {u"rq"_s},
      .settles = findKind(side.voucher),
      .referenceNoun = side.documents,
      .differences = {{u"wje"_s, u"ze"_s, u"yje"_s}, {u"hsje"_s, u"wje"_s, u"bckje"_s}},
  };
}

}  // namespace sd::document
