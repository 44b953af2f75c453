#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::stock {

// The detail and summary reports of the stock adjustments, transfers,
// production receipts and assemblies (the lines of both sides).
const document::DocumentReportDescriptor& adjustmentDetailReport();
const document::DocumentReportDescriptor& adjustmentSummaryReport();
const document::DocumentReportDescriptor& transferDetailReport();
const document::DocumentReportDescriptor& transferSummaryReport();
const document::DocumentReportDescriptor& productionDetailReport();
const document::DocumentReportDescriptor& productionSummaryReport();
const document::DocumentReportDescriptor& assemblyDetailReport();
const document::DocumentReportDescriptor& assemblySummaryReport();

}  // namespace sd::stock
