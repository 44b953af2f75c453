/*
 * Describes the goods search dialog as data: which boxes it shows, which column each box tests and
 * which picker or value list helps to fill it. No query runs here. goodsFilter() gathers the
 * general items in one list, appends the customer and supplier groups made by relationItems(),
 * then adds a second section for creation and modification. The frame of user-defined columns
 * comes from customColumnsFilter(), which also serves statements that give the goods table an
 * alias.
 */
#include "goods/GoodsFilter.h"

#include "basic/PartnerWindows.h"
#include "basic/PersonnelWindows.h"
#include "basic/TreeDictionaries.h"
#include "goods/CustomColumnSchema.h"
#include "goods/Goods.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::FilterItem;
using enum dictionary::FilterKind;

// The boxes of one side's goods records (customers in sp_sp_khb, suppliers
// in sp_sp_gysb): a goods item matches when one of its records meets every
// filled box of the side.
QList<FilterItem> relationItems(const QString& who, const QString& table, const QString& partner,
                                const QString& partNumber, const QString& nameKey) {
  // The subquery is tied to the outer row through sp_spb.spbh, so the outer statement must expose
  // the table under that name. The left join keeps records whose partner is absent from sp_wldwb,
  // so they can still match by code or part number. All three items carry this same text and
  // differ only in what they match.
  const QString exists = u"select 1 from "_s + table + u" a left join sp_wldwb b on a."_s + partner +
                         u" = b.wldwbh where a.spbh = sp_spb.spbh"_s;
  return {{.kind = Equals,
           .label = who + u"编号"_s,
           .column = partner,
           .picker = basic::partnerFilterPicker(),
           .exists = exists,
           .match = u"a."_s + partner},
          {.kind = Contains, .label = who + u"名称%"_s, .column = nameKey, .exists = exists, .match = u"b.wldwmc"_s},
          {.kind = Contains,
           .label = who + u"料号%"_s,
           .column = partNumber,
           .exists = exists,
           .match = u"a."_s + partNumber}};
}

}  // namespace

dictionary::FilterCustomColumns customColumnsFilter(const QString& alias, bool documentsOnly, int valueWidth) {
  return {.shown = true,
          .alias = alias,
          .documentsOnly = documentsOnly,
          .isColumnCode = &isCustomColumnCode,
          .valueWidth = valueWidth};
}

dictionary::FilterDescription goodsFilter() {
  const auto flag = [](const QString& label, const QString& column) {
    return FilterItem{.kind = Combo, .label = label, .column = column, .items = {u"Y"_s, u"N"_s}, .editable = false};
  };
  // The picked person is compared by code with Equals, while the names beside it are separate
  // Contains boxes.
  const auto person = [](const QString& label, const QString& column) {
    return FilterItem{.kind = Equals, .label = label, .column = column, .picker = basic::personFilterPicker()};
  };
  QList<FilterItem> goods{
      {.kind = Contains, .label = u"商品编号%"_s, .column = u"spbh"_s, .shortIndex = true},
      {.kind = Contains, .label = u"商品名称%"_s, .column = u"spmc"_s, .shortIndex = true},
      {.kind = Subtree,
       .label = u"分类名称"_s,
       .column = u"spflbh"_s,
       .picker = basic::treeFilterPicker<basic::TreeDictionary::GoodsCategories>()},
      {.kind = Combo,
       .label = u"库存单位"_s,
       .column = u"spdwmc"_s,
       .itemsSql = u"select dwmc from sp_dwb order by dwmc"_s},
      {.kind = Contains, .label = u"条码%"_s, .column = u"sptxm"_s, .related = kBarcodeSearch},
      {Contains, u"商品规格%"_s, u"spgg"_s},
  };
  // The last argument is only the key of the name box: the condition itself reads b.wldwmc, for
  // customers and suppliers alike.
  goods << relationItems(u"客户"_s, u"sp_sp_khb"_s, u"khbh"_s, u"khlh"_s, u"khmc"_s);
  goods << relationItems(u"供应商"_s, u"sp_sp_gysb"_s, u"gysbh"_s, u"gyslh"_s, u"gysmc"_s);
  // The maximum of 1 fits a discount kept as a fraction, the same range the goods import accepts.
  goods << FilterItem{.kind = NumberRange, .label = u"折扣(0到1)"_s, .column = u"spzk"_s, .maximum = 1}
        << flag(u"不打折"_s, u"spbdz"_s) << flag(u"停用"_s, u"spty"_s)
        << FilterItem{Contains, u"商品描述%"_s, u"spms"_s} << FilterItem{Contains, u"备注%"_s, u"spbz"_s};
  // The empty alias addresses sp_spb itself, false admits every user-defined column, and 200
  // replaces the default value width of 300.
  return {.sections = {{.columns = 3, .items = goods},
                       {.columns = 3,
                        .items = {{DateRange, u"创建日期"_s, u"cj_rq"_s},
                                  person(u"创建人编号"_s, u"cj_rbh"_s),
                                  {Contains, u"创建人姓名%"_s, u"cj_rxm"_s},
                                  {DateRange, u"修改日期"_s, u"xg_rq"_s},
                                  person(u"修改人编号"_s, u"xg_rbh"_s),
                                  {Contains, u"修改人姓名%"_s, u"xg_rxm"_s}}}},
          .customColumns = customColumnsFilter({}, false, 200)};
}

}  // namespace sd::goods
