/*
 * Turns a PartnerStockValues into a complete document descriptor. The catalogue row found by the
 * code gives the name and the direction, and the direction picks the warehouse caption and default
 * price source. Whether a category is present then decides the partner's number, the settings
 * defaults and the refusal of negative lines. The remaining values are copied over as given.
 */
#include "stock/PartnerStockBuilder.h"

#include "core/document/windows/DocumentEntryForm.h"
#include "goods/DocumentLinePicks.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/StockPickers.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

// "其它信息&B": the partner's goods as supplier and as customer, then the
// stock.
template <bool CustomerFirst>
void partnerStockPicks(document::DocumentTarget& form) {
  document::OtherPick supplier = goods::linePick(u"供应商--商品关联"_s, &goods::supplierGoodsPicker, form, true);
  document::OtherPick customer = goods::linePick(u"客户--商品关联"_s, &goods::customerGoodsPicker, form, true);
  // The order is a template argument because the form passes nothing but itself to the pick
  // function, leaving no place for a run-time flag.
  if (CustomerFirst) std::swap(supplier, customer);
  form.lineTarget().setOtherPicks(
      {supplier, customer, goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false)});
}

}  // namespace

document::DocumentDescriptor buildPartnerStock(const PartnerStockValues& v) {
  document::DocumentDescriptor d;
  // The row is dereferenced on the next line, so v.code must name a kind in the catalogue.
  d.kind = document::findKind(v.code);
  // A borrowing (jrd) comes in and gets "入库仓库" and price source 2; a lending (jcd) goes out and
  // gets "出库仓库" and 6.
  const bool in = d.kind->sign > 0;
  d.name = d.kind->caption.toString();
  d.action = u"kcgl_"_s + d.code() + u"gl"_s;
  d.helpFolder = u"库存管理\\"_s + d.name;
  d.pickers = goods::documentPickers();
  const bool categorised = v.category.has_value();
  // A category takes precedence over settingsWarehouseAfterPartner, which counts just for kinds
  // without one: jrd sets it and gets WarehouseAndQuantityAfterPartner, jcd does not and gets
  // QuantityAfterPartner.
  document::describePartnerStock(d, {.date = v.date,
                                     .warehouse = in ? u"入库仓库"_s : u"出库仓库"_s,
                                     .listed = v.category,
                                     .partnerNumber = categorised,
                                     .defaults = categorised ? document::PartnerStockDefaults::WarehouseAfterPartner
                                                 : v.settingsWarehouseAfterPartner
                                                     ? document::PartnerStockDefaults::WarehouseAndQuantityAfterPartner
                                                     : document::PartnerStockDefaults::QuantityAfterPartner,
                                     .rowsByBlock = v.headerOnFourRows});
  // The report filters: settlement after the number, the partner before the
  // handler, the warehouse, the partner's number, the category and the
  // currency on the fourth row, the stamps with the dates below them.
  d.reportFilterOrder = {u"jzfs"_s, u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s, u"ckmc"_s,
                         u"wldwdh"_s, u"rklb"_s, u"cklb"_s, u"bbmc"_s, u"|"_s, u"sfsh"_s, u"sfzf"_s};
  // first() needs a line set to exist, so this must stay after describePartnerStock.
  d.lines.first().addedLineCode = v.addedLineCode;
  d.settingsHelpOnLeft = v.settingsHelpOnLeft;
  d.refusesNegativeLines = !categorised;
  d.defaultPriceSource = in ? u"2"_s : u"6"_s;
  d.texts.documentNoun = v.documentNoun;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = v.customerGoodsFirst ? partnerStockPicks<true> : partnerStockPicks<false>;
  return d;
}

}  // namespace sd::stock
