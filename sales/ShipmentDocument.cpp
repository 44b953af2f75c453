/*
 * Assembles the descriptor that tells the shared document windows how a sales shipment looks and
 * behaves: header boxes, filters, line shape, settings, voucher and message texts. The kind is
 * looked up first, and the money side, captions and voucher are derived from it. The finished
 * descriptor is a single static that pickers, reports and statistics share.
 */
#include "sales/ShipmentDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/kinds/MoneySides.h"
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
  // The kind must be set by now and must have a money side, as both pointers are dereferenced
  // without a test. The side supplies the partner and the due field used further down.
  const document::MoneySide& side = *document::moneySideOf(*d.kind);
  document::describePartnerHeader(d, {.date = u"出货日期"_s,
                                      .warehouse = u"出库仓库"_s,
                                      .partner = side.partner,
                                      .partnerNumberBox = u"Edit67"_s,
                                      .partnerNumberWithTerms = true,
                                      .dueDate = document::moneyWord(*d.kind) + u"期限"_s,
                                      .discount = true,
                                      .salespersons = true,
                                      .money = document::moneyBlock(*d.kind),
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  // The list's filter sets each caption above its box, shows its dates long
  // and opens its lists on what is typed.
  d.filter.captionsAbove = true;
  // These filter settings come after describePartnerHeader, which receives the whole descriptor
  // and fills it in.
  d.filter.longDates = true;
  d.filter.listsOpenWhileTyping = true;
  // The report filters: the customer's number, settlement and the stamps on
  // the fourth row, the source number and warehouse on the fifth, the dates
  // below them.
  d.reportFilterOrder = {u"wldwdh"_s, u"jzfs"_s, u"sfsh"_s, u"sfzf"_s, u"yddh"_s, u"ckmc"_s,
                         u"|"_s,      u"kdrq"_s, u"fkqx"_s};
  d.lines = {document::DocumentLines{.shape = &document::pricedLines()}};
  d.paidNeverNegative = true;
  d.settings =
      document::partnerKindSettings(side.partner, {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s}},
                                    document::moneyWord(*d.kind), document::QuantityDefault::AfterPartner);
  d.defaultPriceSource = u"6"_s;
  d.voucher = document::settlingVoucher(*d.kind, side.due);
  // The -1 is the direction of the stock movement: a line of 5 lowers the stock by 5 and a line of
  // -3 raises it by 3, which is why a negative quantity is explained as goods coming in.
  d.texts = document::stockPostingTexts(-1);
  d.texts.negativeQuantityMeaning = u"代表商品入库的意思"_s;
  // Must follow the assignment of d.texts, which would otherwise replace the texts added here.
  document::addPaidTexts(d.texts, *d.kind, !d.refusesNegativeLines);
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
