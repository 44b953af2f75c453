#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::sales {

// Shipments, returns and exchanges counted together, returns negative and
// exchanges with the shipments: the net quantities and amounts issued to
// customers, per day, per month, per line and per goods item.
const document::DocumentReportDescriptor& salesDailyStatistics();
const document::DocumentReportDescriptor& salesMonthlyStatistics();
const document::DocumentReportDescriptor& salesDetailStatistics();
const document::DocumentReportDescriptor& salesSummaryStatistics();

}  // namespace sd::sales
