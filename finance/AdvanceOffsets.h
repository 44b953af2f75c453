#pragma once

#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/OffsetDescriptor.h"

namespace sd::finance {

// The advance receipt offset (预收冲应收): audited advance receipt vouchers
// allocated to audited shipments, returns (negated) and exchanges of their
// customer. The advance payment offset (预付冲应付): advance payment vouchers
// allocated to purchase receipts, returns and exchanges (both negated).
const document::OffsetDescriptor& receiptOffsets();
const document::OffsetDescriptor& paymentOffsets();

// Their detail reports: one row per offset line of an audited, not void
// advance (an advance never offset: one row without line values), the
// voucher's header beside it, amounts as entered and in the base currency;
// and their summaries: per partner, the advances' totals and the amounts
// offset in the base currency, each voucher counted once.
const document::DocumentReportDescriptor& receiptOffsetDetailReport();
const document::DocumentReportDescriptor& receiptOffsetSummaryReport();
const document::DocumentReportDescriptor& paymentOffsetDetailReport();
const document::DocumentReportDescriptor& paymentOffsetSummaryReport();

}  // namespace sd::finance
