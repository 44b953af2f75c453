#include "stock/InternalDocuments.h"

#include "core/dictionary/FlatMember.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/LineTarget.h"
#include "goods/DocumentLinePicks.h"
#include "goods/LinePickerFilters.h"
#include "goods/StockPickers.h"
#include "stock/StockFilters.h"
#include "stock/StockLists.h"
#include "stock/StructurePicker.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

using document::SettingKind;

// A code typed into a line added in the grid always fills it, the code of
// the line above too.
constexpr document::AddedLineCode kEveryCodeTyped = document::AddedLineCode::None;

// What the two kinds share: stock lines, every price source with the
// retail price first, and the posting questions of a stock change.
document::DocumentDescriptor buildInternal(QStringView code, const QString& name,
                                           const document::InternalHeader& header,
                                           const QList<document::SettingItem>& boxes,
                                           const QList<document::SettingItem>& afterQuantity = {}) {
  document::DocumentDescriptor d;
  d.kind = document::findKind(code);
  d.name = name;
  d.action = u"kcgl_"_s + d.code() + u"gl"_s;
  d.helpFolder = u"库存管理\\"_s + name;
  d.pickers = goods::documentPickers();
  document::describeInternalHeader(d, header);
  d.lines = {document::DocumentLines{.shape = &document::stockLines(), .addedLineCode = kEveryCodeTyped}};
  d.settings = document::internalKindSettings(boxes, true, afterQuantity);
  d.defaultPriceSource = u"6"_s;
  d.texts = {
      .auditQuestion = u"审核过后,商品的库存数量将会相应的调整,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,商品的库存数量将会相应的调整,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,商品的库存数量将会相应的调整,单据将不能反审与删除,真的要作废吗?"_s,
  };
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = internalOtherPicks;
  return d;
}

bool pickReason(QComboBox& combo) { return dictionary::pickIntoCombo(adjustReasons(), combo); }

document::DocumentDescriptor buildAdjustments() {
  const document::ListedBlock reason{.caption = u"库存调整原因"_s,
                                     .column = u"kctzyy"_s,
                                     .table = u"sp_kctzyyb"_s,
                                     .pick = pickReason,
                                     .failure = u"添加库存调整原因时出现错误,可能是数据库连接中断引起的!"_s,
                                     .several = checklistPicker<&adjustReasonFilterPicker>(),
                                     .severalCaption = u"多原因"_s};
  document::DocumentDescriptor d = buildInternal(
      u"kctz", u"库存调整"_s,
      {.date = u"调整日期"_s,
       .warehouse = u"调整仓库"_s,
       .listed = reason,
       .hint = u"数量填入正值代表增加库存,负值代表减少库存"_s},
      {{SettingKind::Warehouse, u"ckmc"_s, u"调整仓库"_s}}, {{SettingKind::Listed, u"kctzyy"_s, u"库存调整原因"_s}});
  // The settings ask before proposing a negative quantity.
  d.texts.negativeQuantityMeaning = u"代表商品出库的意思"_s;
  d.headerCaptionsAbove = true;
  d.settingsHelpOnLeft = true;
  return d;
}

document::DocumentDescriptor buildTransfers() {
  document::DocumentDescriptor d = buildInternal(
      u"spdb", u"商品调拨"_s,
      {.date = u"调拨日期"_s, .warehouse = u"出库仓库"_s, .receivingWarehouse = u"入库仓库"_s},
      {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s}, {SettingKind::Warehouse, u"rkckmc"_s, u"入库仓库"_s}});
  d.refusesNegativeLines = true;
  d.texts.documentNoun = u"商品调拨"_s;
  d.checks = {document::differentWarehouses(u"出库仓库与入库仓库不能为相同的仓库!"_s)};
  d.settingsChecks = d.checks;
  d.headerCaptionsAbove = true;
  d.settingsHelpOnLeft = true;
  return d;
}

document::DocumentDescriptor buildProductionReceipts() {
  document::DocumentDescriptor d =
      buildInternal(u"scrk", u"生产入库"_s, {.date = u"入库日期"_s, .warehouse = u"入库仓库"_s},
                    {{SettingKind::Warehouse, u"ckmc"_s, u"入库仓库"_s}});
  // Finished goods are valued at their purchase price, no line of them is
  // negative, and the questions say which way the stock goes.
  d.defaultPriceSource = u"2"_s;
  d.refusesNegativeLines = true;
  d.texts = document::stockPostingTexts(d.kind->sign);
  // Stepping onto another kind names it without "单" ("上一笔不是生产入库!").
  d.texts.documentNoun = d.name;
  return d;
}

// Goods issued out of the issuing warehouse (the first set, which makes the
// total) and goods received into the receiving one, which may be the same;
// the catalogue names both sets and holds a document to a line in each.
document::DocumentDescriptor buildAssemblies() {
  document::DocumentDescriptor d = buildInternal(
      u"zzycx", u"组装与拆卸"_s,
      {.date = u"发生日期"_s, .warehouse = u"出库仓库"_s, .receivingWarehouse = u"入库仓库"_s, .total = {}},
      {{SettingKind::Warehouse, u"ckmc"_s, u"出库仓库"_s}, {SettingKind::Warehouse, u"rkckmc"_s, u"入库仓库"_s}});
  d.lines = {document::DocumentLines{.shape = &document::stockLines(),
                                     .quantityTotalObject = u"YMemo60"_s,
                                     .amountTotalObject = u"YMemo61"_s,
                                     .addedLineCode = kEveryCodeTyped},
             document::DocumentLines{.shape = &document::stockLines(),
                                     .warehouseColumn = u"rkckbh"_s,
                                     .makesTotal = false,
                                     .quantityTotalObject = u"YMemo62"_s,
                                     .amountTotalObject = u"YMemo63"_s,
                                     .names = {.codeBox = u"Edit51"_s,
                                               .barcodeBox = u"Edit71"_s,
                                               .addButton = u"SpeedButton71"_s,
                                               .deleteButton = u"SpeedButton101"_s,
                                               .deleteAllButton = u"SpeedButton_2delall"_s,
                                               .goodsButton = u"SpeedButton81"_s,
                                               .otherButton = u"SpeedButton1111"_s,
                                               .otherMenu = u"PopupMenu41"_s,
                                               .grid = u"DBGridEh3"_s},
                                     .addedLineCode = kEveryCodeTyped}};
  d.refusesNegativeLines = true;
  d.texts.documentNoun = d.name;
  d.otherPicks = assemblyOtherPicks;
  return d;
}

}  // namespace

void internalOtherPicks(document::DocumentTarget& form) {
  for (int set = 0; set < form.lineSetCount(); ++set) {
    form.lineTargetOf(set).setOtherPicks({goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false, set)});
  }
}

void assemblyOtherPicks(document::DocumentTarget& form) {
  // Either side offers both ways: an assembly receives the structure's goods
  // from its issued components, a disassembly the reverse.
  for (int set = 0; set < form.lineSetCount(); ++set) {
    form.lineTargetOf(set).setOtherPicks({structurePick(u"商品构造表--组装"_s, form, 1, 0),
                                          structurePick(u"商品构造表--拆卸"_s, form, 0, 1),
                                          goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false, set)});
  }
}

const document::DocumentDescriptor& stockAdjustments() {
  static const document::DocumentDescriptor d = buildAdjustments();
  return d;
}

const document::DocumentDescriptor& stockTransfers() {
  static const document::DocumentDescriptor d = buildTransfers();
  return d;
}

const document::DocumentDescriptor& productionReceipts() {
  static const document::DocumentDescriptor d = buildProductionReceipts();
  return d;
}

const document::DocumentDescriptor& assemblies() {
  static const document::DocumentDescriptor d = buildAssemblies();
  return d;
}

}  // namespace sd::stock
