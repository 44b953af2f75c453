/*
 * Builds the receipt and payment voucher descriptors from one routine, fed by a money side that
 * supplies the wording and the document kind, and by the pickers of that side. The descriptor
 * carries callbacks that run later: pickers opened from the entry form and a check of an advance's
 * order against the database. The line shape and the descriptor are function-local statics,
 * because the descriptor keeps a pointer to the shape.
 */
#include "finance/VoucherDocument.h"

#include "core/db/Connections.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/ReferenceLines.h"
#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/LineTarget.h"
#include "core/document/windows/SettlementPicker.h"
#include "core/document/windows/SourcePicker.h"
#include "core/kinds/MoneySides.h"
#include "goods/LinePickerFilters.h"
#include "purchase/SettlementPickers.h"
#include "sales/SettlementPickers.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::finance {
namespace {

// The pickers of a side's vouchers.
struct VoucherPicks {
  // Fills the lines' picker menu with the picker of the documents the
  // voucher settles.
  void (*otherPicks)(document::DocumentTarget& form);
  // The picker of an advance's order.
  document::NumberPick orderPick;
};

// The lines' picker of the documents a voucher settles, appending one
// allocation line per document picked, or rewriting the current line from
// the ellipsis of its number.
template <const document::SettlementPickerDescriptor& (*Picker)()>
void documentPicks(document::DocumentTarget& form) {
  // The callbacks hold the form by reference, so they must not run once it is gone; release needs
  // no form, as it frees the picker by its descriptor. The picker is a template argument because
  // otherPicks is a plain function pointer, which has no room for captured state.
  form.lineTarget().setOtherPicks({{.caption = Picker().caption,
                                    .run = [&form] { document::runSettlementPicker(Picker(), form); },
                                    .release = [] { document::freeSettlementPicker(Picker()); },
                                    .postsOwnLines = true,
                                    .intoLine = [&form] { document::runSettlementPicker(Picker(), form, 0, true); }}});
}

// The picker of an advance's order over the form, which writes the order
// picked into the form's order box.
template <const document::SourcePickerDescriptor& (*Picker)()>
void pickOrder(document::DocumentTarget& form) {
  document::runSourcePicker(Picker(), form);
}
// Counterpart of pickOrder. The two go together in one NumberPick and must be given the same
// picker, or the one opened would not be the one freed.
template <const document::SourcePickerDescriptor& (*Picker)()>
void freeOrderPicker() {
  document::freeSourcePicker(Picker());
}

// An advance's order: there, audited, not void and of the voucher's partner.
document::HeaderCheck advanceOrder(const document::DocumentKind& voucher, const QString& order) {
  // Worked out once, when the descriptor is built. The check outlives this call, so it takes
  // copies of the list and of the caption and does not keep the voucher reference.
  const QList<const document::DocumentKind*> orders = document::settledKinds(voucher, true);
  return [orders, order](const QVariantMap& v) -> std::optional<document::HeaderRefusal> {
    const QString number = v.value(u"dddh"_s).toString().trimmed();
    // An order is optional here: a number that is blank after trimming passes, whatever the
    // voucher's type.
    if (number.isEmpty()) return std::nullopt;
    const document::DocumentKind* kind = document::kindOfNumber(number);
    const auto refuse = [](const QString& message) { return document::HeaderRefusal{message, u"dddh"_s}; };
    const QString none = order + u"中没有这个"_s + order + u"号!"_s;
    // A number of no known kind, one of a kind this voucher does not settle and one with no row in
    // its table all get the same message. Testing the kind first also guarantees that kind is not
    // null when its table name goes into the query.
    if (!kind || !orders.contains(kind)) return refuse(none);
    const auto row = db::accountSetConnection().queryOne(
        u"select sfsh, sfzf, wldwbh from "_s + kind->headerTable.toString() + u" where djbh = ? limit 1"_s, {number});
    if (!row) return refuse(none);
    // Audit is tested before void, so an order that is both unaudited and void is reported as
    // unaudited.
    if (row->value(0).toString() == u"N"_s) return refuse(order + u"号还没有审核!"_s);
    if (row->value(1).toString() == u"Y"_s) return refuse(order + u"号已经被作废!"_s);
    const QString partner = v.value(u"wldwbh"_s).toString();
    // With no partner entered yet there is nothing to compare, and this check runs before the
    // partner's own.
    if (!partner.isEmpty() && row->value(2).toString() != partner) {
      return refuse(u"此"_s + order + u"号不是属于此往来单位的!"_s);
    }
    return std::nullopt;
  };
}

// The descriptor stores the address of `lines`, so the caller must pass a shape that lives as long
// as the descriptor does. The side's voucher must be a registered kind, because d.kind is
// dereferenced below.
document::DocumentDescriptor buildVouchers(const document::MoneySide& s, const document::LineShape& lines,
                                           const VoucherPicks& picks) {
  document::DocumentDescriptor d;
  d.kind = document::findKind(s.voucher);
  d.name = s.name;
  d.action = u"cwgl_"_s + s.voucher + u"gl"_s;
  d.helpFolder = u"财务管理\\"_s + s.name;
  d.pickers = goods::documentPickers();
  const QString type = s.money + u"类型"_s;
  // The advance type has to stay first: the rule that refuses lines takes its value and its
  // wording from types.first().
  const QStringList types = {s.advance, s.due, u"其它"_s + s.money};
  document::describeVoucherHeader(d, {.date = s.money + u"日期"_s, .type = type, .types = types,
                                      .order = s.orders + u"号"_s, .orderPick = picks.orderPick});
  d.lines = {document::DocumentLines{.shape = &lines}};
  // The order of an advance is tested before the handler and the partner.
  d.leadingChecks = {advanceOrder(*d.kind, s.orders)};
  // The common start of the four refusals, on the receipt side 收款类型为预收款. Only this type refuses
  // lines, since an advance is booked against an order and not against documents.
  const QString advance = type + u"为"_s + types.first();
  d.linesRefused = {.column = u"lx"_s,
                    .values = {types.first()},
                    .added = advance + u"的,不用添加"_s + s.documents + u"!"_s,
                    .saved = advance + u",请不要添加"_s + s.documents + u"!"_s,
                    .picked = advance + u"的,不用选择"_s + s.documents + u"!"_s,
                    .replaced = advance + u"的,不用导入"_s + s.documents + u"!"_s};
  // voucherFilter offers the same three origin texts as choices, so a change here has to be made
  // there too.
  d.origin = {.column = u"djlx"_s,
              .manual = u"手动生成"_s,
              .automatic = u"自动生成"_s,
              .changed = u"自动转手动"_s,
              .question = u"此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?"_s};
  // Replaces the whole set of texts, so the voucher's own wording must be assigned after it.
  d.texts = document::postingTextsWithoutStock();
  d.texts.negativeAmountMeaning = u"代表"_s + s.back + u"的意思"_s;
  d.texts.linesAuditQuestion = u"审核过后,"_s + s.documents + u"的"_s + s.done +
                               u"金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s;
  d.texts.linesUnauditQuestion = u"反审过后,"_s + s.documents + u"的"_s + s.done +
                                 u"金额将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s;
  d.texts.linesVoidQuestion = u"作废过后,"_s + s.documents + u"的"_s + s.done +
                              u"金额将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s;
  d.texts.documentNoun = s.name;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = picks.otherPicks;
  return d;
}

document::LineShape allocationsOf(const document::MoneySide& s) {
  return document::allocationLines(s, u"本次"_s + s.money + u"金额"_s);
}

}  // namespace

const document::DocumentDescriptor& receiptVouchers() {
  const document::MoneySide& side = document::receiptSide();
  // Declared before the descriptor, which points to it: it is built first and, as statics are
  // destroyed in reverse order, outlives it.
  static const document::LineShape lines = allocationsOf(side);
  static const document::DocumentDescriptor d =
      buildVouchers(side, lines, {documentPicks<sales::unsettledSalesPicker>,
                                  {pickOrder<sales::salesOrderPickerForAdvances>,
                                   freeOrderPicker<sales::salesOrderPickerForAdvances>}});
  return d;
}

const document::DocumentDescriptor& paymentVouchers() {
  const document::MoneySide& side = document::paymentSide();
  static const document::LineShape lines = allocationsOf(side);
  // Differs from the receipt voucher only in its side and in the purchase pickers; the same order
  // of the two statics applies.
  static const document::DocumentDescriptor d =
      buildVouchers(side, lines, {documentPicks<purchase::unsettledPurchasePicker>,
                                  {pickOrder<purchase::purchaseOrderPickerForAdvances>,
                                   freeOrderPicker<purchase::purchaseOrderPickerForAdvances>}});
  return d;
}

}  // namespace sd::finance
