/*
 * Turns a grid's current view into the input of an export, the model plus the model column numbers
 * of the visible fields, and installs a hook that does so afresh each time it is called.
 */
#include "core/dictionary/ShownGridSource.h"

#include "core/export/GridExport.h"
#include "core/grid/DataGrid.h"
#include "core/grid/ExportHook.h"

namespace sd::dictionary {

exporting::GridSource shownGridSource(const grid::DataGrid& grid) {
  exporting::GridSource source;
  source.model = grid.model();
  for (const QString& field : grid.columns()) {
    if (!grid.isColumnShown(field)) continue;
    const int column = grid.modelColumn(field);
    // A negative index names no model column, so the field is left out together with its footers.
    if (column < 0) continue;
    source.columns << column;
    QStringList footers;
    for (int f = 0; f < grid.footerRowCount(); ++f) {
      if (grid.footer(field, f).kind != grid::FooterKind::None) footers << grid.footerText(field, f);
    }
    if (!footers.isEmpty()) source.footers.insert(column, footers);
  }
  return source;
}

void connectGridExport() {
  grid::exportHook() = [](grid::DataGrid& grid, const QString& fileStem) {
    exporting::exportGrid(shownGridSource(grid), false, fileStem);
  };
}

}  // namespace sd::dictionary
