#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "core/document/kindreports/DocumentReport.h"
#include "core/document/kindreports/KindFilterBox.h"
#include "core/document/kindreports/TradeSql.h"

namespace sd::document {

// The reports of the trade kinds (receipts, orders, shipments, returns,
// exchanges): their lines with the header beside them, or summed per goods
// item, over the kind's header (a) and line (b) tables with the currency
// (w), the goods (hh) and the goods unit (d) joined. Amounts are taken into
// the base currency by the rate of each document's currency (a currency
// without a rate counts at 1), without tax by the header's tax rate, and
// quantities into stock units by the line unit's factors (as the posting
// does). The captions of header columns are the kind's list captions; the
// columns of header boxes out of use (the salespersons' while sales
// performance is off) stay hidden.
//
// Each builder fills what the kind does not say itself: the statement, the
// columns with their formats and footers, the filter dialog. The caller
// gives the code, caption and form number.

// The rows a detail reads before it shows any: a few screens.
inline constexpr int kDetailFirstRows = 200;

// Lines: every line of the selected documents, with the base-currency
// amounts with and without tax and their unit prices, the stock unit and
// the quantity in it; audited rows blue, void rows red. `executed` adds line
// columns after the quantity (thsl "已退数量"): a fulfilment report. With
// the header's completion flag (sfone) there follow the quantity still open
// "还剩数量" (hssl: the quantity less the executed ones, in the line's unit)
// and the flag "已完成"; a completed document's lines are green and the
// filter has the choice "执行情况".
DocumentReportDescriptor tradeDetailReport(const DocumentDescriptor& kind, const QString& code,
                                           const QString& caption, int form,
                                           const QList<QPair<QString, QString>>& executed = {},
                                           const QString& completionFlag = {});

// The report with its own titles of columns where they differ from the
// kind's list ({"cxyje", "预付款"}).
DocumentReportDescriptor retitled(DocumentReportDescriptor report, const QList<QPair<QString, QString>>& titles);

// The report with columns placed elsewhere, each right after another
// ({"wldwdh", "ze"}: the partner's number after the total); a field the
// report does not show is left as it is.
DocumentReportDescriptor reordered(DocumentReportDescriptor report, const QList<QPair<QString, QString>>& after);

// What one row of a summary adds up:
enum class Grouping {
  Goods,        // a goods item: the lines' goods code, with the name, size and model,
                // category, stock unit and barcode of the goods record
  Partner,      // a partner: the documents' partner code, with the name, region and
                // industry of the partner record
  Salesperson,  // one combination of the four salespersons' names of the documents
  Department,   // the documents' department name
  Document,     // a document: its number, date, partner and warehouse
};

// How a summary groups its lines, what it shows of each group and in which
// order. With no measures a goods row shows the quantity in stock units,
// the prices per stock unit and the amounts, any other row the amounts. A
// ranking lists the rows by its measure, the largest first (an empty sum
// last), equal ones by their key; else the rows come in the key's order.
// Rows that are not goods have no goods columns; their key columns show
// whatever the use of the header boxes they come from.
struct SummaryShape {
  Grouping by = Grouping::Goods;
  QList<Measure> measures = {};
  std::optional<Measure> rankedBy = {};
};

// The lines summed per group of the shape (goods unless said otherwise).
DocumentReportDescriptor tradeSummaryReport(const DocumentDescriptor& kind, const QString& code,
                                            const QString& caption, int form, const SummaryShape& shape = {});

// One day's or one month's goods summary (`month`): audited or not by the
// "审核" box, warehouses by their box, never void documents.
DocumentReportDescriptor tradePeriodReport(const DocumentDescriptor& kind, const QString& code,
                                           const QString& caption, int form, bool month);

// The statistics of kinds kept in one pair of tables, counted together with
// their signs (purchase receipts, returns and exchanges: "采购进退换货"). The
// captions, filter boxes, pickers and discount setting are those of the
// anchor kind; the signed values are each line's quantity and amount, the
// document's total and what follows from them, never prices or the amount
// paid. Each kind counts with its money sign in the catalogue (a return -1).
struct KindStatistics {
  const DocumentDescriptor* anchor;
  QList<QStringView> kinds;  // the kinds counted, by code ("cgth")
  QString code;         // cgjthh: the windows Tsp_cgjthhrbb_frm, ..ybb, ..mx, ..hz
  QString title;        // 采购进退换货: 采购进退换货日报表, ..月报表, ..明细表, ..汇总表
  QString rightsGroup;  // 04a6: the view's rights 04a6f<view>k1z ..
  QString helpFolder;
  // The box choosing among the kinds counted ("销售单据"); no label: none.
  KindFilterBox kindBox = {};
  // Only audited documents that are not void count, in every view: their
  // filters have no boxes of the audit and void stamps.
  bool settledOnly = false;
};

// What a detail of the statistics shows beyond the signed lines and in
// which order it lists them.
struct DetailShape {
  // Measures after the amounts: the cost price (the line's, cbj), the cost
  // and the profits; the prices and the quantity are there already.
  QList<Measure> measures = {};
  // The unit prices over the quantity in stock units; else over the
  // line's own quantity, in the line's unit.
  bool pricesPerStockUnit = false;
  // Fields of the rows the lines are ordered by (spbh, kdrq, wldwbh) before
  // the document's number and the line; codes by their keys, other texts in
  // the database's order, an empty value first. Read page by page in that
  // order.
  QStringList orderBy = {};
};

// The four views, numbered as their forms.
enum class StatisticsView { Daily = 1, Monthly = 2, Detail = 3, Summary = 4 };

// One view: the day's or month's goods summary (never void documents), the
// signed lines, or the signed goods summary. The shape's grouping, measures
// and ranking apply to the summary; its measures that the lines do not show
// (the cost and the profits) follow the base-currency amounts of the lines.
DocumentReportDescriptor statisticsReport(const KindStatistics& statistics, StatisticsView view,
                                          const SummaryShape& shape = {});

// A summary of the statistics' kinds under names of its own ("spxslphb"
// "商品销售量排行榜", form 1 of the statistics' rights group): a ranking, a
// summary per partner, salesperson or department.
DocumentReportDescriptor statisticsSummary(const KindStatistics& statistics, const QString& code,
                                           const QString& caption, int form, const SummaryShape& shape);

// The signed lines of the statistics' kinds under names of their own
// ("spxsmx" "商品销售明细表").
DocumentReportDescriptor statisticsDetail(const KindStatistics& statistics, const QString& code,
                                          const QString& caption, int form, const DetailShape& shape);

// The view with another filter, to which the statistics' box of kinds and
// settled rule apply as to the view's own.
DocumentReportDescriptor withStatisticsFilter(DocumentReportDescriptor view, const KindStatistics& statistics,
                                              dictionary::FilterDescription filter);

// The report with its columns in this order, those not named after them in
// their own order; a named field the report does not show is skipped.
DocumentReportDescriptor arranged(DocumentReportDescriptor report, const QStringList& fields);

}  // namespace sd::document
