#pragma once

#include <QList>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumn.h"

namespace sd::stock {

// The stock quantity a stock list is about: sumkcsl "库存数量", summed, bold.
grid::GridColumn stockQuantity();

// The goods columns of the stock windows in the order they list them:
// spbh, spmc, spgg, spflmc, spdwmc.
QList<grid::GridColumn> goodsLeadColumns();

// Rows of disabled goods (spty "Y") in red.
grid::RowColors disabledRed(const data::RecordSet& rows, int row);

// The text of a field of a row; empty when the set has no such field.
QString fieldText(const data::RecordSet& rows, int row, const QString& field);

}  // namespace sd::stock
