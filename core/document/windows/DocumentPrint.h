#pragma once

#include "core/data/RecordSet.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ReportActions.h"

namespace sd::db {
class Connection;
}

namespace sd::document {

// What a document kind prints when no layout was designed for it: the
// company name, the kind's name as title, the document's header boxes (the
// entry form's, without codes the names stand for), the lines' columns
// (without discounts while they are switched off) with the totals, the amount
// in words ("YMemo88") and the operator.
// Without `pricesShown` the lines print without unit prices and amounts and
// there is no amount in words.
// A kind with several line sets prints the lines of all of them, each led
// by its set's caption ("明细", field mxlb; printedLines()).
report::ReportDescriptor documentReportDescriptor(const DocumentDescriptor& descriptor, bool discountsShown,
                                                  bool pricesShown = true);
report::ReportLayout defaultDocumentLayout(const DocumentDescriptor& descriptor, bool discountsShown,
                                           bool pricesShown = true);

// The print of one document: its lines, under the list's form name and
// caption, with the values of header row `row` of `headers` named "head_"
// + column ("head_wldwmc") and the lines' total amount in Chinese capitals in
// "YMemo88"; a kind that prints the company's contact adds its telephone
// ("YMemo38") and fax ("YMemo62"). Without `pricesShown` the price and
// amount objects of a designed layout ("YMemo30", "YMemo31", "YMemo41",
// "YMemo88") print empty. A document in `foreignCurrency` (its currency
// where that is not the base currency: foreignCurrencyOf) names it beside
// its total ("合计 美元") and in its words ("美元壹拾元"); with none it prints
// as a document in the base currency.
report::ReportJob documentReportJob(const DocumentDescriptor& descriptor, const data::RecordSet& headers, int row,
                                    const data::RecordSet& lines, bool discountsShown, bool pricesShown = true,
                                    const QString& foreignCurrency = {});

// The currency of header row `row` of `headers` where the kind names one
// and it is not the base currency (the one marked 本位币; while none is
// marked, one at rate 1), else empty. Throws db::DbError.
QString foreignCurrencyOf(const db::Connection& conn, const DocumentDescriptor& descriptor,
                          const data::RecordSet& headers, int row);

// Whether the list of `headers` stands on a document to print; without one
// the operator is told there is nothing to print.
bool hasDocumentToPrint(const data::RecordSet& headers);
inline const QString kNothingToPrint = QStringLiteral("没有数据!");

// The objects of a designed layout that speak of a document's lines, left
// out of the print of a document without lines.
inline const QStringList kLinesObjects = {
    QStringLiteral("YMemo500"), QStringLiteral("YMemo501"), QStringLiteral("YMemo502"),
    QStringLiteral("YMemo503"), QStringLiteral("YMemo504"), QStringLiteral("YMemo505"),
    QStringLiteral("YMemo506"), QStringLiteral("YMemo507"), QStringLiteral("YMemo508")};

// The lines a document of a kind with several line sets prints, into
// `into`: the rows of each set (`sets`, one per line set, in order), each
// row led by its set's caption in mxlb, with the fields of every set. The
// amount in words of its print is the total of the sets that make the
// document total.
void printedLines(data::RecordSet& into, const DocumentDescriptor& descriptor,
                  const QList<const data::RecordSet*>& sets);
inline const QString kLineSetField = QStringLiteral("mxlb");

// Whether the print of a document of partner `wldwbh` shows prices: always,
// unless the kind hides them for a partner whose dr is "N". Throws
// db::DbError.
bool pricesPrintedFor(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& wldwbh);

}  // namespace sd::document
