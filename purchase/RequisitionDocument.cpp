/*
 * Describes the purchase requisition as one constant descriptor that list, entry form and reports
 * can share. The builder fills it block by block from the kind's catalogue row, and the accessor
 * keeps the result for the life of the program.
 */
#include "purchase/RequisitionDocument.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "purchase/PurchasePicks.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::SettingKind;

// Runs once per form, not while the descriptor is built, because each pick is made for the form it
// is given.
void requisitionOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({supplierGoodsPick(form), stockAlarmPick(form), purchasePlanPick(form)});
}

document::DocumentDescriptor buildRequisitions() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"cgsq");
  d.name = u"采购申请"_s;
  d.action = u"cggl_cgsqgl"_s;
  d.helpFolder = u"采购管理\\采购申请"_s;
  d.pickers = goods::documentPickers();
  // Boxes not named here keep their defaults; the initialisers must stay in the order the fields
  // are declared.
  document::describePartnerHeader(d, {.date = u"申请日期"_s,
                                      .department = u"申请部门"_s,
                                      .partner = u"供应商"_s,
                                      .partnerNumber = false,
                                      .plannedArrival = u"计划到货日期"_s,
                                      .discount = true,
                                      .currencyFilterAfterStamps = true});
  d.lines = {document::DocumentLines{.shape = &document::unlinkedPricedLines()}};
  d.refusesNegativeLines = true;
  // The empty argument stands where the purchase return passes its money word, as this kind
  // handles no money.
  d.settings = document::partnerKindSettings(u"供应商"_s, {{SettingKind::TreePicked, u"sqbm"_s, u"申请部门"_s}}, {},
                                             document::QuantityDefault::AfterPartner);
  d.priceSources = document::priceSourcesWithoutStockCost();
  d.texts = document::goneAsNothingToPost(document::postingTextsWithoutStock());
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = requisitionOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& purchaseRequisitions() {
  static const document::DocumentDescriptor d = buildRequisitions();
  return d;
}

}  // namespace sd::purchase
