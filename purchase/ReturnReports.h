#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::purchase {

// The reports of the purchase returns: detail and summary.
const document::DocumentReportDescriptor& returnDetailReport();
const document::DocumentReportDescriptor& returnSummaryReport();

}  // namespace sd::purchase
