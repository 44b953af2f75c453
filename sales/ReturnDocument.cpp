#include "sales/ReturnDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "sales/SalesPicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

using document::SettingKind;

// What tells a return from an exchange beside its kind (the stock it moves):
// the words of the date, the warehouse, the due date and the money and the
// company's telephone and fax on the print.
struct Direction {
  QString date;         // 退货日期
  QString warehouse;    // 入库仓库
  QString dueDate;      // 付款期限
  QString money;        // 付款: the amount "付款金额", the settings item, the texts
  bool companyContact;  // "YMemo38", "YMemo62"
};

// Lines never negative, the money at once from 0 to the total, written as a
// receipt voucher that its stored state removes again.
document::DocumentDescriptor buildOfKind(QStringView code, const QString& name, const Direction& w,
                                         void (*otherPicks)(document::DocumentTarget&)) {
  document::DocumentDescriptor d;
  d.kind = document::findKind(code);
  d.name = name;
  d.action = u"xsgl_"_s + d.code() + u"gl"_s;
  d.helpFolder = u"销售管理\\"_s + name;
  d.printsCompanyContact = w.companyContact;
  d.partnerMayHidePrices = true;
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = w.date,
                                      .warehouse = w.warehouse,
                                      .partner = u"客户"_s,
                                      .dueDate = w.dueDate,
                                      .discount = true,
                                      .salespersons = true,
                                      .money = document::MoneyBlock{w.money + u"金额"_s, u"收款单号"_s},
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.refusesNegativeLines = true;
  d.paidNeverNegative = true;
  d.settings =
      document::partnerKindSettings(u"客户"_s, {{SettingKind::Warehouse, u"ckmc"_s, w.warehouse}}, w.money);
  d.defaultPriceSource = u"6"_s;
  d.voucher = document::settlingVoucher(*d.kind, u"应收款"_s);
  d.texts = document::stockPostingTexts(d.kind->sign);
  d.texts.paidNotAboveTotal = w.money + u"金额不正常,"_s + w.money + u"金额应为不大于单据总额的正数或零!"_s;
  d.texts.paidNotNumber = u"您输入的不是小数类型的"_s + w.money + u"金额!"_s;
  d.texts.documentNoun = name;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = otherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& salesReturns() {
  static const document::DocumentDescriptor d =
      buildOfKind(u"xsth", u"销售退货"_s,
                  {u"退货日期"_s, u"入库仓库"_s, u"付款期限"_s, u"付款"_s, false},
                  returnOtherPicks);
  return d;
}

const document::DocumentDescriptor& salesExchanges() {
  static const document::DocumentDescriptor d =
      buildOfKind(u"xshh", u"销售换货"_s,
                  {u"换货日期"_s, u"出库仓库"_s, u"收款期限"_s, u"收款"_s, true},
                  exchangeOtherPicks);
  return d;
}

}  // namespace sd::sales
