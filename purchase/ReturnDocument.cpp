/*
 * Describes the purchase return and the purchase exchange through one shared builder. The
 * accessors supply the code, the name, the date caption and the extra picks; captions of partner
 * and money, voucher and texts come from the kind found by that code. Each descriptor is built
 * once, on first use.
 */
#include "purchase/ReturnDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/kinds/MoneySides.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::SettingKind;

// Goods leaving for the supplier: lines never negative, the refund from 0
// to the total, written as a payment voucher with negated amounts that its
// stored state removes again.
document::DocumentDescriptor buildReturnsOfKind(QStringView code, const QString& name, const QString& date,
                                                void (*otherPicks)(document::DocumentTarget&)) {
  document::DocumentDescriptor d;
  // Comes first because the steps below dereference the kind.
  d.kind = document::findKind(code);
  d.name = name;
  d.action = u"cggl_"_s + d.code() + u"gl"_s;
  // The name 采购退货 gives the folder 采购管理\采购退货, with a single backslash.
  d.helpFolder = u"采购管理\\"_s + name;
  d.pickers = goods::documentPickers();
  // Dereferenced without a check, so the code passed in must belong to a kind that has a money
  // side.
  const document::MoneySide& side = *document::moneySideOf(*d.kind);
  document::describePartnerHeader(d, {.date = date,
                                      .warehouse = u"出库仓库"_s,
                                      .partner = side.partner,
                                      .dueDate = document::moneyWord(*d.kind) + u"期限"_s,
                                      .discount = true,
                                      .money = document::moneyBlock(*d.kind),
                                      .partnerFiltersTabbedFirst = true});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.refusesNegativeLines = true;
  d.paidNeverNegative = true;
  d.settings = document::partnerKindSettings(side.partner, {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s}},
                                             document::moneyWord(*d.kind), document::QuantityDefault::AfterPartner);
  d.voucher = document::settlingVoucher(*d.kind, side.due);
  d.texts = document::stockPostingTexts(d.kind->sign);
  // Must follow the assignment of the texts, which would overwrite what is added here. The last
  // argument is false because refusesNegativeLines was set to true above.
  document::addPaidTexts(d.texts, *d.kind, !d.refusesNegativeLines);
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = otherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& purchaseReturns() {
  static const document::DocumentDescriptor d =
      buildReturnsOfKind(u"cgth", u"采购退货"_s, u"退货日期"_s, returnOtherPicks);
  return d;
}

const document::DocumentDescriptor& purchaseExchanges() {
  static const document::DocumentDescriptor d =
      buildReturnsOfKind(u"cghh", u"采购换货"_s, u"换货日期"_s, exchangeOtherPicks);
  return d;
}

}  // namespace sd::purchase
