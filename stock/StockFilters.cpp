/*
 * Builds the search boxes of the stock windows' filter dialogs and the two checklists behind the
 * history's multi-value boxes. The descriptions are static objects made at first use and handed
 * out by reference. Their columns carry the table aliases b, d and hh, so a statement has to
 * define the aliases its window's filter names. A checklist leaves its choice in a ChecklistPick
 * record, from which the box's picker copies it.
 */
#include "stock/StockFilters.h"

#include "basic/TreeDictionaries.h"
#include "core/dictionary/GlobalForms.h"
#include "core/kinds/StockHistoryTexts.h"
#include "goods/GoodsFilter.h"
#include "goods/LinePickerFilters.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using dictionary::FilterItem;
using enum dictionary::FilterKind;

namespace {

// A multi-value box: a name of its list, or a value its checklist wrote.
FilterItem multiValueItem(const QString& label, const QString& column, const QString& pickCaption,
                          dictionary::FilterPicker picker, const QStringList& items, const QString& itemsSql = {}) {
  // The choices come either as fixed items or from itemsSql: the warehouse box passes an empty
  // list and a query, the two history boxes pass their texts and no query.
  return {.kind = KindList,
          .label = label,
          .column = column,
          .items = items,
          .itemsSql = itemsSql,
          .picker = picker,
          .pickCaption = pickCaption};
}

// The column is a parameter because the statements hold the warehouse name under different
// aliases: d.ckmc in the stock query and the cost analysis, b.ckmc in the history.
FilterItem warehouseItem(const QString& column) {
  return multiValueItem(u"仓库名称"_s, column, u"多仓库"_s, goods::warehousesFilterPicker(), {},
                        u"select ckmc from sp_ckb order by ckmc"_s);
}

}  // namespace

// One record for the whole program, returned by reference so that the checklist can write into it.
// A later choice replaces the earlier one.
ChecklistPick& docTypeFilter() {
  static ChecklistPick pick;
  return pick;
}

ChecklistPick& operationFilter() {
  static ChecklistPick pick;
  return pick;
}

// The table and the name column stay empty, since the choices come from historyKindCaptions and
// not from a table. The two lambdas give access to the status and the value of docTypeFilter().
const dictionary::MultiSelectDescriptor& docTypeChecklist() {
  static const dictionary::MultiSelectDescriptor d{u"Tsp_find_djlx_select_frm"_s,
                                                   u"选择单据类型"_s,
                                                   {},
                                                   {},
                                                   u"单据类型"_s,
                                                   []() -> int& { return docTypeFilter().pickerStatus; },
                                                   []() -> QString& { return docTypeFilter().value; },
                                                   &document::historyKindCaptions};
  return d;
}

// Works as docTypeChecklist does, but on a record of its own; with a shared one, choosing
// operations would overwrite the chosen document types.
const dictionary::MultiSelectDescriptor& operationChecklist() {
  static const dictionary::MultiSelectDescriptor d{u"Tsp_find_cz_select_frm"_s,
                                                   u"选择操作"_s,
                                                   {},
                                                   {},
                                                   u"操作"_s,
                                                   []() -> int& { return operationFilter().pickerStatus; },
                                                   []() -> QString& { return operationFilter().value; },
                                                   &document::historyOperationTexts};
  return d;
}

// The goods code is tested on b.spbh and the unit on hh.spdwmc, so a statement used with this
// filter needs both aliases besides the d of the warehouse box.
const dictionary::FilterDescription& stockFilter() {
  static const dictionary::FilterDescription d{
      .sections = {{.columns = 1,
                    .items = goods::lineFilterItems(u"b.spbh"_s, goods::unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s),
                                                    {}, {warehouseItem(u"d.ckmc"_s)})}},
      .customColumns = goods::customColumnsFilter(u"hh"_s, true)};
  return d;
}

// The goods code is tested on hh.spbh here, not on b.spbh. The shared goods boxes come as code,
// name, category, unit, specification, bar code and description; move(4, 2) takes the
// specification from index 4 to index 2, ahead of the category. A change to the order in
// lineFilterItems would make it move another box.
const dictionary::FilterDescription& alarmFilter() {
  static const dictionary::FilterDescription d = [] {
    QList<FilterItem> items =
        goods::lineFilterItems(u"hh.spbh"_s, goods::unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s));
    // 商品编号, 商品名称%, 商品规格%, 分类名称, 库存单位, 条码%, 商品描述%.
    items.move(4, 2);
    return dictionary::FilterDescription{.sections = {{.columns = 1, .items = items}},
                                         .customColumns = goods::customColumnsFilter(u"hh"_s, true)};
  }();
  return d;
}

// The type and operation boxes take their lists from the same functions as their checklists, so
// both offer the same texts. Only the operation date starts ticked, which keeps the first listing
// from running over the whole history.
const dictionary::FilterDescription& historyFilter() {
  static const dictionary::FilterDescription d{
      .sections = {{.columns = 2,
                    .items = {{.kind = Equals,
                               .label = u"商品编号"_s,
                               .column = u"b.spbh"_s,
                               .picker = goods::goodsCodeFilterPicker()},
                              {Contains, u"商品名称%"_s, u"hh.spmc"_s},
                              {Contains, u"商品规格%"_s, u"hh.spgg"_s},
                              {Contains, u"条码%"_s, u"hh.sptxm"_s},
                              {.kind = Subtree,
                               .label = u"分类名称"_s,
                               .column = u"hh.spflbh"_s,
                               .picker = basic::treeFilterPicker<basic::TreeDictionary::GoodsCategories>()},
                              goods::unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s),
                              {.kind = Equals, .label = u"单据编号"_s, .column = u"b.djbh"_s, .upperCase = true},
                              warehouseItem(u"b.ckmc"_s),
                              multiValueItem(u"单据类型"_s, u"b.djlx"_s, u"多类型"_s,
                                             checklistPicker<&docTypeChecklist>(), document::historyKindCaptions()),
                              multiValueItem(u"操作"_s, u"b.cz"_s, u"多操作"_s, checklistPicker<&operationChecklist>(),
                                             document::historyOperationTexts()),
                              {.kind = DateRange, .label = u"操作日期"_s, .column = u"b.czrq"_s, .tickedAtFirst = true},
                              {.kind = DateRange, .label = u"单据日期"_s, .column = u"b.kdrq"_s}}}},
      .customColumns = goods::customColumnsFilter(u"hh"_s, true)};
  return d;
}

}  // namespace sd::stock
