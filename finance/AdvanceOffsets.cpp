/*
 * Builds the descriptors for offsetting advance vouchers, one for receipts and one for payments,
 * and a detail and a summary report over each. A MoneySide supplies what differs between the two
 * sides; detailReport and summaryReport then read only the resulting OffsetDescriptor. Both
 * reports share advanceCondition and offsetFilter, whose SQL calls the voucher header "a". The
 * public functions build their descriptor on the first call, keep it in a static and hand out a
 * reference to it, each report asking for its offsets first.
 */
#include "finance/AdvanceOffsets.h"

#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/ReferenceLines.h"
#include "core/grid/GridColumn.h"
#include "core/kinds/MoneySides.h"
#include "finance/VoucherDocument.h"
#include "finance/VoucherReports.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::finance {
namespace {

// The offset lines: the side's allocation lines, the amount allocated now
// "本次冲款金额".
document::LineShape offsetLines(const document::MoneySide& side) {
  return document::allocationLines(side, u"本次冲款金额"_s);
}

document::OffsetDescriptor describe(const document::MoneySide& side, const document::DocumentDescriptor& vouchers,
                                    const document::LineShape& lines) {
  // The result of offsetOfVoucher is used unchecked, so an offset must exist for the voucher of
  // each side passed in.
  return document::describeOffsets(*document::offsetOfVoucher(side.voucher), vouchers, lines, side.money,
                                   side.documents, side.movement + u"日期"_s);
}

// The advance vouchers a report reads.
QString advanceCondition(const document::OffsetDescriptor& o) {
  // Any statement that takes this condition must give the voucher header the alias a.
  return u"a.lx = '"_s + o.advanceType() + u"' and a.sfsh = 'Y' and a.sfzf = 'N'"_s;
}

// The boxes of the voucher reports without the type (every voucher read is
// an advance) and the stamps (every one audited and not void), the lines'
// documents only where the report reads lines; the voucher's date unticked
// at first, then the offset's date, ticked, and the choice of used up ones.
dictionary::FilterDescription offsetFilter(const document::OffsetDescriptor& o, const QString& partnerName,
                                           bool lines) {
  dictionary::FilterDescription f = voucherFilter(
      o.document, partnerName, {.type = false, .documents = lines, .stamps = false, .datesTicked = false});
  // The two boxes join the last section that voucherFilter made, so it must return at least one.
  // Their columns lie on the header, which lets the report without lines use them as well.
  f.sections.last().items << dictionary::FilterItem{.kind = dictionary::FilterKind::DateRange,
                                                    .label = u"冲款日期"_s,
                                                    .column = u"a.ckrq"_s,
                                                    .tickedAtFirst = true}
                          << document::completionFilter(u"a.sfone"_s);
  return f;
}

// The audited, not void advances, one never offset one row without line
// values; used up ones blue.
document::DocumentReportDescriptor detailReport(const document::OffsetDescriptor& o) {
  // The column keys must match the names selected: yze is the alias given to a.ze in moreSelect.
  // Keys that moreSelect lacks, such as bbmc and zffs, have to come from the statement of
  // voucherDetailReport itself.
  return voucherDetailReport(o.document,
                             {.condition = advanceCondition(o),
                              .moreSelect = u"a.ze as yze, a.ycje, a.sfone, a.ckrxm, a.ckrq"_s,
                              .linelessTotal = false,
                              // The voucher's amounts repeat on each of its lines: no sum.
                              .afterType = {{u"bbmc"_s, u"交易币别"_s, 80},
                                            {u"yze"_s, o.totalCaption(), 80, u"je"_s, {}, data::FieldKind::Real},
                                            {u"ycje"_s, u"已冲金额"_s, 80, u"je"_s, {}, data::FieldKind::Real},
                                            {u"sfone"_s, u"已完成"_s, 50}},
                              .afterAmounts = {{u"ckrxm"_s, u"冲款员"_s, 60},
                                               grid::dateTimeColumn(u"ckrq"_s, u"冲款日期"_s, 70),
                                               {u"zffs"_s, u"支付方式"_s, 60},
                                               {u"zhmc"_s, u"帐户名称"_s, 60},
                                               {u"ysdh"_s, u"原始单号"_s, 88}},
                              .amountWidth = 80,
                              .filter = offsetFilter(o, u"a.wldwmc"_s, true),
                              .rowColors = document::offsetRowColors});
}

// Over the vouchers alone, so that each counts once.
document::DocumentReportDescriptor summaryReport(const document::OffsetDescriptor& o) {
  const document::DocumentDescriptor& d = o.document;
  const document::ReportNames names = document::kindReportNames(d, document::KindReport::Summary);
  document::DocumentReportDescriptor r;
  // The report keeps the address of the descriptor's document, so the OffsetDescriptor must
  // outlive it; a temporary must not be passed in.
  r.document = &d;
  r.code = names.code;
  r.caption = names.caption;
  r.form = names.form;
  r.subject = document::RowSubject::Partner;
  // Each amount is converted before it is summed, since the rows are grouped by partner alone and
  // may mix currencies. The left joins keep a voucher whose partner or currency has no row in the
  // joined table. Each key may occur only once there, or the voucher would be counted more than
  // once.
  r.statement = {.select = u"a.wldwbh, c.wldwmc, sum("_s + document::inBaseCurrency(u"a.ze"_s) + u") as sumwqsje, sum("_s +
                           document::inBaseCurrency(u"a.ycje"_s) + u") as sumwqsycje"_s,
                 .from = d.headerTable() +
                         u" as a left join sp_wldwb as c on c.wldwbh = a.wldwbh "
                         "left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s,
                 .groupBy = u"a.wldwbh, c.wldwmc"_s,
                 .orderBy = u"a.wldwbh"_s,
                 .condition = advanceCondition(o)};
  // The two amount keys are the aliases of the sums in the select above and must change together
  // with them.
  r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 80},
               {u"wldwmc"_s, u"往来单位名称"_s, 200},
               grid::amountColumn(u"sumwqsje"_s, u"本位币|"_s + o.advanceType() + u"金额"_s, 100),
               grid::amountColumn(u"sumwqsycje"_s, u"本位币|已冲金额"_s, 100)};
  // The partner's name is filtered on the joined table c, where this statement reads it, unlike
  // the detail report, which uses the header's. The false leaves out the document boxes, as no
  // lines are joined here.
  r.filter = offsetFilter(o, u"c.wldwmc"_s, false);
  return r;
}

}  // namespace

const document::OffsetDescriptor& receiptOffsets() {
  // Declared before the descriptor that is built from it, and static too, so that it lasts as long
  // as the descriptor does.
  static const document::LineShape lines = offsetLines(document::receiptSide());
  static const document::OffsetDescriptor o = describe(document::receiptSide(), receiptVouchers(), lines);
  return o;
}

const document::OffsetDescriptor& paymentOffsets() {
  static const document::LineShape lines = offsetLines(document::paymentSide());
  static const document::OffsetDescriptor o = describe(document::paymentSide(), paymentVouchers(), lines);
  return o;
}

const document::DocumentReportDescriptor& receiptOffsetDetailReport() {
  static const auto r = detailReport(receiptOffsets());
  return r;
}

const document::DocumentReportDescriptor& receiptOffsetSummaryReport() {
  // The call to receiptOffsets completes that static before this one, so it is also destroyed
  // later and the pointer kept in the report stays valid.
  static const auto r = summaryReport(receiptOffsets());
  return r;
}

const document::DocumentReportDescriptor& paymentOffsetDetailReport() {
  static const auto r = detailReport(paymentOffsets());
  return r;
}

// The payment side goes through the same builders as the receipt side, so a change to a column or
// condition there shows in the reports of both.
const document::DocumentReportDescriptor& paymentOffsetSummaryReport() {
  static const auto r = summaryReport(paymentOffsets());
  return r;
}

}  // namespace sd::finance
