#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QRect>
#include <QRegion>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include "core/grid/DataGrid.h"

namespace sd::test {

// Whether all of `area` (in `widget`'s coordinates) lies inside `widget` and
// each widget it lies in, up to its window: nothing of it is cut away.
inline bool wholeInItsWindow(const QWidget* widget, const QRect& area) {
  QRect seen = area;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    seen &= w->rect();
    if (w->isWindow()) break;
    seen.translate(w->pos());
  }
  return seen.size() == area.size();
}

// The titles and cells of `grid`'s shown columns that the operator cannot
// see whole: cut by the grid's own edges or by a window the grid lies in
// ("title:spbh", "2:spbh"). The grid must be shown.
inline QStringList cellsNotWhollyShown(const grid::DataGrid& grid) {
  const QHeaderView* titles = grid.horizontalHeader();
  QStringList cut;
  for (const QString& field : grid.columns()) {
    const int column = grid.modelColumn(field);
    if (column < 0 || grid.isColumnHidden(column)) continue;
    const QRect title(titles->sectionViewportPosition(column), 0, titles->sectionSize(column), titles->height());
    if (!wholeInItsWindow(titles->viewport(), title)) cut << QStringLiteral("title:") + field;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
      if (!wholeInItsWindow(grid.viewport(), grid.visualRect(grid.model()->index(row, column)))) {
        cut << QString::number(row) + QLatin1Char(':') + field;
      }
    }
  }
  return cut;
}

// Where the cursor of `line` is drawn (the box scrolls its text as it paints).
inline int drawnCursorX(QLineEdit* line) {
  line->repaint();
  return line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// The part of `view` not masked away, in the coordinates of `grid`.
inline QRegion unmaskedPart(const QWidget* view, const QWidget* grid) {
  const QRegion part = view->mask().isEmpty() ? QRegion(view->rect()) : view->mask();
  return part.translated(view->mapTo(grid, QPoint(0, 0)));
}

// Types `rest` into `cell`, the open editor of a cell of `grid` holding the
// first character typed, one key at a time as the operator does. After each
// key the operator must see the whole text: its first character where it
// began (nothing scrolled out of sight at the start), the cursor after the
// last one inside the editor and clear of its buttons, and the editor wholly within the grid's
// viewport and its window, within the frozen columns' view when it opened
// there and clear of it when not. Answers what was not seen, as "<text so
// far>: <what>"; empty when all was.
inline QStringList typeSeeingWhole(QLineEdit* cell, const grid::DataGrid& grid, const QString& rest) {
  QStringList unseen;
  const QTableView* frozen = nullptr;
  for (const QTableView* view : grid.findChildren<QTableView*>()) {
    if (view != &grid && view->isVisible()) frozen = view;
  }
  const bool inFrozen = frozen && frozen->isAncestorOf(cell);
  cell->home(false);
  const int start = drawnCursorX(cell);
  cell->end(false);
  for (const QChar key : rest) {
    QTest::keyClicks(cell, QString(key));
    const QString text = cell->text();
    const auto miss = [&unseen, &text](const char* what) { unseen << text + QStringLiteral(": ") + QLatin1String(what); };
    const int end = drawnCursorX(cell);
    if (end - start < cell->fontMetrics().horizontalAdvance(text) - 1) miss("start scrolled out of sight");
    if (end >= cell->width()) miss("end beyond the editor");
    // A button of the editor ("…") covers what lies under it.
    for (const QWidget* button : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (button->isVisible() && button->x() > start && end >= button->x()) miss("end under a button of the editor");
    }
    const QRegion at(QRect(cell->mapTo(&grid, QPoint(0, 0)), cell->size()));
    if (!wholeInItsWindow(cell, cell->rect()) || !at.subtracted(unmaskedPart(grid.viewport(), &grid)).isEmpty()) {
      miss("editor cut by the grid or its window");
    }
    if (frozen && inFrozen && !at.subtracted(unmaskedPart(frozen, &grid)).isEmpty()) miss("editor cut by the frozen columns' view");
    if (frozen && !inFrozen && !at.intersected(unmaskedPart(frozen, &grid)).isEmpty()) miss("editor under the frozen columns");
  }
  return unseen;
}

}  // namespace sd::test
