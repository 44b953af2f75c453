#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::stock {

// The detail and summary reports of the stock adjustments, transfers and
// production receipts.
const document::DocumentReportDescriptor& adjustmentDetailReport();
const document::DocumentReportDescriptor& adjustmentSummaryReport();
const document::DocumentReportDescriptor& transferDetailReport();
const document::DocumentReportDescriptor& transferSummaryReport();
const document::DocumentReportDescriptor& productionDetailReport();
const document::DocumentReportDescriptor& productionSummaryReport();

}  // namespace sd::stock
