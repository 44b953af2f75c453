#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::stock {

// The detail and summary reports of the stock adjustments and transfers.
const document::DocumentReportDescriptor& adjustmentDetailReport();
const document::DocumentReportDescriptor& adjustmentSummaryReport();
const document::DocumentReportDescriptor& transferDetailReport();
const document::DocumentReportDescriptor& transferSummaryReport();

}  // namespace sd::stock
