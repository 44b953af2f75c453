#include "finance/AdvanceOffsets.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/ReferenceLines.h"
#include "core/grid/GridColumn.h"
#include "finance/VoucherDocument.h"
#include "finance/VoucherReports.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::finance {
namespace {

// The words that differ between the two sides.
struct OffsetSide {
  QStringView voucher;  // skd
  QString money;        // 收款
  QString documents;    // 销售单据
  QString date;         // 出货日期
  QString moved;        // 出货金额
  QString done;         // 已收
  QString undone;       // 未收
  const document::DocumentDescriptor& (*vouchers)();
};

const OffsetSide kReceiptSide{u"skd", u"收款"_s, u"销售单据"_s, u"出货日期"_s, u"出货金额"_s,
                              u"已收"_s, u"未收"_s, &receiptVouchers};
const OffsetSide kPaymentSide{u"fkd", u"付款"_s, u"采购单据"_s, u"进货日期"_s, u"进货金额"_s,
                              u"已付"_s, u"未付"_s, &paymentVouchers};

document::LineShape offsetLinesOf(const OffsetSide& s) {
  return document::allocationLines(*document::findKind(s.voucher), {.noun = s.documents,
                                                                    .date = s.date,
                                                                    .total = s.moved,
                                                                    .paid = s.done + u"金额"_s,
                                                                    .unpaid = s.undone + u"金额"_s,
                                                                    .now = u"本次冲款金额"_s});
}

document::OffsetDescriptor describe(const OffsetSide& s, const document::LineShape& lines) {
  return document::describeOffsets(*document::offsetOfVoucher(s.voucher), s.vouchers(), lines, s.money, s.documents,
                                   s.date);
}

QString offsetCaptionOf(const QList<grid::GridColumn>& columns, const QString& field) {
  for (const grid::GridColumn& c : columns) {
    if (c.field == field) return c.title;
  }
  return field;
}

// The advance vouchers a report reads.
QString advanceCondition(const document::OffsetDescriptor& o) {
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
  f.sections.last().items << dictionary::FilterItem{.kind = dictionary::FilterKind::DateRange,
                                                    .label = u"冲款日期"_s,
                                                    .column = u"a.ckrq"_s,
                                                    .tickedAtFirst = true}
                          << document::completionFilter(u"a.sfone"_s);
  return f;
}

document::DocumentReportDescriptor detailReport(const document::OffsetDescriptor& o, const QString& code) {
  const document::DocumentDescriptor& d = o.document;
  document::DocumentReportDescriptor r;
  r.document = &d;
  r.code = code;
  r.caption = o.caption() + u"明细表"_s;
  r.form = 2;
  r.subject = document::RowSubject::Document;
  r.helpFolder = u"财务管理\\"_s + o.caption();
  r.statement = {
      .select = u"a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, a.dz, a.yb, a.dh, a.shouji, a.ze as yze, a.ycje, "
                "a.sfone, a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.zffs, a.zhmc, "
                "a.ysdh, a.lx, a.dddh, a.djlx, a.yddh, a.ckrxm, a.ckrq, a.bbmc, b.id as lineid, b.dh as djdh, b.rq, "
                "b.ze, b.yje, b.wje, b.bckje, b.hsje, b.bz, b.ze * coalesce(w.hl, 1) as sumze, "
                "b.yje * coalesce(w.hl, 1) as sumyje, b.wje * coalesce(w.hl, 1) as sumwje, "
                "b.bckje * coalesce(w.hl, 1) as sumbckje, b.hsje * coalesce(w.hl, 1) as sumhsje"_s,
      .from = d.headerTable() + u" as a left join "_s + d.lineTable() +
              u" as b on b.djbh = a.djbh left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s,
      .orderBy = u"a.wldwbh, a.djbh, a.lineid"_s,
      .condition = advanceCondition(o)};
  const auto line = [&d](const QString& field) { return offsetCaptionOf(d.lineColumns(), field); };
  const auto head = [&d](const QString& field) { return offsetCaptionOf(d.headerColumns, field); };
  const auto amount = [](const QString& field, const QString& title) { return grid::amountColumn(field, title, 80); };
  r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 80},
               {u"wldwmc"_s, u"往来单位名称"_s, 100},
               {u"djbh"_s, u"单据编号"_s, 80},
               grid::dateTimeColumn(u"kdrq"_s, head(u"kdrq"_s), 70),
               {u"lx"_s, head(u"lx"_s), 60},
               {u"bbmc"_s, u"交易币别"_s, 80},
               // The voucher's amounts repeat on each of its lines: no sum.
               {u"yze"_s, o.totalCaption(), 80, u"je"_s, {}, data::FieldKind::Real},
               {u"ycje"_s, u"已冲金额"_s, 80, u"je"_s, {}, data::FieldKind::Real},
               {u"sfone"_s, u"已完成"_s, 50},
               {u"djdh"_s, line(u"dh"_s), 88},
               grid::dateTimeColumn(u"rq"_s, line(u"rq"_s), 70),
               amount(u"ze"_s, line(u"ze"_s)),
               amount(u"yje"_s, line(u"yje"_s)),
               amount(u"wje"_s, line(u"wje"_s)),
               amount(u"bckje"_s, line(u"bckje"_s)),
               amount(u"hsje"_s, line(u"hsje"_s)),
               amount(u"sumze"_s, u"本位币|"_s + line(u"ze"_s)),
               amount(u"sumyje"_s, u"本位币|"_s + line(u"yje"_s)),
               amount(u"sumwje"_s, u"本位币|"_s + line(u"wje"_s)),
               amount(u"sumbckje"_s, u"本位币|"_s + line(u"bckje"_s)),
               amount(u"sumhsje"_s, u"本位币|"_s + line(u"hsje"_s)),
               {u"ckrxm"_s, u"冲款员"_s, 60},
               grid::dateTimeColumn(u"ckrq"_s, u"冲款日期"_s, 70),
               {u"zffs"_s, u"支付方式"_s, 60},
               {u"zhmc"_s, u"帐户名称"_s, 60},
               {u"ysdh"_s, u"原始单号"_s, 88}};
  // The partner's details as the voucher copied them.
  r.columns << document::partnerDetailColumns({}) << grid::GridColumn{u"jbrxm"_s, u"经办人"_s, 60}
            << grid::GridColumn{u"sfsh"_s, u"审核"_s, 40}
            << grid::GridColumn{u"sfzf"_s, u"作废"_s, 40}
            << grid::GridColumn{u"dddh"_s, head(u"dddh"_s), 88}
            << grid::GridColumn{u"djlx"_s, u"单据类型"_s, 60}
            << grid::GridColumn{u"yddh"_s, u"源单单号"_s, 88}
            << grid::GridColumn{u"bz"_s, u"备注"_s, 150};
  r.filter = offsetFilter(o, u"a.wldwmc"_s, true);
  // Used up vouchers blue; without several currencies the currency and the
  // base-currency amounts are hidden.
  r.rowColors = document::offsetRowColors;
  r.hidesBaseCurrency = true;
  return r;
}

// Over the vouchers alone, so that each counts once.
document::DocumentReportDescriptor summaryReport(const document::OffsetDescriptor& o, const QString& code) {
  const document::DocumentDescriptor& d = o.document;
  document::DocumentReportDescriptor r;
  r.document = &d;
  r.code = code;
  r.caption = o.caption() + u"汇总表"_s;
  r.form = 3;
  r.subject = document::RowSubject::Partner;
  r.helpFolder = u"财务管理\\"_s + o.caption();
  r.statement = {.select = u"a.wldwbh, c.wldwmc, sum(a.ze * coalesce(w.hl, 1)) as sumwqsje, "
                           "sum(a.ycje * coalesce(w.hl, 1)) as sumwqsycje"_s,
                 .from = d.headerTable() +
                         u" as a left join sp_wldwb as c on c.wldwbh = a.wldwbh "
                         "left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s,
                 .groupBy = u"a.wldwbh, c.wldwmc"_s,
                 .orderBy = u"a.wldwbh"_s,
                 .condition = advanceCondition(o)};
  r.columns = {{u"wldwbh"_s, u"往来单位编号"_s, 80},
               {u"wldwmc"_s, u"往来单位名称"_s, 200},
               grid::amountColumn(u"sumwqsje"_s, u"本位币|"_s + o.advanceType() + u"金额"_s, 100),
               grid::amountColumn(u"sumwqsycje"_s, u"本位币|已冲金额"_s, 100)};
  r.filter = offsetFilter(o, u"c.wldwmc"_s, false);
  return r;
}

}  // namespace

const document::OffsetDescriptor& receiptOffsets() {
  static const document::LineShape lines = offsetLinesOf(kReceiptSide);
  static const document::OffsetDescriptor o = describe(kReceiptSide, lines);
  return o;
}

const document::OffsetDescriptor& paymentOffsets() {
  static const document::LineShape lines = offsetLinesOf(kPaymentSide);
  static const document::OffsetDescriptor o = describe(kPaymentSide, lines);
  return o;
}

const document::DocumentReportDescriptor& receiptOffsetDetailReport() {
  static const auto r = detailReport(receiptOffsets(), u"yscysmx"_s);
  return r;
}

const document::DocumentReportDescriptor& receiptOffsetSummaryReport() {
  static const auto r = summaryReport(receiptOffsets(), u"yscyshz"_s);
  return r;
}

const document::DocumentReportDescriptor& paymentOffsetDetailReport() {
  static const auto r = detailReport(paymentOffsets(), u"yfcyfmx"_s);
  return r;
}

const document::DocumentReportDescriptor& paymentOffsetSummaryReport() {
  static const auto r = summaryReport(paymentOffsets(), u"yfcyfhz"_s);
  return r;
}

}  // namespace sd::finance
