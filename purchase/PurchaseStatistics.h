#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::purchase {

// Receipts, returns and exchanges counted together, returns and exchanges
// negative: the net quantities and amounts bought, per day, per month, per
// line and per goods item.
const document::DocumentReportDescriptor& purchaseDailyStatistics();
const document::DocumentReportDescriptor& purchaseMonthlyStatistics();
const document::DocumentReportDescriptor& purchaseDetailStatistics();
const document::DocumentReportDescriptor& purchaseSummaryStatistics();

// What audited receipts paid for goods: per goods item (highest, lowest,
// average and latest price) and line by line.
const document::DocumentReportDescriptor& purchasePriceAnalysis();
const document::DocumentReportDescriptor& goodsPriceHistory();

}  // namespace sd::purchase
