/*
 * Defines the goods-line layouts as constant tables and derives a line's amount, replace mode and
 * recalculation fields from the table it is asked on. Each table is a function-local static, built
 * on the first call and handed out by const reference, so callers share one instance. Members a
 * table leaves out keep the header's defaults, and those it sets must follow the header's member
 * order. Where a table needs adjusting after it is filled, a lambda does so before the result
 * becomes const.
 */
#include "core/document/windows/LineShape.h"

#include "core/document/RoundedValues.h"
#include "core/document/windows/DocumentColumns.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

// Quantity and price are rounded before they are multiplied, while zk goes in unrounded. Without a
// discount the factor is 1 whatever zk holds: 2, 0.9 and 10 give 18 on a discount shape and 20 on
// the others. The parameter is not called discount, as in the header, because that name would hide
// the member tested here.
double LineShape::amount(double quantity, double zk, double price) const {
  return roundedAmount(roundedQuantity(quantity) * (discount ? zk : 1.0) * roundedPrice(price));
}

PickMode LineShape::replaceMode() const {
  switch (pickMode) {
    case PickMode::Stock: return PickMode::StockReplace;
    case PickMode::Stocktake: return PickMode::StocktakeReplace;
    case PickMode::Structure: return PickMode::StructureReplace;
    // A pickMode that is already a replace mode lands here too, so a shape must hold the append
    // mode. A new append mode needs its own case above.
    default: return PickMode::PricedReplace;
  }
}

QStringList LineShape::valueFields() const {
  // Priced lines give sl, dj, zk; stocktake lines give pdsl, dj.
  return QStringList{quantityField, u"dj"_s} + (discount ? QStringList{u"zk"_s} : QStringList{});
}

const LineShape& pricedLines() {
  // Each stored field is either an entry column or a hidden field: 12 columns and 3 hidden fields
  // make the 15 stored. A field added to one list needs its place in the others.
  static const LineShape shape{
      .pickMode = PickMode::Priced,
      .discount = true,
      .typedFields = {u"spbh"_s, u"sptxm"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"zk"_s, u"je"_s, u"bz"_s},
      .hiddenFields = {u"djbh"_s, u"spflbh"_s, u"ydid"_s},
      .storedFields = {u"djbh"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s,
                       u"sl"_s, u"dj"_s, u"zk"_s, u"je"_s, u"bz"_s, u"yddh"_s, u"ydid"_s},
      .listColumns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                  {u"spdwmc"_s, 40}, {u"sl"_s, 70}, {u"dj"_s, 70}, {u"zk"_s, 60}, {u"je"_s, 70},
                                  {u"sptxm"_s, 90}, {u"yddh"_s, 88}, {u"bz"_s, 150}}),
      .entryColumns = lineColumns({{u"spbh"_s, 80}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                   {u"sl"_s, 70}, {u"dj"_s, 70}, {u"zk"_s, 60}, {u"je"_s, 70}, {u"spdwmc"_s, 50},
                                   {u"bz"_s, 150}, {u"sptxm"_s, 90}, {u"yddh"_s, 88}}),
  };
  return shape;
}

const LineShape& unlinkedPricedLines() {
  static const LineShape shape = [] {
    const QStringList link = {u"yddh"_s, u"ydid"_s};
    // Takes the list by value, so the filter works on a copy.
    const auto unlinked = [&link](QList<grid::GridColumn> columns) {
      columns.removeIf([&link](const grid::GridColumn& c) { return link.contains(c.field); });
      return columns;
    };
    // A copy, since the priced shape is shared and must keep its link fields.
    LineShape s = pricedLines();
    // yddh is a column and ydid a hidden field, yet both names go through each list, because
    // removing an absent one does nothing. 13 stored fields remain.
    for (const QString& field : link) {
      s.hiddenFields.removeAll(field);
      s.storedFields.removeAll(field);
    }
    s.listColumns = unlinked(s.listColumns);
    s.entryColumns = unlinked(s.entryColumns);
    return s;
  }();
  return shape;
}

const LineShape& stockLines() {
  // discount keeps its default of false, so amount() ignores zk and valueFields() leaves it out.
  static const LineShape shape{
      .pickMode = PickMode::Stock,
      .typedFields = {u"spbh"_s, u"sptxm"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"je"_s, u"bz"_s},
      .hiddenFields = {u"djbh"_s, u"spflbh"_s},
      .storedFields = {u"djbh"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s,
                       u"sl"_s, u"dj"_s, u"je"_s, u"bz"_s},
      .listColumns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                  {u"spdwmc"_s, 40}, {u"sl"_s, 70}, {u"dj"_s, 70}, {u"je"_s, 70}, {u"sptxm"_s, 90},
                                  {u"bz"_s, 150}}),
      .entryColumns = lineColumns({{u"spbh"_s, 80}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                   {u"sl"_s, 70}, {u"dj"_s, 70}, {u"je"_s, 70}, {u"spdwmc"_s, 60}, {u"bz"_s, 90},
                                   {u"sptxm"_s, 120}}),
  };
  return shape;
}

const LineShape& stocktakeLines() {
  static const LineShape shape = [] {
    // amount() gives pdje, so valued lists only the other products. With 10 on the books, 8
    // counted and a price of 5, kcje is 50, pdje 40, sysl −2 and syje −10.
    LineShape s{
      .pickMode = PickMode::Stocktake,
      .quantityField = u"pdsl"_s,
      .amountField = u"pdje"_s,
      .bookQuantityField = u"kcsl"_s,
      .bookAmountField = u"kcje"_s,
      .differenceQuantityField = u"sysl"_s,
      .differenceAmountField = u"syje"_s,
      .valued = {{u"kcsl"_s, u"dj"_s, u"kcje"_s},
                 {u"rksl"_s, u"dj"_s, u"rkje"_s},
                 {u"cksl"_s, u"dj"_s, u"ckje"_s},
                 {u"qcsl"_s, u"qcdj"_s, u"qcje"_s}},
      .typedFields = {u"spbh"_s, u"pdsl"_s, u"dj"_s, u"bz"_s},
      .hiddenFields = {u"djbh"_s, u"spflbh"_s, u"kcdj"_s},
      .storedFields = {u"djbh"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s,
                       u"spflmc"_s, u"dj"_s, u"bz"_s, u"kcsl"_s, u"pdsl"_s, u"sysl"_s, u"kcje"_s, u"pdje"_s,
                       u"syje"_s, u"qcsl"_s, u"rksl"_s, u"cksl"_s, u"qcje"_s, u"rkje"_s, u"ckje"_s, u"qcdj"_s,
                       u"kcdj"_s},
      .listColumns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                  {u"spdwmc"_s, 60}, {u"kcsl"_s, 70}, {u"pdsl"_s, 70}, {u"sysl"_s, 70},
                                  {u"dj"_s, 70}, {u"kcje"_s, 70}, {u"pdje"_s, 70}, {u"syje"_s, 70},
                                  {u"qcdj"_s, 70}, {u"qcsl"_s, 70}, {u"rksl"_s, 70}, {u"cksl"_s, 70},
                                  {u"qcje"_s, 70}, {u"rkje"_s, 70}, {u"ckje"_s, 70}, {u"sptxm"_s, 90},
                                  {u"bz"_s, 150}}),
      .entryColumns = lineColumns({{u"spbh"_s, 80}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                   {u"spdwmc"_s, 60}, {u"kcsl"_s, 70}, {u"pdsl"_s, 70}, {u"dj"_s, 70},
                                   {u"bz"_s, 90}, {u"sptxm"_s, 120}, {u"sysl"_s, 70}, {u"kcje"_s, 70},
                                   {u"pdje"_s, 70}, {u"syje"_s, 70}, {u"qcdj"_s, 70}, {u"qcsl"_s, 70},
                                   {u"rksl"_s, 70}, {u"cksl"_s, 70}, {u"qcje"_s, 70}, {u"rkje"_s, 70},
                                   {u"ckje"_s, 70}}),
      .quantityFields = {u"kcsl"_s, u"pdsl"_s, u"sysl"_s, u"qcsl"_s, u"rksl"_s, u"cksl"_s},
      .priceFields = {u"dj"_s, u"qcdj"_s, u"kcdj"_s},
      .amountFields = {u"kcje"_s, u"pdje"_s, u"syje"_s, u"qcje"_s, u"rkje"_s, u"ckje"_s},
      .unitChosen = false,
      .goodsOnce = true,
    };
    // The lines count in the goods' stock unit.
    for (QList<grid::GridColumn>* columns : {&s.listColumns, &s.entryColumns}) {
      // Taken by reference, so the new title lands in the shape itself.
      for (grid::GridColumn& c : *columns) {
        if (c.field == u"spdwmc"_s) c.title = u"库存单位"_s;
      }
    }
    return s;
  }();
  return shape;
}

const LineShape& structureLines() {
  // The price and amount lists are emptied explicitly, since the defaults would name dj and je,
  // which these lines lack. spmc, spgg, spflmc and sptxm are shown but not stored, unlike in the
  // other shapes.
  static const LineShape shape{
      .pickMode = PickMode::Structure,
      .typedFields = {u"spbh"_s, u"sl"_s, u"spdwmc"_s, u"bz"_s},
      .hiddenFields = {u"id"_s},
      .storedFields = {u"gzbh"_s, u"spbh"_s, u"spdwmc"_s, u"sl"_s, u"bz"_s},
      .listColumns = lineColumns({{u"spbh"_s, 80}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                  {u"sl"_s, 70}, {u"spdwmc"_s, 50}, {u"sptxm"_s, 100}, {u"spty"_s, 40},
                                  {u"bz"_s, 150}}),
      .entryColumns = lineColumns({{u"spbh"_s, 80}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                                   {u"sl"_s, 70}, {u"spdwmc"_s, 50}, {u"bz"_s, 150}, {u"sptxm"_s, 100}}),
      .priceFields = {},
      .amountFields = {},
      .unitOfGoods = false,
  };
  return shape;
}

}  // namespace sd::document
