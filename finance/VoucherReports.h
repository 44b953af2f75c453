#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::finance {

// The detail reports of the vouchers: one row per allocation line (a
// voucher without lines one row with its total), the voucher's header
// beside the line, its amounts as entered and in the base currency.
const document::DocumentReportDescriptor& receiptVoucherDetailReport();
const document::DocumentReportDescriptor& paymentVoucherDetailReport();

// The summary reports: per partner, the amounts of the vouchers that match
// the filter in the base currency.
const document::DocumentReportDescriptor& receiptVoucherSummaryReport();
const document::DocumentReportDescriptor& paymentVoucherSummaryReport();

}  // namespace sd::finance
