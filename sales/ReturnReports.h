#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::sales {

// The reports of the sales returns and of the sales exchanges: detail and
// summary of each.
const document::DocumentReportDescriptor& returnDetailReport();
const document::DocumentReportDescriptor& returnSummaryReport();
const document::DocumentReportDescriptor& exchangeDetailReport();
const document::DocumentReportDescriptor& exchangeSummaryReport();

}  // namespace sd::sales
