#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::purchase {

// The reports of the purchase requisitions: detail, summary and fulfilment
// (the quantities orders took, what is still to order, complete
// requisitions green).
const document::DocumentReportDescriptor& requisitionDetailReport();
const document::DocumentReportDescriptor& requisitionSummaryReport();
const document::DocumentReportDescriptor& requisitionFulfilmentReport();

// The report windows, in the order of the menu.
QList<const document::DocumentReportDescriptor*> requisitionReports();

}  // namespace sd::purchase
