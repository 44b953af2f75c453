#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::finance {

// The boxes of a filter of voucher reports beyond those every one has: the
// voucher's type, the documents of its lines, the audit and void boxes
// (audited and not void at the first showing); and whether the voucher's
// date range starts ticked.
struct VoucherReportBoxes {
  bool type = true;
  bool documents = true;
  bool stamps = true;
  bool datesTicked = true;
};

// The filter of the voucher reports over a voucher a joined to its lines b:
// `partnerName` is the column of the partner's name (the voucher's copy, or
// the partner table's in a summary).
dictionary::FilterDescription voucherFilter(const document::DocumentDescriptor& d, const QString& partnerName,
                                            const VoucherReportBoxes& boxes = {});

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
