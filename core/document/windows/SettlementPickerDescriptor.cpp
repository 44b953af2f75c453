/*
 * Builds the description of a settlement picker from the kind catalogue and maps a document number
 * back to the kind that settles it. The kinds and the tabs are filled in one loop, so they stay in
 * step: kind i belongs to tab i + 1, behind the tab of all kinds.
 */
#include "core/document/windows/SettlementPickerDescriptor.h"

#include "core/document/windows/DocumentRegistry.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

const DocumentDescriptor* SettlementPickerDescriptor::kindOf(const QString& djbh) const {
  const DocumentKind* kind = kindOfNumber(djbh);
  for (const DocumentDescriptor* d : kinds) {
    if (d->kind == kind) return d;
  }
  return nullptr;
}

SettlementPickerDescriptor settlementPickerOf(const MoneySide& side, const QString& className,
                                              const QString& optionSection) {
  // The filter class is the class name with its last four characters replaced:
  // Tsp_xschglselect04_frm gives Tsp_xschglselect04find_frm.
  SettlementPickerDescriptor p{.voucher = findKind(side.voucher),
                               .className = className,
                               .filterClass = className.chopped(4) + u"find_frm"_s,
                               .caption = side.documents,
                               .optionSection = optionSection,
                               .money = side.money};
  p.tabs << SettlementTab{u"全部单据"_s, nullptr};
  for (const DocumentKind& kind : documentKinds()) {
    if (kind.settledBy != side.voucher || kind.settledInAdvance) continue;
    const DocumentDescriptor* d = findDescriptor(kind.code);
    if (!d) continue;
    p.kinds << d;
    p.tabs << SettlementTab{kind.caption.toString(), d};
  }
  return p;
}

}  // namespace sd::document
