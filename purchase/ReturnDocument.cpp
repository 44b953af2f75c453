#include "purchase/ReturnDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::SettingKind;

// Goods leaving for the supplier: lines never negative, the refund from 0
// to the total, written as a payment voucher with negated amounts that its
// stored state removes again.
document::DocumentDescriptor buildReturnsOfKind(QStringView code, const QString& name, const QString& date,
                                                void (*otherPicks)(document::DocumentTarget&)) {
  document::DocumentDescriptor d;
  d.kind = document::findKind(code);
  d.name = name;
  d.action = u"cggl_"_s + d.code() + u"gl"_s;
  d.helpFolder = u"采购管理\\"_s + name;
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = date,
                                      .warehouse = u"出库仓库"_s,
                                      .partner = u"供应商"_s,
                                      .dueDate = u"收款期限"_s,
                                      .discount = true,
                                      .money = document::MoneyBlock{u"收款金额"_s, u"付款单号"_s},
                                      .partnerFiltersFirst = true});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.refusesNegativeLines = true;
  d.paidNeverNegative = true;
  d.settings =
      document::partnerKindSettings(u"供应商"_s, {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s}}, u"收款"_s);
  d.voucher = document::settlingVoucher(*d.kind, u"应付款"_s);
  d.texts = {
      .auditQuestion = u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s,
      .paidNotAboveTotal = u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s,
      .paidNotNumber = u"您输入的不是小数类型的收款金额!"_s,
  };
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = otherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& purchaseReturns() {
  static const document::DocumentDescriptor d =
      buildReturnsOfKind(u"cgth", u"采购退货"_s, u"退货日期"_s, returnOtherPicks);
  return d;
}

const document::DocumentDescriptor& purchaseExchanges() {
  static const document::DocumentDescriptor d =
      buildReturnsOfKind(u"cghh", u"采购换货"_s, u"换货日期"_s, exchangeOtherPicks);
  return d;
}

}  // namespace sd::purchase
