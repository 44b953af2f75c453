#pragma once

#include "core/export/GridSource.h"

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {

// The grid as an export writes it: the shown columns in display order with
// their footers.
exporting::GridSource shownGridSource(const grid::DataGrid& grid);

// Connects the grid dialogs' "导出&C" (grid::exportHook) to the export of the
// shown grid; the client does this at start-up.
void connectGridExport();

}  // namespace sd::dictionary
