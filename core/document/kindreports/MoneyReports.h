#pragma once

#include <QString>

#include "core/document/kindreports/DocumentReport.h"

namespace sd::document {

// The money reports of one side (MoneySides.h): the trade documents its
// voucher kind settles by lines (the receipt voucher: shipments, returns
// and exchanges), each counted with the money sign of its kind in the
// catalogue (a return's amounts negative), or the orders it settles in
// advance. A report is given the side's first document kind (shipments) or
// its orders: the captions of header columns, the pickers and the discount
// setting; it is captioned, titled and filtered in the side's words.
// Base-currency amounts are the signed amounts at the rate of the
// document's currency (1 without one).

// A money report's names: the window Tsp_<code>_frm and its rights group
// ("07a5": 07a5f1z find, f2 print, f3 design and restore, f4 export, then
// for goods rows f5 export with pictures and f6 grid columns, else f5 grid
// columns). Help lies in 财务管理.
struct MoneyReportNames {
  QString code;
  QString rightsGroup;
};

// The partners' statement ("客户对帐明细表"): every audited, not void document
// of the side of `documents`, partner by partner, each as a document row (number, date,
// signed total, settled and open amounts, also in the base currency, and
// the header's details; blue) followed by one row per goods line (signed
// quantity and amount; one empty row for a document without lines). One
// statement orders the rows: partner, date, document, its lines. The
// titles do not sort; the footers sum each amount once (document amounts
// stand on document rows only). Every row carries the partner in tempbh.
DocumentReportDescriptor partnerStatement(const DocumentDescriptor& documents, const MoneyReportNames& names);

// The side's documents one row each, with their signed totals, settled and
// open amounts (also in the base currency), ordered by partner, date and
// document: audited and not void, and without `settledToo` not settled
// (sfcw "N": the receivable list, "销售单据应收款列表"). With `settledToo`
// settled ones are listed too, in blue, and the filter chooses all, settled
// or not ("收款状态": "已收款", "未收款"; "销售单据收款分析表"). "查看&V" opens
// the row's document.
DocumentReportDescriptor settlementList(const DocumentDescriptor& documents, const MoneyReportNames& names,
                                        bool settledToo = false);

// The audited, not void orders of the side that ask a deposit, one row
// each: the total, the deposit asked (sxdj), received (cwyje) and still
// open (hsje), and those in the base currency; rows with nothing open are
// blue ("销售订单订金收款分析表"). "查看&V" opens the order.
DocumentReportDescriptor depositAnalysis(const DocumentDescriptor& orders, const MoneyReportNames& names);

}  // namespace sd::document
