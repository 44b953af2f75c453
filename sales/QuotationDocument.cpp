#include "sales/QuotationDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "sales/SalesPicks.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

document::DocumentDescriptor buildQuotations() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"xsbj");
  d.name = u"销售报价"_s;
  d.action = u"xsgl_xsbjgl"_s;
  d.helpFolder = u"销售管理\\销售报价"_s;
  d.printsCompanyContact = true;
  d.pickers = goods::documentPickers();
  document::describePartnerHeader(d, {.date = u"报价日期"_s,
                                      .partner = u"客户"_s,
                                      .partnerNumber = false,
                                      .discount = true,
                                      .salespersons = true,
                                      .stampFiltersLast = true,
                                      .typedFilterLists = true});
  // The list's filter sets each caption above its box, shows its dates long
  // and opens its lists on what is typed.
  d.filter.captionsAbove = true;
  d.filter.longDates = true;
  d.filter.listsOpenWhileTyping = true;
  d.lines = {document::DocumentLines{.shape = &document::unlinkedPricedLines()}};
  d.refusesNegativeLines = true;
  // The report filters are the shipment's without the boxes the kind lacks.
  d.reportFilterOrder = salesShipments().reportFilterOrder;
  // The shipment's layout of the defaults: the quantity after the customer.
  d.settings = document::partnerKindSettings(u"客户"_s, {}, {}, document::QuantityDefault::AfterPartner);
  d.priceSources = document::priceSourcesWithoutStockCost();
  // A quotation offers the goods' quotation price unless its settings name another source.
  d.defaultPriceSource = u"3"_s;
  d.texts = document::goneAsNothingToPost(document::postingTextsWithoutStock());
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = quotationOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& salesQuotations() {
  static const document::DocumentDescriptor d = buildQuotations();
  return d;
}

}  // namespace sd::sales
