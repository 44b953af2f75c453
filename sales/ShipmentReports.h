#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::sales {

// The detail columns of every sales report in their order: the customer's
// number after the total, the department after the salespersons.
document::DocumentReportDescriptor inSalesColumnOrder(document::DocumentReportDescriptor report);
// A daily or monthly report of sales documents of `kind`, its dialog's
// captions above their boxes ("多仓库" beside the warehouse's).
document::DocumentReportDescriptor salesPeriodReport(const document::DocumentDescriptor& kind, const QString& code,
                                                     const QString& caption, int form, bool month);

// The reports of the sales shipments: detail, summary, fulfilment (what
// returns and exchanges took back), daily and monthly.
const document::DocumentReportDescriptor& shipmentDetailReport();
const document::DocumentReportDescriptor& shipmentSummaryReport();
const document::DocumentReportDescriptor& shipmentFulfilmentReport();
const document::DocumentReportDescriptor& shipmentDailyReport();
const document::DocumentReportDescriptor& shipmentMonthlyReport();

}  // namespace sd::sales
