#pragma once

#include <QString>

#include "core/kinds/DocumentKinds.h"

namespace sd::document {

// The words of one side of the money: the receipt side, whose receipt
// vouchers settle what customers owe, or the payment side, whose payment
// vouchers settle what is owed to suppliers. The vouchers, their offsets,
// the money reports, the documents they settle and the boxes choosing among
// those take every word of their side from here; the words the catalogue
// holds (the voucher's caption, the documents it settles, its advances'
// type, the orders it settles in advance) come from its rows.
struct MoneySide {
  QString voucher;     // skd: the voucher kind
  QString name;        // 收款单: the voucher kind's caption
  QString money;       // 收款: the side's money (收款类型, 收款金额, 本次收款金额)
  QString back;        // 付款: the money flowing back (a sales return's, a negative total's)
  QString method;      // 支收方式: the payment method as the messages of the documents it settles name it
  QString partner;     // 客户
  QString documents;   // 销售单据: what the voucher settles by its lines
  QString orders;      // 销售订单: what it settles in advance
  QString movement;    // 出货: the documents' date and amount on its lines (出货日期, 出货金额)
  QString done;        // 已收: 已收金额, 已收款, 已收订金
  QString undone;      // 未收
  QString due;         // 应收款: the type of a voucher settling documents
  QString advance;     // 预收款: the type of a voucher paid ahead
  QString kindPicker;  // Tsp_find_xsdj_select_frm: the picker of a box choosing among the documents
};

const MoneySide& receiptSide();
const MoneySide& paymentSide();

// The side of a voucher kind, of a kind one settles (settledBy) or of a
// voucher kind's offsets; nullptr for a kind of no side.
const MoneySide* moneySideOf(const DocumentKind& kind);

// The word of the money of a kind a voucher settles, as its payment group,
// due date and settings name it: its side's money, or for money flowing
// back (money sign -1: a sales return's "付款") the other word.
QString moneyWord(const DocumentKind& kind);

}  // namespace sd::document
