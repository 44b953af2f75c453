#pragma once

#include "core/export/GridSource.h"

namespace sd::grid {
class DataGrid;
}

namespace sd::dictionary {

// The grid as an export writes it: the shown columns in display order with
// their footers.
exporting::GridSource shownGridSource(const grid::DataGrid& grid);

}  // namespace sd::dictionary
