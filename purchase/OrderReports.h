#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::purchase {

// The reports of the purchase orders: detail, summary, fulfilment (the
// quantities receipts took, what is still to receive, complete orders
// green), daily and monthly.
const document::DocumentReportDescriptor& orderDetailReport();
const document::DocumentReportDescriptor& orderSummaryReport();
const document::DocumentReportDescriptor& orderFulfilmentReport();
const document::DocumentReportDescriptor& orderDailyReport();
const document::DocumentReportDescriptor& orderMonthlyReport();

// The report windows, in the order of the menu.
QList<const document::DocumentReportDescriptor*> orderReports();

}  // namespace sd::purchase
