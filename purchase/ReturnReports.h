#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::purchase {

// The reports of the purchase returns and of the purchase exchanges: detail
// and summary of each.
const document::DocumentReportDescriptor& returnDetailReport();
const document::DocumentReportDescriptor& returnSummaryReport();
const document::DocumentReportDescriptor& exchangeDetailReport();
const document::DocumentReportDescriptor& exchangeSummaryReport();

}  // namespace sd::purchase
