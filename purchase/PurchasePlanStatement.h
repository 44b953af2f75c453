#pragma once

#include <QList>
#include <QString>

#include "core/dictionary/FilterDescription.h"
#include "core/reportwindow/ReportDescriptor.h"
#include "core/grid/GridColumn.h"

namespace sd::purchase {

// What the purchase-plan analysis and the purchase-plan picker share.
//
// The shortage rule over the goods (sp_spb as hh) and their stock summed
// over all warehouses (b.sumkcsl, 0 without a stock row): a goods item is
// short when its reasonable stock sphlkcl is above 0 and its stock below
// it; cysl, the quantity to buy, is the difference. Stopped goods are short
// too.
inline const QString kShortageCondition = QStringLiteral("hh.sphlkcl > 0 and coalesce(b.sumkcsl, 0) < hh.sphlkcl");
// The goods, default supplier, stock (sumkcsl) and shortage (cysl) columns.
extern const QString kShortageColumns;

// The short goods ordered by code, with the query's conditions and limit.
QString purchasePlanSql(const document::ReportQuery& query);

// The columns both list: mrgysbh, mrgysmc, spbh, spmc, spgg, spflmc, spdwmc,
// cysl, sphlkcl, sumkcsl (the three quantities summed), sptxm, spty.
QList<grid::GridColumn> purchasePlanColumns();

// The boxes of both filter dialogs: the goods boxes, "默认供应商编号" (the
// partner picker) and "默认供应商名称%", and the user-defined columns.
const dictionary::FilterDescription& purchasePlanFilter();
inline const QString kDefaultSupplierKey = QStringLiteral("hh.mrgysbh");

}  // namespace sd::purchase
