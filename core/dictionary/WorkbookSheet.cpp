/*
 * Stores worksheet texts, either as one row's sorted cell list or as a hash over the whole sheet,
 * and formats numbers for them. Both setters trim first and treat a blank text as a removal.
 */
#include "core/dictionary/WorkbookSheet.h"

#include <algorithm>
#include <cmath>

namespace sd::dictionary {

QString WorkbookRow::cell(int column) const {
  for (const Cell& c : cells) {
    if (c.column == column) return c.text;
  }
  return {};
}

void WorkbookRow::setCell(int column, const QString& text) {
  if (column < 1) return;
  const QString trimmed = text.trimmed();
  // Cells come in column order: the new one goes last.
  if (cells.isEmpty() || cells.constLast().column < column) {
    if (!trimmed.isEmpty()) cells.append({column, trimmed});
    return;
  }
  // With columns 1, 3 and 5 stored, setting 4 finds the cell of column 5 and inserts before it,
  // which keeps the order.
  const auto at =
      std::lower_bound(cells.begin(), cells.end(), column, [](const Cell& c, int wanted) { return c.column < wanted; });
  if (at != cells.end() && at->column == column) {
    if (trimmed.isEmpty()) {
      cells.erase(at);
    } else {
      at->text = trimmed;
    }
  } else if (!trimmed.isEmpty()) {
    cells.insert(at, {column, trimmed});
  }
}

QString WorkbookSheet::cell(int row, int column) const { return cells_.value(key(row, column)); }

void WorkbookSheet::setCell(int row, int column, const QString& text) {
  if (row < 1 || column < 1) return;
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    cells_.remove(key(row, column));
    return;
  }
  cells_.insert(key(row, column), trimmed);
  rows_ = std::max(rows_, row);
  columns_ = std::max(columns_, column);
}

WorkbookRow WorkbookSheet::row(int row) const {
  WorkbookRow r{row, {}};
  // The hash has no order, so probing the columns upwards is what gives the cells in column order.
  for (int c = 1; c <= columns_; ++c) {
    const auto it = cells_.constFind(key(row, c));
    if (it != cells_.constEnd()) r.cells.append({c, *it});
  }
  return r;
}

QString workbookNumberText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  // Below 1e15 a whole double converts to qint64 exactly; 1e15 itself goes on to the last line and
  // gives "1e+15".
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return QString::number(static_cast<qint64>(value));  // also turns -0 into "0"
  }
  return QString::number(value, 'g', 15);
}

}  // namespace sd::dictionary
