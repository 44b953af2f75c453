#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::finance {

// The filter of the voucher reports over a voucher a joined to its lines b:
// `partnerName` is the column of the partner's name (the voucher's copy, or
// the partner table's in a summary).
dictionary::FilterDescription voucherFilter(const document::DocumentDescriptor& d, const QString& partnerName);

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
