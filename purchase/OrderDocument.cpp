#include "purchase/OrderDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

document::DocumentDescriptor buildOrders() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"cgdd");
  d.name = u"采购订单"_s;
  d.action = u"cggl_cgddgl"_s;
  d.helpFolder = u"采购管理\\采购订单"_s;
  d.printsCompanyContact = true;
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = u"订单日期"_s,
                                      .partner = u"供应商"_s,
                                      .partnerNumber = false,
                                      .dueDate = u"付款期限"_s,
                                      .plannedArrival = u"计划到货日期"_s,
                                      .discount = true,
                                      .deposit = u"所需订金"_s,
                                      .money = document::MoneyBlock{u"付款金额"_s, u"付款单号"_s}});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.paidNeverNegative = true;
  d.refusesNegativeLines = true;
  d.settings = document::partnerKindSettings(u"供应商"_s, {}, u"付款"_s);
  d.priceSources = document::priceSourcesWithoutStockCost();
  d.voucher = document::advanceVoucher(*d.kind, u"预付款"_s);
  d.texts = document::postingTextsWithoutStock();
  d.texts.paidNotAboveTotal = u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s;
  d.texts.paidNotNumber = u"您输入的不是小数类型的付款金额!"_s;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = orderOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& purchaseOrders() {
  static const document::DocumentDescriptor d = buildOrders();
  return d;
}

}  // namespace sd::purchase
