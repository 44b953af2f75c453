#include "sales/ReturnDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/kinds/MoneySides.h"
#include "goods/LinePickerFilters.h"
#include "sales/SalesPicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

using document::SettingKind;

// What tells a return from an exchange beside its kind (the stock it moves
// and the way its money flows): the words of the date and the warehouse and
// the company's telephone and fax on the print.
struct Direction {
  QString date;         // 退货日期
  QString warehouse;    // 入库仓库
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
  const document::MoneySide& side = *document::moneySideOf(*d.kind);
  const QString money = document::moneyWord(*d.kind);
  document::describePartnerHeader(d, {.date = w.date,
                                      .warehouse = w.warehouse,
                                      .partner = side.partner,
                                      .partnerNumberBox = u"Edit67"_s,
                                      .partnerNumberWithTerms = true,
                                      .dueDate = money + u"期限"_s,
                                      .discount = true,
                                      .salespersons = true,
                                      .money = document::moneyBlock(*d.kind),
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.refusesNegativeLines = true;
  d.paidNeverNegative = true;
  d.settings =
      document::partnerKindSettings(side.partner, {{SettingKind::Warehouse, u"ckmc"_s, w.warehouse}}, money,
                                    document::QuantityDefault::AfterPartner);
  d.defaultPriceSource = u"6"_s;
  d.voucher = document::settlingVoucher(*d.kind, side.due);
  d.texts = document::stockPostingTexts(d.kind->sign);
  document::addPaidTexts(d.texts, *d.kind, !d.refusesNegativeLines);
  d.texts.documentNoun = name;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = otherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& salesReturns() {
  static const document::DocumentDescriptor d =
      buildOfKind(u"xsth", u"销售退货"_s, {u"退货日期"_s, u"入库仓库"_s, false}, returnOtherPicks);
  return d;
}

const document::DocumentDescriptor& salesExchanges() {
  static const document::DocumentDescriptor d =
      buildOfKind(u"xshh", u"销售换货"_s, {u"换货日期"_s, u"出库仓库"_s, true}, exchangeOtherPicks);
  return d;
}

}  // namespace sd::sales
