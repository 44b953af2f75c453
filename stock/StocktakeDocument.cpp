#include "stock/StocktakeDocument.h"

#include "core/dictionary/FilterDescription.h"
#include "core/document/windows/DocumentColumns.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"
#include "goods/LinePickerFilters.h"
#include "stock/StocktakeEntryForm.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using document::HeaderBox;
using document::SettingKind;
using grid::GridColumn;
using R = document::HeaderRole;

// The save's questions: counts below 0 (the grid stands on the first) and
// prices below 0.
bool stocktakeLineQuestions(data::RecordSet& lines) {
  if (grid::hasValueBelow(lines, u"pdsl"_s, u"0"_s) &&
      !ui::confirmInformation(u"存在着一些商品的盘点数量小于零,是否真的要保存?"_s)) {
    return false;
  }
  return !grid::hasValueBelow(lines, u"dj"_s, u"0"_s) ||
         ui::confirmInformation(u"存在着一些商品的单价小于零,是否真的要保存?"_s);
}

// The warehouse the form holds; a stocktake is never saved without one.
std::optional<document::HeaderRefusal> hasWarehouse(const QVariantMap& values) {
  if (!values.value(u"ckbh"_s).toString().isEmpty()) return std::nullopt;
  return document::HeaderRefusal{u"盘点仓库不能为空!"_s, u"ckmc"_s};
}

void describeHeader(document::DocumentDescriptor& d) {
  const QString date = u"盘点日期"_s;
  d.header = {{R::Date, date, u"kdrq"_s, u"DateTimePicker1"_s},
              {R::HandlerCode, u"经办人编号"_s, u"jbrbh"_s, u"Edit1"_s},
              {R::HandlerName, u"经办人姓名"_s, u"jbrxm"_s, u"Edit2"_s},
              {R::Kept, u"盘点仓库"_s, u"ckmc"_s, u"Edit120"_s, u"ckbh"_s},
              {R::Kept, u"商品分类名称"_s, u"spflmc"_s, u"Edit121"_s, u"spflbh"_s},
              {R::Number, u"单据编号"_s, u"djbh"_s, u"Edit6"_s},
              {R::Text, u"备注"_s, u"bz"_s, u"Edit10"_s, {}, 3}};
  d.checks = {hasWarehouse};

  d.headerColumns = {{u"djbh"_s, u"单据编号"_s, 88},
                     grid::dateTimeColumn(u"kdrq"_s, date, 70),
                     {u"ckmc"_s, u"盘点仓库"_s, 80},
                     {u"spflmc"_s, u"商品分类名称"_s, 80},
                     grid::amountColumn(u"ze"_s, u"盘点总额"_s)};
  d.headerColumns << document::stampColumns() << GridColumn{u"bz"_s, u"备注"_s, 150};

  const QList<FilterItem> items = {
      {.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"djbh"_s, .upperCase = true},
      {FilterKind::Contains, u"备注%"_s, u"bz"_s},
      {.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"jbrbh"_s, .picker = d.pickers.person},
      {FilterKind::Equals, u"经办人姓名"_s, u"jbrxm"_s},
      {FilterKind::Flag, u"审核"_s, u"sfsh"_s, {u"Y"_s, u"N"_s}},
      {FilterKind::Flag, u"作废"_s, u"sfzf"_s, {u"Y"_s, u"N"_s}},
      {.kind = FilterKind::KindList,
       .label = u"盘点仓库"_s,
       .column = u"ckmc"_s,
       .itemsSql = u"select ckmc from sp_ckb order by ckmc"_s,
       .picker = d.pickers.warehouses,
       .pickCaption = u"多仓库"_s},
      {.kind = FilterKind::Subtree, .label = u"商品分类名称"_s, .column = u"spflbh"_s,
       .picker = d.pickers.goodsCategory},
      {FilterKind::DateRange, date, u"kdrq"_s}};
  d.filter.sections = {{4, items}};
}

document::DocumentDescriptor buildStocktakes() {
  document::DocumentDescriptor d;
  d.kind = document::findKind(u"sppd");
  d.name = u"商品盘点"_s;
  d.action = u"kcgl_sppdgl"_s;
  d.helpFolder = u"库存管理\\商品盘点"_s;
  d.rightsForm = u"f2"_s;
  d.pickers = goods::documentPickers();
  describeHeader(d);
  d.setLines(document::stocktakeLines());
  d.lineQuestions = stocktakeLineQuestions;
  d.auditRefusal = negativeCountRefusal;
  d.settings = {{SettingKind::Handler, u"jbr"_s, u"经办人"_s},
                {SettingKind::Price, u"dj"_s, u"单价"_s},
                {SettingKind::Cursor, u"gbwz"_s, u"光标位置"_s},
                {SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s}};
  d.texts = {
      .auditQuestion = u"审核过后,商品的库存数量将会相应的调整,单据将不能修改与删除,真的要审核吗?"_s,
      .unauditQuestion = u"反审过后,商品的库存数量将会相应的调整,单据将可以修改与删除,真的要反审吗?"_s,
      .voidQuestion = u"作废过后,商品的库存数量将会相应的调整,单据将不能反审与删除,真的要作废吗?"_s,
  };
  d.openEntry = openStocktakeEntryForm;
  return d;
}

}  // namespace

QString negativeCountRefusal(data::RecordSet& lines) {
  if (!grid::hasValueBelow(lines, u"pdsl"_s, u"0"_s)) return {};
  return u"商品编号"_s + lines.value(lines.currentRow(), u"spbh"_s).toString() + u"的盘点数量不能小于0!"_s;
}

const document::DocumentDescriptor& stocktakes() {
  static const document::DocumentDescriptor d = buildStocktakes();
  return d;
}

}  // namespace sd::stock
