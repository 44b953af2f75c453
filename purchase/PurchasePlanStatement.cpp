/*
 * Holds the query parts, grid columns and filter boxes shared by the analysis window and the
 * picker. The select list names the fields, the grid columns refer to them by those names, and the
 * shortage condition uses the same stock expression as the computed shortage, so a change to one
 * has to be carried through the others.
 */
#include "purchase/PurchasePlanStatement.h"

#include "basic/PartnerWindows.h"
#include "goods/GoodsFilter.h"
#include "goods/LinePickerFilters.h"
#include "stock/StockColumns.h"
#include "stock/StockStatements.h"

namespace sd::purchase {

using namespace Qt::StringLiterals;
using enum dictionary::FilterKind;

// coalesce turns a missing stock row into 0; otherwise the difference would be null. With sphlkcl
// 20, stock 5 gives cysl 15, no stock row gives 20 and stock -3 gives 23; stock 20 fails the
// condition, so a listed cysl is always above 0.
const QString kShortageColumns =
    u"hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.sphlkcl, hh.mrgysbh, hh.mrgysmc, "
    "coalesce(b.sumkcsl, 0) as sumkcsl, hh.sphlkcl - coalesce(b.sumkcsl, 0) as cysl"_s;

// The shortage rule is passed apart from the query, so it holds whatever the user filters by.
QString purchasePlanSql(const document::ReportQuery& query) {
  return stock::goodsTotalStockSql(kShortageColumns, {kShortageCondition}, query);
}

// Each key must match a field or alias in kShortageColumns.
QList<grid::GridColumn> purchasePlanColumns() {
  return QList<grid::GridColumn>{{u"mrgysbh"_s, u"默认供应商编号"_s, 90}, {u"mrgysmc"_s, u"默认供应商名称"_s, 150}} +
         stock::goodsLeadColumns() +
         QList<grid::GridColumn>{grid::quantityColumn(u"cysl"_s, u"应采购数量"_s, 70, true),
                                 grid::quantityColumn(u"sphlkcl"_s, u"合理库存量"_s, 70, true),
                                 grid::quantityColumn(u"sumkcsl"_s, u"库存数量"_s, 70, true),
                                 {u"sptxm"_s, u"条码"_s, 96},
                                 {u"spty"_s, u"停用"_s, 40}};
}

// The supplier box is keyed by kDefaultSupplierKey, the same key the picker gives as
// partnerFilterKey; this is how the caller's partner finds its box. The code must match exactly,
// the name only in part.
const dictionary::FilterDescription& purchasePlanFilter() {
  static const dictionary::FilterDescription d{
      .sections = {{.columns = 1,
                    .items =
                        goods::lineFilterItems(u"hh.spbh"_s, goods::unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s), {},
                                               {{.kind = Equals,
                                                 .label = u"默认供应商编号"_s,
                                                 .column = kDefaultSupplierKey,
                                                 .picker = basic::partnerFilterPicker()},
                                                {Contains, u"默认供应商名称%"_s, u"hh.mrgysmc"_s}})}},
      .customColumns = goods::customColumnsFilter(u"hh"_s, true)};
  return d;
}

}  // namespace sd::purchase
