#pragma once

#include <QList>
#include <QString>

#include "core/document/windows/DocumentDescriptor.h"
#include "core/kinds/MoneySides.h"

namespace sd::document {

// One tab of a picker of unsettled documents: the documents of one kind, as
// stored, or (no kind) those of every kind the voucher settles, with the
// amounts of the kinds whose money flows back negated.
struct SettlementTab {
  QString caption;                               // 销售退货, 全部单据
  const DocumentDescriptor* kind = nullptr;      // null: every kind
};

// A picker of the documents a voucher kind settles by allocation lines
// (shipments, returns and exchanges for a receipt voucher): the kinds come
// from the catalogue (settledBy, not settled in advance), each with the
// descriptor its area registered. Every name goes into SQL text or window
// identities; all of them are the program's own constants.
struct SettlementPickerDescriptor {
  const DocumentKind* voucher = nullptr;
  // The kinds settled, in the order of the catalogue; the first one's list
  // gives the grid layouts, the discount rule and the filter of every tab.
  QList<const DocumentDescriptor*> kinds;
  QList<SettlementTab> tabs;       // "全部单据" first, then one per kind
  QString className;               // Tsp_xschglselect04_frm
  QString filterClass;             // Tsp_xschglselect04find_frm
  QString caption;                 // 销售单据: the window's and the documents' name in messages
  QString optionSection;           // xschgl_fk: "连续选择" bs, "省略已完成" slywc
  QString money;                   // 收款: the filter's choice "收款状态" 全部/已收款/未收款

  const DocumentDescriptor& first() const { return *kinds.first(); }
  QString headerTable() const { return first().headerTable(); }
  // The descriptor of the kind of document number `djbh`; null for a number
  // of no kind this picker lists.
  const DocumentDescriptor* kindOf(const QString& djbh) const;
};

// The picker of the documents the voucher kind of `side` settles, captioned
// by its documents (销售单据) and its money (收款), named `className` with
// the filter class "...find_frm", its options in section `optionSection`.
// Null kinds (a kind whose area registered no descriptor) are left out.
SettlementPickerDescriptor settlementPickerOf(const MoneySide& side, const QString& className,
                                              const QString& optionSection);

}  // namespace sd::document
