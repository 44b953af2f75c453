#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::sales {

// The reports of the sales shipments: detail, summary, fulfilment (what
// returns and exchanges took back), daily and monthly.
const document::DocumentReportDescriptor& shipmentDetailReport();
const document::DocumentReportDescriptor& shipmentSummaryReport();
const document::DocumentReportDescriptor& shipmentFulfilmentReport();
const document::DocumentReportDescriptor& shipmentDailyReport();
const document::DocumentReportDescriptor& shipmentMonthlyReport();

}  // namespace sd::sales
