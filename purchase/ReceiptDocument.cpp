/*
 * Builds the receipt's document descriptor and hands out one shared instance. As with the order,
 * the kind comes first and the header, voucher and texts follow from it. Unlike the order, a
 * receipt moves stock: it has a warehouse in its header and settings, and its posting texts depend
 * on the sign of the kind.
 */
#include "purchase/ReceiptDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/kinds/MoneySides.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::SettingKind;

document::DocumentDescriptor buildReceipts() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"cgjh");
  d.name = QStringLiteral("采购进货");
  d.action = QStringLiteral("cggl_cgjhgl");
  d.helpFolder = QStringLiteral("采购管理\\采购进货");
  d.pickers = goods::documentPickers();
  // Needs a kind that has a money side; the result is dereferenced unchecked.
  const document::MoneySide& side = *document::moneySideOf(*d.kind);
  document::describePartnerHeader(d, {.date = u"进货日期"_s,
                                      .warehouse = u"入库仓库"_s,
                                      .partner = side.partner,
                                      .dueDate = document::moneyWord(*d.kind) + u"期限"_s,
                                      .discount = true,
                                      .money = document::moneyBlock(*d.kind)});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  // The warehouse is an additional setting, stored under ckmc and labelled like the header's box.
  d.settings = document::partnerKindSettings(side.partner, {{SettingKind::Warehouse, u"ckmc"_s, u"入库仓库"_s}},
                                             document::moneyWord(*d.kind), document::QuantityDefault::AfterPartner);
  // Settles the due side of the kind, where the order's voucher records an advance.
  d.voucher = document::settlingVoucher(*d.kind, side.due, document::VoucherRemoval::ByRule);
  // Replaces the whole set of texts, so the negative-quantity wording and the paid texts have to
  // be set after it.
  d.texts = document::stockPostingTexts(d.kind->sign);
  d.texts.negativeQuantityMeaning = u"代表商品出库的意思"_s;
  // refusesNegativeLines is not set in this function, so its default decides what is passed here.
  document::addPaidTexts(d.texts, *d.kind, !d.refusesNegativeLines);
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = receiptOtherPicks;
  return d;
}

}  // namespace

// Built at the first call; reports and statistics keep referring to this one object.
const document::DocumentDescriptor& purchaseReceipts() {
  static const document::DocumentDescriptor d = buildReceipts();
  return d;
}

}  // namespace sd::purchase
