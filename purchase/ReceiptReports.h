#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::purchase {

// The reports of the purchase receipts: detail, summary, fulfilment, daily
// and monthly.
const document::DocumentReportDescriptor& receiptDetailReport();
const document::DocumentReportDescriptor& receiptSummaryReport();
const document::DocumentReportDescriptor& receiptFulfilmentReport();
const document::DocumentReportDescriptor& receiptDailyReport();
const document::DocumentReportDescriptor& receiptMonthlyReport();

// The report windows, in the order of the menu.
QList<const document::DocumentReportDescriptor*> receiptReports();

}  // namespace sd::purchase
