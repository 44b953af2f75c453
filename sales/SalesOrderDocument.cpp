/*
 * Describes the sales order as one constant descriptor, built on first use. Partner caption, money
 * block and voucher follow from the kind's catalogue row and its money side, while the report
 * filter order is copied from the sales shipment.
 */
#include "sales/SalesOrderDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/kinds/MoneySides.h"
#include "goods/LinePickerFilters.h"
#include "sales/SalesPicks.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

document::DocumentDescriptor buildSalesOrders() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"xsdd");
  d.name = u"销售订单"_s;
  d.action = u"xsgl_xsddgl"_s;
  d.helpFolder = u"销售管理\\销售订单"_s;
  d.pickers = goods::documentPickers();
  // The kind must have a money side, as the result is dereferenced without a check.
  const document::MoneySide& side = *document::moneySideOf(*d.kind);
  document::describePartnerHeader(d, {.date = u"订单日期"_s,
                                      .partner = side.partner,
                                      .partnerNumberBox = u"Edit67"_s,
                                      .partnerNumberWithTerms = true,
                                      .dueDate = u"出货期限"_s,
                                      .discount = true,
                                      .salespersons = true,
                                      .deposit = u"所需订金"_s,
                                      .money = document::moneyBlock(*d.kind),
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  // The list's filter sets each caption above its box, shows its dates long
  // and opens its lists on what is typed.
  d.filter.captionsAbove = true;
  d.filter.longDates = true;
  d.filter.listsOpenWhileTyping = true;
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.refusesNegativeLines = true;
  d.paidNeverNegative = true;
  // The report filters are the shipment's without the boxes the kind lacks.
  d.reportFilterOrder = salesShipments().reportFilterOrder;
  // No warehouse setting is passed, since the header above has no warehouse box either.
  d.settings = document::partnerKindSettings(side.partner, {}, side.money);
  d.priceSources = document::priceSourcesWithoutStockCost();
  d.defaultPriceSource = u"6"_s;
  // Uses the advance entry of the money side, where the returns settle against its due entry:
  // money paid on an order comes before the goods.
  d.voucher = document::advanceVoucher(*d.kind, side.advance);
  d.texts = document::postingTextsWithoutStock();
  // With refusesNegativeLines set to true above, the last argument is false. The texts must be
  // assigned before this call adds to them.
  document::addPaidTexts(d.texts, *d.kind, !d.refusesNegativeLines);
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = salesOrderOtherPicks;
  return d;
}

}  // namespace

// The first call also runs salesShipments(), so building the shipment must never call back here:
// re-entering a static's initialisation is undefined.
const document::DocumentDescriptor& salesOrders() {
  static const document::DocumentDescriptor d = buildSalesOrders();
  return d;
}

}  // namespace sd::sales
