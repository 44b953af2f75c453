/*
 * Builds the order's document descriptor as plain data and hands out one shared instance. The kind
 * is looked up by its code first, because the money side, the header's money block, the voucher
 * and the paid texts are all derived from it. Forms, pickers and reports then read the same
 * descriptor through purchaseOrders().
 */
#include "purchase/OrderDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/kinds/MoneySides.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

document::DocumentDescriptor buildOrders() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"cgdd");
  d.name = u"采购订单"_s;
  d.action = u"cggl_cgddgl"_s;
  d.helpFolder = u"采购管理\\采购订单"_s;
  d.printsCompanyContact = true;
  d.pickers = goods::documentPickers();
  // Both lookups are dereferenced without a check, so the code given to findKind must name a kind
  // that has a money side.
  const document::MoneySide& side = *document::moneySideOf(*d.kind);
  document::describePartnerHeader(d, {.date = u"订单日期"_s,
                                      .partner = side.partner,
                                      .partnerNumber = false,
                                      .dueDate = side.money + u"期限"_s,
                                      .plannedArrival = u"计划到货日期"_s,
                                      .discount = true,
                                      .deposit = u"所需订金"_s,
                                      .money = document::moneyBlock(*d.kind)});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.paidNeverNegative = true;
  // Must be set before addPaidTexts below, which is given its negation.
  d.refusesNegativeLines = true;
  d.settings = document::partnerKindSettings(side.partner, {}, side.money, document::QuantityDefault::AfterPartner);
  d.priceSources = document::priceSourcesWithoutStockCost();
  d.voucher = document::advanceVoucher(*d.kind, side.advance);
  // addPaidTexts works on these texts, so this assignment has to come first; after it, it would
  // discard the additions.
  d.texts = document::postingTextsWithoutStock();
  document::addPaidTexts(d.texts, *d.kind, !d.refusesNegativeLines);
  d.openEntry = document::openDocumentEntryForm;
  // Stored, not called: orderOtherPicks reaches orderCopyPicker(), which asks for purchaseOrders()
  // again and would re-enter the static's initialisation while it is still running.
  d.otherPicks = orderOtherPicks;
  return d;
}

}  // namespace

// Built at the first call and kept until the program ends, so callers may hold the reference or
// its address.
const document::DocumentDescriptor& purchaseOrders() {
  static const document::DocumentDescriptor d = buildOrders();
  return d;
}

}  // namespace sd::purchase
