#include "purchase/OrderDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::SettingItem;
using document::SettingKind;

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
  d.setLines(document::pricedLines());
  d.paidNeverNegative = true;
  d.refusesNegativeLines = true;
  d.settings = QList<SettingItem>{{SettingKind::Handler, u"jbr"_s, u"经办人"_s}} +
               document::partnerSettingItems(u"供应商"_s) + document::lineSettingItems(true);
  d.settings << SettingItem{SettingKind::Voucher, u"cw"_s, u"付款"_s}
             << SettingItem{SettingKind::Cursor, u"gbwz"_s, u"光标位置"_s}
             << SettingItem{SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s};
  // No stock cost price: an order has no warehouse.
  d.priceSources = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s};
  d.voucher = {.headerTable = u"sp_fkdb"_s,
               .lineTable = u"sp_fkdjlb"_s,
               .counterKey = u"YF"_s,
               .name = u"付款单"_s,
               .typeText = u"预付款"_s,
               .allocationLine = false,
               .namesDocument = true,
               .paidColumn = u"cwyje"_s,
               .settledColumn = {},
               .removal = document::VoucherRemoval::ByStoredState};
  d.texts = {
      .auditQuestion = u"审核过后,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,单据将不能反审与删除,真的要作废吗?"_s,
      .paidNotAboveTotal = u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s,
      .paidNotNumber = u"您输入的不是小数类型的付款金额!"_s,
  };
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
