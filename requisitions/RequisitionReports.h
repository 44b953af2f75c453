#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::requisitions {

// The detail (every line beside its header, in stock units) and the
// summary (the lines summed per goods item) of the four requisition kinds.
const document::DocumentReportDescriptor& useRequisitionDetailReport();
const document::DocumentReportDescriptor& useRequisitionSummaryReport();
const document::DocumentReportDescriptor& useReturnDetailReport();
const document::DocumentReportDescriptor& useReturnSummaryReport();
const document::DocumentReportDescriptor& materialRequisitionDetailReport();
const document::DocumentReportDescriptor& materialRequisitionSummaryReport();
const document::DocumentReportDescriptor& materialReturnDetailReport();
const document::DocumentReportDescriptor& materialReturnSummaryReport();

}  // namespace sd::requisitions
