#include "sales/SalesOrderDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "sales/SalesPicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

document::DocumentDescriptor buildSalesOrders() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"xsdd");
  d.name = u"销售订单"_s;
  d.action = u"xsgl_xsddgl"_s;
  d.helpFolder = u"销售管理\\销售订单"_s;
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = u"订单日期"_s,
                                      .partner = u"客户"_s,
                                      .dueDate = u"出货期限"_s,
                                      .discount = true,
                                      .salespersons = true,
                                      .deposit = u"所需订金"_s,
                                      .money = document::MoneyBlock{u"收款金额"_s, u"收款单号"_s},
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.refusesNegativeLines = true;
  d.paidNeverNegative = true;
  d.settings = document::partnerKindSettings(u"客户"_s, {}, u"收款"_s);
  d.priceSources = document::priceSourcesWithoutStockCost();
  d.defaultPriceSource = u"6"_s;
  d.voucher = document::advanceVoucher(*d.kind, u"预收款"_s);
  d.texts = document::postingTextsWithoutStock();
  d.texts.paidNotAboveTotal = u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s;
  d.texts.paidNotNumber = u"您输入的不是小数类型的收款金额!"_s;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = salesOrderOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& salesOrders() {
  static const document::DocumentDescriptor d = buildSalesOrders();
  return d;
}

}  // namespace sd::sales
