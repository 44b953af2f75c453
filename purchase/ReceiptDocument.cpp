#include "purchase/ReceiptDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::SettingKind;

document::DocumentDescriptor buildReceipts() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"cgjh");
  d.name = QStringLiteral("采购进货");
  d.action = QStringLiteral("cggl_cgjhgl");
  d.helpFolder = QStringLiteral("采购管理\\采购进货");
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = u"进货日期"_s,
                                      .warehouse = u"入库仓库"_s,
                                      .partner = u"供应商"_s,
                                      .dueDate = u"付款期限"_s,
                                      .discount = true,
                                      .money = document::MoneyBlock{u"付款金额"_s, u"付款单号"_s}});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.settings =
      document::partnerKindSettings(u"供应商"_s, {{SettingKind::Warehouse, u"ckmc"_s, u"入库仓库"_s}}, u"付款"_s);
  d.voucher = document::settlingVoucher(*d.kind, u"应付款"_s, document::VoucherRemoval::ByRule);
  d.texts = {
      .negativeQuantityMeaning = u"代表商品出库的意思"_s,
      .negativeAmountMeaning = u"代表收款的意思"_s,
      .auditQuestion = u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s,
      .paidNotAboveTotal = u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s,
      .paidNotBelowTotal = u"付款金额不正常,付款金额应为不小于单据总额的负数或零!"_s,
      .paidNotNumber = u"您输入的不是小数类型的付款金额!"_s,
  };
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = receiptOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& purchaseReceipts() {
  static const document::DocumentDescriptor d = buildReceipts();
  return d;
}

}  // namespace sd::purchase
