#include "sales/ShipmentDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "sales/SalesPicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

using document::SettingKind;

document::DocumentDescriptor buildShipments() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"xsch");
  d.name = u"销售出货"_s;
  d.action = u"xsgl_xschgl"_s;
  d.helpFolder = u"销售管理\\销售出货"_s;
  d.printsCompanyContact = true;
  d.partnerMayHidePrices = true;
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = u"出货日期"_s,
                                      .warehouse = u"出库仓库"_s,
                                      .partner = u"客户"_s,
                                      .dueDate = u"收款期限"_s,
                                      .discount = true,
                                      .salespersons = true,
                                      .money = document::MoneyBlock{u"收款金额"_s, u"收款单号"_s},
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.paidNeverNegative = true;
  d.settings =
      document::partnerKindSettings(u"客户"_s, {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s}}, u"收款"_s);
  d.defaultPriceSource = u"6"_s;
  d.voucher = document::settlingVoucher(*d.kind, u"应收款"_s);
  d.texts = document::stockPostingTexts(-1);
  d.texts.negativeQuantityMeaning = u"代表商品入库的意思"_s;
  d.texts.negativeAmountMeaning = u"代表付款的意思"_s;
  d.texts.paidNotAboveTotal = u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s;
  d.texts.paidNotBelowTotal = u"收款金额不正常,收款金额应为不小于单据总额的负数或零!"_s;
  d.texts.paidNotNumber = u"您输入的不是小数类型的收款金额!"_s;
  d.texts.documentNoun = d.name;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = shipmentOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& salesShipments() {
  static const document::DocumentDescriptor d = buildShipments();
  return d;
}

}  // namespace sd::sales
