/*
 * Supplies the wording for money coming in and money going out. Each side is a constant built on
 * first use from literals plus words copied out of the document catalogue, and it then lasts for
 * the rest of the program. A document kind is mapped to its side through a voucher code, and the
 * sign of its money then picks between the side's two opposite words.
 */
#include "core/kinds/MoneySides.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// The side's own words with those the catalogue holds for its voucher kind.
MoneySide withCatalogueWords(MoneySide side) {
  // Both lookups are dereferenced unchecked, so a side's voucher code must have a document kind
  // and an offset kind.
  const OffsetKind& offset = *offsetOfVoucher(side.voucher);
  side.name = findKind(side.voucher)->caption.toString();
  side.documents = offset.documents.toString();
  side.advance = offset.advanceType.toString();
  for (const DocumentKind& kind : documentKinds()) {
    // With several kinds settled in advance by the voucher the last one wins; with none, orders
    // stays empty.
    if (kind.settledBy == side.voucher && kind.settledInAdvance) side.orders = kind.caption.toString();
  }
  return side;
}

}  // namespace

const MoneySide& receiptSide() {
  static const MoneySide side = withCatalogueWords({.voucher = u"skd"_s,
                                                    .money = u"收款"_s,
                                                    .back = u"付款"_s,
                                                    .method = u"支收方式"_s,
                                                    .partner = u"客户"_s,
                                                    .movement = u"出货"_s,
                                                    .done = u"已收"_s,
                                                    .undone = u"未收"_s,
                                                    .due = u"应收款"_s,
                                                    .kindPicker = u"Tsp_find_xsdj_select_frm"_s});
  return side;
}

const MoneySide& paymentSide() {
  static const MoneySide side = withCatalogueWords({.voucher = u"fkd"_s,
                                                    .money = u"付款"_s,
                                                    .back = u"收款"_s,
                                                    .method = u"支付方式"_s,
                                                    .partner = u"供应商"_s,
                                                    .movement = u"进货"_s,
                                                    .done = u"已付"_s,
                                                    .undone = u"未付"_s,
                                                    .due = u"应付款"_s,
                                                    .kindPicker = u"Tsp_find_cgdj_select_frm"_s});
  return side;
}

const MoneySide* moneySideOf(const DocumentKind& kind) {
  QStringView voucher = kind.settledBy.isEmpty() ? kind.code : kind.settledBy;
  // An offset's own code is no voucher code, so it is swapped for its voucher's; this overrides
  // whatever was chosen above.
  for (const OffsetKind& offset : offsetKinds()) {
    if (offset.view.code == kind.code) voucher = offset.voucher;
  }
  for (const MoneySide* side : {&receiptSide(), &paymentSide()}) {
    if (side->voucher == voucher) return side;
  }
  return nullptr;
}

QString moneyWord(const DocumentKind& kind) {
  const MoneySide* side = moneySideOf(kind);
  if (!side) return {};
  // A voucher kind that nothing settles has sign 0 and so gets its side's ordinary word. A kind
  // settled by "skd" with sign -1 gets 付款.
  return moneySign(kind) < 0 ? side->back : side->money;
}

}  // namespace sd::document
