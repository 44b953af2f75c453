#pragma once

#include <QString>
#include <functional>

namespace sd::grid {

class DataGrid;

// Exports a grid to a file the operator chooses, named from `fileStem`; the
// grid dialogs' "导出&C" buttons call it. The application connects the
// export of core/export here at start-up; while it is empty those buttons
// are disabled.
using GridExport = std::function<void(DataGrid& grid, const QString& fileStem)>;
GridExport& exportHook();

}  // namespace sd::grid
