#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/document/windows/DocumentDescriptor.h"
#include "core/grid/GridColumn.h"

namespace sd::document {

// The pieces of the statements of trade reports: the header (a) with its
// lines (b), the currency (w), the goods (hh) and the goods unit (d), and
// the values computed from them.

// Which documents a report reads and the sign each one's lines take. One
// kind alone counts unsigned; several kinds of one pair of tables (receipts,
// returns, exchanges) count with the signs of their kinds.
struct ReportCounting {
  QString kinds;  // the condition on a.djbh; empty: the report's own kind
  QString sign;   // "case when <kinds> then -1 else 1 end"; empty: +1
  // A line without an amount has none in the base currency either, and a
  // group of such lines no sum (else it counts as 0).
  bool amountsAsStored = false;
};

// The kinds (by code, "xsth") counted together, each with the money sign
// of its kind in the catalogue: the condition reads their prefixes, the
// sign is -1 for the kinds whose money flows back (a return).
ReportCounting countingOf(const QList<QStringView>& kinds);

// The value with the counting's sign ("(<sign>) * b.sl").
QString signedValue(const ReportCounting& counting, const QString& value);

// A line's amount in the base currency with tax (a currency without a rate
// counts at 1), without tax by the header's tax rate, and its quantity in
// the goods' stock unit (the unit factors as the posting applies them). A
// tax rate of -100 or a unit whose factor divides by 0 leaves the value
// empty instead of failing the statement.
QString amountWithTax(const ReportCounting& counting = {});
QString amountWithoutTax(const ReportCounting& counting = {});
QString stockQuantity(const ReportCounting& counting = {});

// What a report reckons over lines: each sum per line or per group, the
// unit prices over a quantity and the gross profit over the sums.
enum class Measure {
  Quantity,          // sumsl: in the goods' stock unit
  PriceWithTax,      // avgwqsdj: the amount with tax over the quantity, 0 without one
  AmountWithTax,     // sumwqsje: in the base currency, tax included
  PriceWithoutTax,   // avgyqsdj
  AmountWithoutTax,  // sumyqsje: in the base currency, tax taken out
  Cost,              // sumcbje: the quantity in stock units at the line's cost price
  ProfitWithTax,     // xsmlwqs: the amount with tax less the cost, a missing one counting 0
  ProfitWithoutTax,  // xsmlyqs: the amount without tax less the cost
  CostPrice,         // avgcbj: the cost over the quantity, 0 without one; on a line (cbj) the
                     // cost price the audit wrote
};

// The field of a measure and its column (a "sum" footer on every sum).
QString measureField(Measure measure);
grid::GridColumn measureColumn(Measure measure);

// A line's cost: its quantity in stock units at the cost price the audit
// wrote into the kind's cost column (the catalogue's costColumn), signed
// like the quantity, in no currency; empty while the line has no cost
// price. Throws std::invalid_argument for a kind without a cost column.
QString lineCost(const DocumentDescriptor& kind, const ReportCounting& counting = {});

// The value of a measure on one line ("... as sumcbje"): the sums and the
// profits; the prices are those of the whole row (unitPrices).
QString lineMeasure(const DocumentDescriptor& kind, Measure measure, const ReportCounting& counting = {});

// The measures of grouped rows: the sums the inner select adds up per group
// (", sum(...) as sumsl", each needed one once) and the values the outer
// select works out over them (", ... as avgwqsdj"), in the order given.
// `summed` reads the sums from rows summed first (", g.sumsl"). The inner
// sums keep the amounts in the documents' currency, each group's rows
// summed per currency name (kCurrencyKey); `resummed` adds those sums up
// at the rate of the currency (w, kCurrencyJoined), so that the rate is
// looked up for the few sums rather than for every line.
struct GroupedMeasures {
  QString sums;
  QString outer;
  QString summed;
  QString resummed;  // the sums of sums (t): ", sum(t.sumsl) as sumsl"
};
// A document's amount `amount` in the base currency as the document states
// it: at the rate of its currency (w), rounded to the amount decimals, so
// that totals add the figures each document shows, not the unrounded
// products.
QString inBaseCurrency(const QString& amount);
inline const QString kCurrencyKey = QStringLiteral("a.bbmc::text");
inline const QString kCurrencyJoined = QStringLiteral(" left join sp_bbyhlb as w on w.bbmc = t.bbmc::citext");
GroupedMeasures groupedMeasures(const DocumentDescriptor& kind, const QList<Measure>& measures,
                                const ReportCounting& counting = {});

// The value of a measure over the inner rows of a grouping (a), for the
// order: "a.sumsl", or the profit worked out over the sums.
QString groupedMeasureValue(Measure measure);

// The captions of a kind's goods line sets ("出库商品", "入库商品") when it
// has more than one; empty for a kind with one.
QStringList goodsLineSetCaptions(const DocumentDescriptor& kind);
// The kind's goods lines as one source: its line table, or the lines of all
// its goods line sets, each telling its set's caption in spcklx.
QString goodsLinesSource(const DocumentDescriptor& kind);

// The header (a) with the tables above joined, the currency only with
// `currency`. Lines, goods and units are
// matched by the keys of numbers, codes and unit names (data::codeKey),
// which their indexes serve. With `linesPerDocument` the lines of each
// document are read from the line index by its number: a detail read page
// by page in number order reads only the documents of its page.
QString tradeFrom(const DocumentDescriptor& kind, bool linesPerDocument, bool currency = true);

// The header (a) with its lines (b) and the goods unit (d), matched as
// tradeFrom does, without the goods and the currency: what a grouping sums
// before the goods are joined to its groups. A document without lines
// gives one line with every field empty, as a left join gives it, from the
// marks of its header table (<header>_wmx, the account set's
// sp_keep_lineless_marks); the kind keeps its goods in one line table.
QString tradeLinesFrom(const DocumentDescriptor& kind);
// The same tables read from the lines first: each line (b) joined to its
// document (a), for a detail that walks the lines in an order of theirs;
// and the documents (a) with every field of the lines (b) empty, which the
// condition `linelessDocuments` keeps to those without lines. For a kind
// with one goods line set whose header table keeps the marks of its
// documents without lines (<header>_wmx, the account set's
// sp_keep_lineless_marks): the few marked documents are read by their
// numbers instead of the lines being probed once per document.
QString tradeLinesFirstFrom(const DocumentDescriptor& kind);
QString tradeLinelessFrom(const DocumentDescriptor& kind);
QString linelessDocuments(const DocumentDescriptor& kind);

// Unit prices over the inner rows: an amount over a quantity, 0 without one.
QString unitPrices(const QString& quantity);

// The base-currency amounts and prices, the stock unit and the quantity in it.
const QList<grid::GridColumn>& computedColumns();

// A column of a detail at its width: computed, of the lines, or of the
// header as the kind's list shows it (formats and footers as a report sums
// them: a header amount once per document, the total not at all); none when
// the kind has no such column.
std::optional<grid::GridColumn> tradeDetailColumn(const DocumentDescriptor& kind, const QString& field, int width);

// The inner select of a detail column; the line's quantity and amount and
// the document's total take the counting's sign.
QString tradeDetailSelect(const DocumentDescriptor& kind, const QString& field, const ReportCounting& counting = {});

std::optional<grid::GridColumn> findColumn(const QList<grid::GridColumn>& columns, const QString& field);

}  // namespace sd::document
