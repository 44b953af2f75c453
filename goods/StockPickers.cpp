/*
 * Describes two pickers over stock: goods whose total stock is below their lower limit, and the
 * single stock rows by warehouse. Both select the same goods columns and name their quantity
 * sumkcsl, but it is a sum over all warehouses in the first and one row's quantity in the second.
 * Both read long lists by page, so each paging condition has to follow the order of its list.
 */
#include "goods/StockPickers.h"

#include "goods/CustomColumns.h"
#include "goods/GoodsFilter.h"
#include "goods/LinePickerFilters.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using data::FieldKind::Real;
using enum dictionary::FilterKind;

const auto quantity = [](const QString& f, const QString& t) { return grid::quantityColumn(f, t); };
const auto price = [](const QString& f, const QString& t) { return grid::priceColumn(f, t); };
// Changes a copy of the ordinary quantity column, so only the column built here is bold.
const auto boldQuantity = [](const QString& f, const QString& t) {
  grid::GridColumn c = grid::quantityColumn(f, t);
  c.bold = true;
  return c;
};

// Leaves out the goods code, which one list takes from hh and the other from b. It has no comma at
// either end, so each select list adds its own. The text is a global of this file, so the picker
// functions must not be called from another file's static initialisers.
const QString kStockGoodsColumns =
    u"hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx, hh.spkcsx, hh.spcbj, "
    "hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk"_s;

}  // namespace

// Stock is summed per goods before the join, so each goods row appears once: 3 and 4 in two
// warehouses give 7, listed under a limit of 10 but not of 7. Goods without stock rows count as 0
// and are listed when their limit is positive; a null limit never matches. No warehouse condition
// is set, as the limit is compared with the total. No quantity column is named either, so a pick
// takes the caller's default quantity, not the shortage.
const LinePickerDescriptor& stockAlarmPicker() {
  static const LinePickerDescriptor d{
      .className = u"Tsp_kcbjselect_frm"_s,
      .caption = u"库存报警信息"_s,
      .filterClass = u"Tsp_kcbjselect_find_frm"_s,
      .optionSection = u"kcbj"_s,
      .pageCaption = u"     库存数量小于库存下限     "_s,
      .layoutKey = u"sp_kcbj2_frm"_s,
      .columns = {{u"spbh"_s, u"商品编号"_s, 60},
                  {u"spmc"_s, u"商品名称"_s, 150},
                  {u"spgg"_s, u"商品规格"_s, 80},
                  {u"spflmc"_s, u"分类名称"_s, 80},
                  {u"spdwmc"_s, u"库存单位"_s, 60},
                  quantity(u"spkcsx"_s, u"库存上限"_s),
                  quantity(u"spkcxx"_s, u"库存下限"_s),
                  boldQuantity(u"sumkcsl"_s, u"库存数量"_s),
                  {u"sptxm"_s, u"条码"_s, 96},
                  {u"spty"_s, u"停用"_s, 40},
                  {u"spms"_s, u"商品描述"_s, 150}},
      .selectList = u"hh.spbh, "_s + kStockGoodsColumns + u", coalesce(b.sumkcsl, 0) as sumkcsl"_s,
      .from =
          u"sp_spb hh left join (select spbh, sum(kcsl) as sumkcsl from sp_spkcb group by spbh) b "
          "on hh.spbh = b.spbh"_s,
      .orderBy = u"hh.spbh"_s,
      .condition = u"coalesce(b.sumkcsl, 0) < hh.spkcxx"_s,
      .filter = {.sections = {{.columns = 1,
                               .items = lineFilterItems(u"hh.spbh"_s, unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s))}},
                 .customColumns = customColumnsFilter(u"hh"_s, true)},
      .lineKinds = {1},
      .paging = {data::kFirstPageRows, {u"spbh"_s}, u"hh.spbh > ?"_s},
      .footerRows = 2,
      .sumColumn = u"sumkcsl"_s,
  };
  return d;
}

// Goods can appear several times, once per stock row. The page condition compares warehouse name
// and code as a pair, in the order of `orderBy`: after ("A", "100") come ("A", "101") and ("B",
// "001"), but not ("A", "099"). Comparing the code alone would lose ("B", "001"). The warehouse
// filter key equals the column of the box passed as `after`, so change both together.
const LinePickerDescriptor& stockPicker() {
  static const LinePickerDescriptor d{
      .className = u"Tsp_spkcselect_frm"_s,
      .caption = u"商品库存信息"_s,
      .filterClass = u"Tsp_spkcselect2_find_frm"_s,
      .optionSection = u"spkc"_s,
      .layoutKey = u"sp_spkc2_frm"_s,
      .columns = {{u"spbh"_s, u"商品编号"_s, 60},
                  {u"spmc"_s, u"商品名称"_s, 150},
                  {u"spgg"_s, u"商品规格"_s, 80},
                  {u"spdwmc"_s, u"库存单位"_s, 60},
                  {u"spflbh"_s, u"商品分类编号"_s, 80},
                  {u"spflmc"_s, u"分类名称"_s, 80},
                  price(u"spcbj"_s, u"成本价"_s),
                  price(u"spjj"_s, u"进价"_s),
                  price(u"spbj"_s, u"报价"_s),
                  price(u"spzdbj"_s, u"最低报价"_s),
                  price(u"sppfj"_s, u"批发价"_s),
                  price(u"spsj"_s, u"零售价"_s),
                  {u"spty"_s, u"停用"_s, 40},
                  {u"sptxm"_s, u"条码"_s, 100},
                  quantity(u"spkcxx"_s, u"库存下限"_s),
                  quantity(u"spkcsx"_s, u"库存上限"_s),
                  quantity(u"sumkcsl"_s, u"库存数量"_s),
                  {u"spbdz"_s, u"不打折"_s, 40},
                  {u"spzk"_s, u"折扣"_s, 60, u"common"_s, {}, Real},
                  {u"spms"_s, u"商品描述"_s, 200},
                  {u"ckmc"_s, u"仓库名称"_s, 100}},
      .selectList = u"b.spbh, d.ckmc, "_s + kStockGoodsColumns + u", coalesce(b.kcsl, 0) as sumkcsl"_s,
      .from = u"sp_spkcb b left join sp_spb hh on hh.spbh = b.spbh left join sp_ckb d on d.ckbh = b.ckbh"_s,
      .orderBy = u"d.ckmc, b.spbh"_s,
      .warehouseCondition = u"d.ckmc = ?"_s,
      .warehouseFilterKey = u"d.ckmc"_s,
      .filter = {.sections = {{.columns = 1,
                               .items = lineFilterItems(u"b.spbh"_s, unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s), {},
                                                        {{.kind = KindList,
                                                          .label = u"仓库名称"_s,
                                                          .column = u"d.ckmc"_s,
                                                          .picker = warehousesFilterPicker()}})}},
                 .customColumns = customColumnsFilter(u"hh"_s, true)},
      .lineKinds = {1, 2, 4},
      .reloadOnShow = true,
      .paging = {data::kFirstPageRows, {u"ckmc"_s, u"spbh"_s}, u"(d.ckmc, b.spbh) > (?, ?)"_s},
      .footerRows = 2,
      .sumColumn = u"sumkcsl"_s,
  };
  return d;
}

}  // namespace sd::goods
