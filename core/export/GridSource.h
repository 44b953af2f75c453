#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

namespace sd::exporting {

// What a grid export writes: the grid's model (roles of core/data/FieldRoles.h:
// captions and displayed texts as DisplayRole, field names and stored values
// in their own roles), its visible columns in display order, and the
// displayed texts of its footers.
struct GridSource {
  const QAbstractItemModel* model = nullptr;
  // Model columns in display order; empty means every column in model order.
  QList<int> columns;
  // Footer texts by model column, top footer row first ("记录数", "合计",
  // sums). A column without footers has no entry.
  QMap<int, QStringList> footers;
};

// Progress of a long export: called after each row with the rows done and
// the total; answering false stops the export.
using Progress = std::function<bool(int done, int total)>;

// The columns an export writes, in order.
QList<int> exportColumns(const GridSource& grid);
// The title of a column: its caption with the first "|" of a two-level
// caption taken out ("数量|入库" gives "数量入库").
QString columnTitle(const GridSource& grid, int column);
// The displayed text of a cell; a tick without text is "是" or "否".
QString cellText(const GridSource& grid, int row, int column);
// The stored value of a cell (invalid when the model has none).
QVariant cellValue(const GridSource& grid, int row, int column);
// The number of footer rows: the most any exported column has.
int footerRowCount(const GridSource& grid);
// Footer row `f` (from 0) of a column, empty when it has none.
QString footerText(const GridSource& grid, int f, int column);
// The model column whose field name is `field`, or -1.
int fieldColumn(const GridSource& grid, const QString& field);

// The width of a text in the columns of a workbook or text file: ASCII
// characters count 1, every other character 2.
int textWidth(const QString& text);

}  // namespace sd::exporting
