#pragma once

#include <QList>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumn.h"

namespace sd::stock {

// Grid columns of the stock windows: a quantity ("sl"), a price ("dj") or an
// amount ("je"), optionally summed in the footer, and a date-time.
grid::GridColumn quantity(const QString& field, const QString& title, int width = 70, bool summed = false);
grid::GridColumn price(const QString& field, const QString& title, int width = 90);
grid::GridColumn amount(const QString& field, const QString& title, int width = 90);
grid::GridColumn dateTime(const QString& field, const QString& title, int width);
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
