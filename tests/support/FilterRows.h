#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QStringList>

#include "core/dictionary/FilterDialog.h"

// The rows of a filter dialog as they stand on screen, read from its grids.
namespace sd::test {

// Each row of the dialog's boxes as the captions read from left to right,
// a caption once for every cell its box takes: "审核 作废 进货日期 进货日期"
// is two boxes and a date range over two cells. A dialog with several
// sections gives the rows of each in turn.
inline QStringList filterRows(const dictionary::FilterDialog& dialog) {
  QStringList rows;
  for (const QGridLayout* grid : dialog.findChildren<QGridLayout*>()) {
    QMap<int, QMap<int, QString>> captions;  // row, label column: caption
    QMap<int, QMap<int, int>> cells;         // row, label column: cells of its box
    for (int i = 0; i < grid->count(); ++i) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      QWidget* widget = grid->itemAt(i)->widget();
      if (!widget) continue;
      if (dialog.captionsAbove()) {
        // A caption line with a button ("多仓库") holds the caption's label.
        const auto* label = qobject_cast<QLabel*>(widget);
        if (!label) label = widget->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (row % 2 == 0 && label) {
          captions[row / 2][column] = label->text();
          cells[row / 2][column] = columnSpan;
        }
        continue;
      }
      if (column % 2 == 0) {
        if (const auto* label = qobject_cast<QLabel*>(widget)) captions[row][column] = label->text();
      } else {
        cells[row][column - 1] = (columnSpan + 1) / 2;
      }
    }
    for (auto r = captions.cbegin(); r != captions.cend(); ++r) {
      QStringList line;
      for (auto c = r->cbegin(); c != r->cend(); ++c) {
        for (int n = 0; n < cells.value(r.key()).value(c.key(), 1); ++n) line << c.value();
      }
      rows << line.join(QLatin1Char(' '));
    }
  }
  return rows;
}

// The rows of a dialog built from a filter description.
inline QStringList filterRows(const dictionary::FilterDescription& description) {
  const dictionary::FilterDialog dialog(description, {});
  return filterRows(dialog);
}

}  // namespace sd::test
