/*
 * Gives the export writers one shared reading of a GridSource: which columns to write, and the
 * titles, cell texts, stored values and footers in them. Column arguments are model columns, not
 * positions in the exported list.
 */
#include "core/export/GridSource.h"

#include "core/data/FieldRoles.h"

namespace sd::exporting {

QList<int> exportColumns(const GridSource& grid) {
  if (!grid.model) return {};
  if (!grid.columns.isEmpty()) return grid.columns;
  QList<int> all;
  for (int c = 0; c < grid.model->columnCount(); ++c) all.append(c);
  return all;
}

QString columnTitle(const GridSource& grid, int column) {
  QString caption = grid.model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  // Only the first bar goes: "a|b|c" becomes "ab|c".
  const qsizetype bar = caption.indexOf(QLatin1Char('|'));
  if (bar >= 0) caption.remove(bar, 1);
  return caption;
}

QString cellText(const GridSource& grid, int row, int column) {
  const QModelIndex cell = grid.model->index(row, column);
  const QString text = cell.data(Qt::DisplayRole).toString();
  // A tick shows no text; it is written as the answer it shows.
  if (const QVariant tick = cell.data(Qt::CheckStateRole); text.isEmpty() && tick.isValid()) {
    // A partially checked tick also counts as "否".
    return tick.toInt() == Qt::Checked ? QStringLiteral("是") : QStringLiteral("否");
  }
  return text;
}

QVariant cellValue(const GridSource& grid, int row, int column) {
  return grid.model->data(grid.model->index(row, column), data::kRawValueRole);
}

int footerRowCount(const GridSource& grid) {
  int count = 0;
  for (int column : exportColumns(grid)) {
    // Columns may have footer lists of different lengths; footerText() fills the shorter ones with
    // empty text.
    count = std::max(count, int(grid.footers.value(column).size()));
  }
  return count;
}

QString footerText(const GridSource& grid, int f, int column) {
  return grid.footers.value(column).value(f);
}

int fieldColumn(const GridSource& grid, const QString& field) {
  if (!grid.model) return -1;
  // Searches the whole model, so a field is found even when its column is not exported.
  for (int c = 0; c < grid.model->columnCount(); ++c) {
    const QString name = grid.model->headerData(c, Qt::Horizontal, data::kFieldNameRole).toString();
    if (name.compare(field, Qt::CaseInsensitive) == 0) return c;
  }
  return -1;
}

int textWidth(const QString& text) {
  int width = 0;
  for (QChar ch : text) {
    // A surrogate pair is one character: its high half has already counted 2.
    if (ch.isLowSurrogate()) continue;
    width += ch.unicode() < 0x80 ? 1 : 2;
  }
  return width;
}

}  // namespace sd::exporting
