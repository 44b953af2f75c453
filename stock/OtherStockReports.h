#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::stock {

// The detail (f2) and summary (f3) reports of the other stock receipts and
// issues.
const document::DocumentReportDescriptor& otherReceiptDetailReport();
const document::DocumentReportDescriptor& otherReceiptSummaryReport();
const document::DocumentReportDescriptor& otherIssueDetailReport();
const document::DocumentReportDescriptor& otherIssueSummaryReport();

}  // namespace sd::stock
