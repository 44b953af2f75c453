#pragma once

#include <QString>

#include "core/document/kindreports/DocumentReport.h"
#include "core/document/kindreports/KindFilterBox.h"

namespace sd::document {

// One side of the money reports: the trade documents a voucher kind settles
// by its lines (the receipt voucher: shipments, returns and exchanges), each
// counted with the money sign of its kind in the catalogue (a return's
// amounts negative), and the orders the voucher kind settles in advance.
// Base-currency amounts are the signed amounts at the rate of the
// document's currency (1 without one).
struct MoneySide {
  // The side's first document kind (shipments): the captions of header
  // columns, the pickers and the discount setting.
  const DocumentDescriptor* documents;
  // The voucher kind: the kinds read, and the titles of the amounts (its
  // lines' 出货金额, 已收金额, 未收金额).
  const DocumentDescriptor* vouchers;
  // The orders whose deposit the voucher kind receives.
  const DocumentDescriptor* orders;
  // The box of the kinds read ("销售单据") and its picker.
  KindFilterBox kindBox;
  QString done;    // 已收: 已收订金
  QString undone;  // 未收
};

// A money report's names: the window Tsp_<code>_frm and its caption, and
// its rights group ("07a5": 07a5f1z find, f2 print, f3 design and restore,
// f4 export, then for goods rows f5 export with pictures and f6 grid
// columns, else f5 grid columns). Help lies in 财务管理.
struct MoneyReportNames {
  QString code;
  QString caption;
  QString rightsGroup;
};

// The partners' statement ("客户对帐明细表"): every audited, not void document
// of the side, partner by partner, each as a document row (number, date,
// signed total, settled and open amounts, also in the base currency, and
// the header's details; blue) followed by one row per goods line (signed
// quantity and amount; one empty row for a document without lines). One
// statement orders the rows: partner, date, document, its lines. The
// titles do not sort; the footers sum each amount once (document amounts
// stand on document rows only). Every row carries the partner in tempbh.
DocumentReportDescriptor partnerStatement(const MoneySide& side, const MoneyReportNames& names);

// The side's documents one row each, with their signed totals, settled and
// open amounts (also in the base currency), ordered by partner, date and
// document: audited and not void, and with an empty `settledChoice` not
// settled (sfcw "N": the receivable list). With `settledChoice` ("收款状态"
// and its words "已收款", "未收款") settled ones are listed too, in blue, and
// the filter chooses all, settled or not. "查看&V" opens the row's document.
DocumentReportDescriptor settlementList(const MoneySide& side, const MoneyReportNames& names,
                                        const QString& settledChoice = {}, const QStringList& choices = {});

// The audited, not void orders of the side that ask a deposit, one row
// each: the total, the deposit asked (sxdj), received (cwyje) and still
// open (hsje), and those in the base currency; rows with nothing open are
// blue. "查看&V" opens the order.
DocumentReportDescriptor depositAnalysis(const MoneySide& side, const MoneyReportNames& names);

}  // namespace sd::document
