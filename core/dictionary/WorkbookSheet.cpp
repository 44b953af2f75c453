#include "core/dictionary/WorkbookSheet.h"

#include <cmath>

namespace sd::dictionary {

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

QString workbookNumberText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return QString::number(static_cast<qint64>(value));  // also turns -0 into "0"
  }
  return QString::number(value, 'g', 15);
}

}  // namespace sd::dictionary
