#pragma once

#include <QList>

#include "core/grid/GridColumn.h"

namespace sd::document {

// The goods lines of the trade documents as the list window's lower grid
// shows them, and as the entry form's line grid does.
QList<grid::GridColumn> tradeLineColumns();
QList<grid::GridColumn> tradeEntryLineColumns();

}  // namespace sd::document
