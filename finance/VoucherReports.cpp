/*
 * Turns a voucher descriptor into its filter, its detail report and its per-partner summary. The
 * SQL reads the header as a, the lines as b and the currency table as w, and the filter's columns
 * use the same aliases, so statement and filter have to change together. Captions come from the
 * descriptor's own columns, which lets one set of builders serve receipts and payments.
 * voucherDetailReport is the shared frame, and a VoucherDetailShape adds what a particular report
 * needs.
 */
#include "finance/VoucherReports.h"

#include "core/document/kindreports/ReportFilters.h"
#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/grid/GridColumn.h"
#include "core/kinds/MoneySides.h"
#include "core/session/SystemSettings.h"
#include "finance/VoucherDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::finance {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using grid::GridColumn;

// Handed to the filter as a function, so the setting is read when the filter asks and not frozen
// when the report is built.
bool severalCurrencies() { return session::sysSettings().multiCurrencyEnabled == 1; }

// The caption of a column of the voucher's lines or header.
QString captionOf(const QList<GridColumn>& columns, const QString& field) {
  // The first column with the field wins. An unknown field comes back as its own name, so a
  // missing column shows up as a raw field name such as dddh instead of an empty label.
  for (const GridColumn& c : columns) {
    if (c.field == field) return c.title;
  }
  return field;
}

}  // namespace

// Captions and type choices are taken from the descriptor, so they follow the voucher's side.
// `partnerName` must be a column the report's statement can see: the detail report passes
// a.wldwmc, the summary c.wldwmc.
dictionary::FilterDescription voucherFilter(const document::DocumentDescriptor& d, const QString& partnerName,
                                            const VoucherReportBoxes& boxes) {
  const QString type = captionOf(d.headerColumns, u"lx"_s);
  const QString order = captionOf(d.headerColumns, u"dddh"_s);
  const QString documents = captionOf(d.lineColumns(), u"dh"_s);
  QStringList types;
  // A voucher without a type box leaves the list empty, and the type filter then has no choices.
  if (const document::HeaderBox* b = d.boxOfColumn(u"lx"_s)) types = b->list.items;
  QList<FilterItem> items = {
      {.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"a.djbh"_s, .upperCase = true},
      {FilterKind::Contains, u"原始单号%"_s, u"a.ysdh"_s},
      {.kind = FilterKind::Equals, .label = u"往来单位编号"_s, .column = u"a.wldwbh"_s, .picker = d.pickers.partner},
      {FilterKind::Contains, u"往来单位名称%"_s, partnerName},
      {.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"a.jbrbh"_s, .picker = d.pickers.person},
      {FilterKind::Equals, u"经办人姓名"_s, u"a.jbrxm"_s},
      {FilterKind::Combo, u"支付方式"_s, u"a.zffs"_s, {}, u"select zffs from sp_zffsb order by zffs"_s, false},
      {FilterKind::Combo, u"帐户名称"_s, u"a.zhmc"_s, {}, u"select zhmc from sp_zhxxb order by zhmc"_s, false},
      {FilterKind::Combo, u"单据类型"_s, u"a.djlx"_s, {u"手动生成"_s, u"自动生成"_s, u"自动转手动"_s}, {}, false},
  };
  if (boxes.type) items << FilterItem{FilterKind::Combo, type, u"a.lx"_s, types, {}, false};
  items << FilterItem{.kind = FilterKind::Equals, .label = order, .column = u"a.dddh"_s, .upperCase = true}
        << FilterItem{.kind = FilterKind::Contains, .label = u"源单单号%"_s, .column = u"a.yddh"_s, .upperCase = true};
  // This tests a line column. A voucher without lines has null there, so entering a document
  // number leaves such vouchers out.
  if (boxes.documents) {
    items << FilterItem{.kind = FilterKind::Equals, .label = documents, .column = u"b.dh"_s, .upperCase = true};
  }
  items << FilterItem{.kind = FilterKind::Combo,
                      .label = u"交易币别"_s,
                      .column = u"a.bbmc"_s,
                      .itemsSql = u"select bbmc from sp_bbyhlb order by bbmc"_s,
                      .editable = false,
                      .shown = severalCurrencies};
  if (boxes.stamps) items << document::stampFilterItems();
  // The shared date item is copied so that its first tick can be set for this filter alone.
  FilterItem date = document::documentDateFilterItem(d);
  date.tickedAtFirst = boxes.datesTicked;
  items << date;
  dictionary::FilterDescription f;
  f.sections = {{4, items}};
  return f;
}

namespace {

// The voucher's lines with its header, and its rate.
QString joinedLines(const document::DocumentDescriptor& d) {
  // Both joins are left joins: a voucher without lines still gives one row, with null line values,
  // and one whose currency has no entry in sp_bbyhlb is not lost. A voucher with three lines gives
  // three rows, so header amounts repeat and must not simply be summed.
  return d.headerTable() + u" as a left join "_s + d.lineTable() +
         u" as b on b.djbh = a.djbh left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s;
}

}  // namespace

// Builds the select list and the grid columns side by side; a column added to one needs its field
// in the other. The report keeps a pointer to `d`, so the descriptor must outlive it, as the
// static voucher descriptors do.
document::DocumentReportDescriptor voucherDetailReport(const document::DocumentDescriptor& d,
                                                       const VoucherDetailShape& shape) {
  const document::ReportNames names = document::kindReportNames(d, document::KindReport::Detail);
  document::DocumentReportDescriptor r;
  r.document = &d;
  r.code = names.code;
  r.caption = names.caption;
  r.form = names.form;
  r.subject = document::RowSubject::Document;
  // With linelessTotal, a voucher of 500 without lines shows 500, while one with lines of 200 and
  // 300 shows those two amounts. The same expression feeds sumbckje below, so the entered and
  // base-currency amounts follow one rule.
  const QString allocated = shape.linelessTotal ? u"coalesce(b.bckje, a.ze)"_s : u"b.bckje"_s;
  // The header has a dh of its own in this list, so the line's document number is renamed djdh,
  // the field its grid column uses. Further values get their comma only when there are any, since
  // a trailing one would break the SQL.
  r.statement = {
      .select = u"a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, a.dz, a.yb, a.dh, a.shouji, a.cz, a.lxr_xm, "
                "a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.zffs, a.zhmc, a.ysdh, a.lx, a.dddh, a.djlx, "
                "a.yddh, a.bbmc, b.id as lineid, b.dh as djdh, b.rq, b.ze, b.yje, b.wje, "_s +
                allocated + u" as bckje, b.hsje, b.bz, "_s + document::inBaseCurrency(u"b.ze"_s) + u" as sumze, "_s +
                document::inBaseCurrency(u"b.yje"_s) + u" as sumyje, "_s + document::inBaseCurrency(u"b.wje"_s) +
                u" as sumwje, "_s + document::inBaseCurrency(allocated) + u" as sumbckje, "_s +
                document::inBaseCurrency(u"b.hsje"_s) + u" as sumhsje"_s +
                (shape.moreSelect.isEmpty() ? QString() : u", "_s + shape.moreSelect),
      .from = joinedLines(d),
      .orderBy = u"a.wldwbh, a.djbh, a.lineid"_s,
      .condition = shape.condition};
  const auto line = [&d](const QString& field) { return captionOf(d.lineColumns(), field); };
  const auto head = [&d](const QString& field) { return captionOf(d.headerColumns, field); };
  // The amount allocated is 80 wide whatever the others are.
  const auto amount = [&shape](const QString& field, const QString& title) {
    // Matching the end of the name catches both bckje and sumbckje, so the amount allocated has
    // the same width in either currency.
    return grid::amountColumn(field, title, field.endsWith(u"bckje"_s) ? 80 : shape.amountWidth);
  };
  // Drives two runs of columns: first the five amounts as entered, then the same five in the base
  // currency. The second run reads the field name with sum in front, ze becoming sumze, so each
  // name here needs both aliases in the select list.
  const QStringList amounts = {u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s};
  r.columns = {grid::codeColumn(u"wldwbh"_s, u"往来单位编号"_s, 80),
               {u"wldwmc"_s, u"往来单位名称"_s, 100},
               grid::numberColumn(u"djbh"_s, u"单据编号"_s, 80),
               grid::dateTimeColumn(u"kdrq"_s, head(u"kdrq"_s), 70),
               {u"lx"_s, head(u"lx"_s), 60}};
  r.columns << shape.afterType << grid::numberColumn(u"djdh"_s, line(u"dh"_s))
            << grid::dateTimeColumn(u"rq"_s, line(u"rq"_s), 70) << shape.afterLineDate;
  for (const QString& field : amounts) r.columns << amount(field, line(field));
  for (const QString& field : amounts) r.columns << amount(u"sum"_s + field, u"本位币|"_s + line(field));
  // The partner's details as the voucher copied them, the postcode wider
  // than in the voucher list.
  QList<GridColumn> partner = document::partnerDetailColumns({});
  for (GridColumn& c : partner) {
    if (c.field == u"yb"_s) c.width = 60;
  }
  r.columns << shape.afterAmounts << partner << GridColumn{u"jbrxm"_s, u"经办人"_s, 60}
            << GridColumn{u"sfsh"_s, u"审核"_s, 40} << GridColumn{u"sfzf"_s, u"作废"_s, 40}
            << GridColumn{u"dddh"_s, head(u"dddh"_s), 88} << GridColumn{u"djlx"_s, u"单据类型"_s, 60}
            << GridColumn{u"yddh"_s, u"源单单号"_s, 88} << GridColumn{u"bz"_s, u"备注"_s, 150};
  r.filter = shape.filter;
  r.rowColors = shape.rowColors;
  r.hidesBaseCurrency = true;
  return r;
}

namespace {

// Every voucher, a voucher without lines one row with its total; audited
// vouchers blue, void ones red.
document::DocumentReportDescriptor detailReport(const document::DocumentDescriptor& d) {
  // No condition is set, so unaudited and void vouchers are read too. The added columns need no
  // moreSelect, because the shared select list already reads their fields.
  document::DocumentReportDescriptor r = voucherDetailReport(
      d, {.linelessTotal = true,
          .afterLineDate = {{u"zffs"_s, u"支付方式"_s, 60},
                            {u"zhmc"_s, u"帐户名称"_s, 60},
                            {u"ysdh"_s, u"原始单号"_s, 88},
                            {u"bbmc"_s, u"交易币别"_s, 80}},
          .amountWidth = 70,
          .filter = voucherFilter(d, u"a.wldwmc"_s),
          .rowColors = [](const data::RecordSet& rows, int row) { return document::documentRowColors(rows, row); }});
  // The partner's code and name, the voucher, the document each line
  // settles, how and into which account the money came, the amounts in the
  // voucher's currency (named) and the handler, and what the voucher
  // allocates in the base currency, whose total adds every currency.
  r.printedColumns = {u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"kdrq"_s,  u"lx"_s,   u"djdh"_s,     u"rq"_s,
                      u"zffs"_s,   u"zhmc"_s,   u"bbmc"_s, u"ze"_s,    u"yje"_s,  u"wje"_s,      u"bckje"_s,
                      u"hsje"_s,   u"sumbckje"_s, u"jbrxm"_s};
  return r;
}

// The amounts in the base currency per partner, captioned by the side's
// money ("收款金额").
document::DocumentReportDescriptor summaryReport(const document::DocumentDescriptor& d) {
  // Works on the same joined rows as the detail report but groups them by partner, so the database
  // does the adding and the grid gets one row per partner.
  const document::ReportNames names = document::kindReportNames(d, document::KindReport::Summary);
  document::DocumentReportDescriptor r;
  r.document = &d;
  r.code = names.code;
  r.caption = names.caption;
  r.form = names.form;
  r.subject = document::RowSubject::Partner;
  // A voucher with lines adds its allocated amounts, one without lines its total. Lines of 200 and
  // 300 and a lineless voucher of 500, all in the base currency, give 1000.
  r.statement = {.select = u"a.wldwbh, c.wldwmc, sum("_s + document::inBaseCurrency(u"coalesce(b.bckje, a.ze)"_s) +
                           u") as sumwqsje"_s,
                 .from = joinedLines(d) + u" left join sp_wldwb as c on c.wldwbh = a.wldwbh"_s,
                 .groupBy = u"a.wldwbh, c.wldwmc"_s,
                 .orderBy = u"a.wldwbh"_s};
  // Needs a voucher kind that belongs to a money side, as the result is dereferenced without a
  // test.
  const QString amount = document::moneySideOf(*d.kind)->money + u"金额"_s;
  r.columns = {grid::codeColumn(u"wldwbh"_s, u"往来单位编号"_s, 80),
               {u"wldwmc"_s, u"往来单位名称"_s, 200},
               grid::amountColumn(u"sumwqsje"_s, u"本位币|"_s + amount, 100)};
  r.filter = voucherFilter(d, u"c.wldwmc"_s);
  return r;
}

}  // namespace

// Calling receiptVouchers() here builds the voucher descriptor before the report that points to
// it, whichever of the two is asked for first.
const document::DocumentReportDescriptor& receiptVoucherDetailReport() {
  static const auto r = detailReport(receiptVouchers());
  return r;
}

const document::DocumentReportDescriptor& paymentVoucherDetailReport() {
  static const auto r = detailReport(paymentVouchers());
  return r;
}

// Built once; the amounts are not part of it, only the statement that reads them.
const document::DocumentReportDescriptor& receiptVoucherSummaryReport() {
  static const auto r = summaryReport(receiptVouchers());
  return r;
}

const document::DocumentReportDescriptor& paymentVoucherSummaryReport() {
  static const auto r = summaryReport(paymentVouchers());
  return r;
}

}  // namespace sd::finance
