#pragma once

#include "core/dictionary/FilterDescription.h"
#include "core/document/kindreports/TradeReports.h"

namespace sd::analysis {

// The sales line set every sales analysis reads: the lines of the audited,
// not void shipments (XC), returns (XT) and exchanges (XH), returns counting
// negative, with the captions, pickers and discount setting of the
// shipments. Each menu group reads it under its own rights group and help
// folder; the rankings and the sales detail and summary choose among the
// three kinds in the box "销售单据", the performance windows take all three.
enum class AnalysisGroup { Rankings, DetailAndSummary, Performance };
const document::KindStatistics& salesLines(AnalysisGroup group);

// The filters of the rankings: the warehouse, the goods category of the
// goods record (goods rankings) or the region and industry of the partner
// record (customer rankings), and the ship dates.
dictionary::FilterDescription goodsRankingFilter();
dictionary::FilterDescription customerRankingFilter();

// The filter of the detail and summary windows: goods matched on the lines
// or on the goods record, the document's boxes and dates; for the
// performance windows further the department picked from its tree (with the
// departments below it), or the salesperson's code and name, matched in one
// of the four slots of the document (both in the same one).
enum class StaffBoxes { None, Department, Salesperson };
dictionary::FilterDescription salesLineFilter(bool goodsOnLines, StaffBoxes staff = StaffBoxes::None);

// The filter of a detail, summary or performance window with the warehouse,
// the customer's number, the source number and the settlement method side
// by side, the box of kinds after them.
dictionary::FilterDescription inSalesScreenOrder(dictionary::FilterDescription filter);

// The salespersons' and department columns, shown in the performance
// windows whatever the use of sales performance.
QStringList staffColumns();

}  // namespace sd::analysis
