/*
 * Searches the shown cells of a grid for a text and puts that search behind a small dialog.
 * findNext() hands the typed text, the tick and the grid's current cell to findInGrid() and makes
 * the hit the new current cell, so the next call goes on behind it. The dialog keeps no search
 * position of its own: a user who clicks another cell moves the starting point too.
 */
#include "core/grid/GridFind.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/grid/DataGrid.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/Messages.h"

namespace sd::grid {

QModelIndex findInGrid(const DataGrid& grid, const QString& text, const QModelIndex& from, bool currentColumnOnly) {
  const QAbstractItemModel* model = grid.model();
  if (!model || text.isEmpty() || model->rowCount() == 0) return {};
  // The model columns in the order the grid shows them.
  QList<int> columns;
  const QHeaderView* header = grid.horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical)) continue;
    if (currentColumnOnly && from.isValid() && logical != from.column()) continue;
    columns << logical;
  }
  // This happens when the search is limited to the column of `from` and that column is hidden.
  if (columns.isEmpty()) return {};
  const int rows = model->rowCount();
  const int cells = rows * int(columns.size());
  int start = -1;  // the place of `from` among the cells
  if (from.isValid()) {
    const int at = int(columns.indexOf(from.column()));
    // With 4 shown columns, row 2 and the second shown column give 2 * 4 + 1 = 9, so the search
    // begins at cell 10. If the column of `from` is not among the searched ones, 7 is used and row
    // 2 is searched from its first cell.
    start = from.row() * int(columns.size()) + (at < 0 ? -1 : at);
  }
  // The last step comes back to the starting cell, so a text held by the current cell alone is
  // still found.
  for (int step = 1; step <= cells; ++step) {
    const int cell = ((start + step) % cells + cells) % cells;
    const QModelIndex index = model->index(cell / int(columns.size()), columns[cell % columns.size()]);
    if (index.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)) return index;
  }
  return {};
}

GridFindDialog::GridFindDialog(DataGrid* grid)
    : QDialog(grid),
      grid_(grid),
      text_(new QLineEdit(this)),
      column_(new QCheckBox(QStringLiteral("只查找当前列"), this)) {
  setWindowTitle(QStringLiteral("查找"));
  text_->setObjectName(QStringLiteral("findText"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("查找内容"), text_);
  form->addRow(QString(), column_);
  auto* next = new QPushButton(QStringLiteral("查找下一个&N"), this);
  next->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("关闭&Q"), this);
  close->setAutoDefault(false);
  connect(next, &QPushButton::clicked, this, &GridFindDialog::findNext);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  QHBoxLayout* buttons = ui::buttonRow({}, {next, close});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

bool GridFindDialog::findNext() {
  // grid_ is a QPointer and turns null when the grid is destroyed.
  if (!grid_ || text_->text().isEmpty()) return false;
  const QModelIndex found = findInGrid(*grid_, text_->text(), grid_->currentIndex(), column_->isChecked());
  if (!found.isValid()) {
    ui::information(QStringLiteral("没有找到\"%1\"!").arg(text_->text()));
    return false;
  }
  grid_->setCurrentIndex(found);  // which scrolls it into view
  return true;
}

}  // namespace sd::grid
