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

// What a detail report of the allocation lines of vouchers (kind `d`: the
// vouchers, or their offsets' view) reads and shows beyond every such
// report's columns: the partner, the number, the date and the type, the
// line's document and date, its amounts as entered and in the base
// currency, the partner's details as the voucher copied them, the handler,
// the stamps, the order, the origin and the remark.
struct VoucherDetailShape {
  // The vouchers read, and their further values ("a.ze as yze").
  QString condition;
  QString moreSelect;
  // A voucher without lines shows its total as the amount allocated.
  bool linelessTotal;
  // The voucher's further columns after its type, after the line's date
  // and after the line's amounts.
  QList<grid::GridColumn> afterType;
  QList<grid::GridColumn> afterLineDate;
  QList<grid::GridColumn> afterAmounts;
  // The width of the line's amounts but the one allocated (80).
  int amountWidth;
  dictionary::FilterDescription filter;
  std::function<grid::RowColors(const data::RecordSet& rows, int row)> rowColors;
};

// One row per allocation line, ordered by partner, voucher and line, under
// the kind's own detail names (kindReportNames); without several
// currencies the currency and the base-currency amounts are hidden.
document::DocumentReportDescriptor voucherDetailReport(const document::DocumentDescriptor& d,
                                                       const VoucherDetailShape& shape);

// The detail reports of the vouchers: one row per allocation line (a
// voucher without lines one row with its total).
const document::DocumentReportDescriptor& receiptVoucherDetailReport();
const document::DocumentReportDescriptor& paymentVoucherDetailReport();

// The summary reports: per partner, the amounts of the vouchers that match
// the filter in the base currency.
const document::DocumentReportDescriptor& receiptVoucherSummaryReport();
const document::DocumentReportDescriptor& paymentVoucherSummaryReport();

}  // namespace sd::finance
