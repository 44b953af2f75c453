#include "requisitions/RequisitionDocuments.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/LinePickerFilters.h"
#include "stock/InternalDocuments.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::requisitions {
namespace {

using document::SettingKind;

// What tells the four kinds apart besides their catalogue row: the word of
// their date and department ("领用", "领料", "归还") and the price source
// of new lines.
struct Values {
  QStringView code;
  QString word;
  QString priceSource;
};

// A requisition takes goods out of its warehouse (sign -1), a return brings
// them back (1): the warehouse's caption and the questions follow the sign.
document::DocumentDescriptor buildRequisition(const Values& v) {
  document::DocumentDescriptor d;
  d.kind = document::findKind(v.code);
  d.name = d.kind->caption.toString();
  d.action = u"kcgl_"_s + d.code() + u"gl"_s;
  d.helpFolder = u"库存管理\\"_s + d.name;
  d.pickers = goods::documentPickers();
  const QString warehouse = d.kind->sign < 0 ? u"出库仓库"_s : u"入库仓库"_s;
  const QString department = v.word + u"部门"_s;
  document::describeInternalHeader(d, {.date = v.word + u"日期"_s, .warehouse = warehouse, .department = department});
  // The department's name reads blue on its aqua ground.
  for (document::HeaderBox& b : d.header) {
    if (b.role == document::HeaderRole::TreePicked) b.blueText = true;
  }
  // The date, the handler, the warehouse, the department and the number on
  // one row, the remark under them.
  d.headerPairs = 6;
  // A code typed into a line added in the grid always fills it.
  d.lines = {
      document::DocumentLines{.shape = &document::stockLines(), .addedLineCode = document::AddedLineCode::None}};
  d.refusesNegativeLines = true;
  // Written with the department before the warehouse; shown with the
  // warehouse right after the handler.
  d.settings = document::internalKindSettings(
      {{SettingKind::TreePicked, u"bmmc"_s, department}, {SettingKind::Warehouse, u"ckmc"_s, warehouse, u"jbr"_s}});
  d.defaultPriceSource = v.priceSource;
  // "帮助&K" first, at the left of "确定&Y" and "退出&Q".
  d.settingsHelpOnLeft = true;
  d.texts = document::stockPostingTexts(d.kind->sign);
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = stock::internalOtherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& useRequisitions() {
  static const document::DocumentDescriptor d = buildRequisition({u"lyd", u"领用"_s, u"6"_s});
  return d;
}

const document::DocumentDescriptor& useReturns() {
  static const document::DocumentDescriptor d = buildRequisition({u"lyghd", u"归还"_s, u"2"_s});
  return d;
}

const document::DocumentDescriptor& materialRequisitions() {
  static const document::DocumentDescriptor d = buildRequisition({u"lld", u"领料"_s, u"6"_s});
  return d;
}

const document::DocumentDescriptor& materialReturns() {
  static const document::DocumentDescriptor d = buildRequisition({u"llghd", u"归还"_s, u"2"_s});
  return d;
}

}  // namespace sd::requisitions
