#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::sales {

// The reports of the sales quotations (detail and summary) and of the sales
// orders (detail, summary, fulfilment by the shipments, daily and monthly).
const document::DocumentReportDescriptor& quotationDetailReport();
const document::DocumentReportDescriptor& quotationSummaryReport();
const document::DocumentReportDescriptor& salesOrderDetailReport();
const document::DocumentReportDescriptor& salesOrderSummaryReport();
const document::DocumentReportDescriptor& salesOrderFulfilmentReport();
const document::DocumentReportDescriptor& salesOrderDailyReport();
const document::DocumentReportDescriptor& salesOrderMonthlyReport();

}  // namespace sd::sales
