/*
 * Builds the pieces that filter dialogs over goods share: pickers that fill a box from a window,
 * and the ordered list of boxes itself. lineFilterItems puts the goods-code and category pickers
 * into its boxes, while documentPickers adds them and the warehouse picker to the basic-data set.
 * Apart from columns the caller passes in, the conditions name columns of hh, so a filtered
 * statement must join sp_spb under that alias.
 */
#include "goods/LinePickerFilters.h"

#include "basic/DocumentPickers.h"
#include "basic/FilterPickers.h"
#include "basic/TreeDictionaries.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MultiSelectPicker.h"
#include "goods/GoodsFilter.h"
#include "goods/GoodsPick.h"
#include "goods/GoodsPicker.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using dictionary::FilterItem;
using enum dictionary::FilterKind;

// The context is set before the run so that the picker opens in Choose mode, and the choice comes
// back through goodsPick(). When the run fails, `code` and `name` keep their old values.
dictionary::FilterPicker goodsCodeFilterPicker() {
  return {[](QString& code, QString& name) {
            GoodsPicker& picker = obtainGoodsPicker();
            picker.setContext({.mode = document::PickMode::Choose}, true);
            if (!dictionary::runPicker(picker)) return false;
            code = goodsPick().spbh;
            name = goodsPick().spmc;
            return true;
          },
          [] { freeGoodsPicker(); }};
}

dictionary::FilterPicker warehousesFilterPicker() {
  return dictionary::kindFilterPicker<&basic::warehouseFilterPicker>();
}

document::HeaderPickers documentPickers() {
  document::HeaderPickers p = basic::documentHeaderPickers();
  p.warehouses = warehousesFilterPicker();
  p.goods = goodsCodeFilterPicker();
  p.goodsCategory = basic::treeFilterPicker<basic::TreeDictionary::GoodsCategories>();
  p.customColumns = customColumnsFilter(u"hh"_s, true);
  return p;
}

FilterItem unitFilterItem(const QString& label, const QString& column) {
  return {.kind = Combo, .label = label, .column = column, .itemsSql = u"select dwmc from sp_dwb order by dwmc"_s};
}

// `codeColumn` is a parameter because lists take the goods code from different tables: the stock
// list passes b.spbh, the alarm list hh.spbh.
QList<FilterItem> lineFilterItems(const QString& codeColumn, const FilterItem& unit, const QList<FilterItem>& before,
                                  const QList<FilterItem>& after) {
  QList<FilterItem> items{
      {.kind = Equals, .label = u"商品编号"_s, .column = codeColumn, .picker = goodsCodeFilterPicker()},
      {.kind = Contains, .label = u"商品名称%"_s, .column = u"hh.spmc"_s, .shortIndex = true},
      {.kind = Subtree,
       .label = u"分类名称"_s,
       .column = u"hh.spflbh"_s,
       .picker = basic::treeFilterPicker<basic::TreeDictionary::GoodsCategories>()},
      unit,
      {Contains, u"商品规格%"_s, u"hh.spgg"_s},
      {.kind = Contains, .label = u"条码%"_s, .column = u"hh.sptxm"_s, .related = kGoodsBarcodeSearch},
  };
  items << before << FilterItem{Contains, u"商品描述%"_s, u"hh.spms"_s} << after;
  return items;
}

}  // namespace sd::goods
