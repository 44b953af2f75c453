/*
 * Shows the rows of user-defined columns in a two-column grid and reads the operator's entries
 * back. rows_ and boxes_ run in parallel: index r is the same grid row in both, and setRows
 * rebuilds them together. The typed text lives only in the combo boxes until rows() copies it out.
 */
#include "core/dictionary/CustomColumnFrame.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sd::dictionary {
namespace {

constexpr int kCaptionColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kCaptionWidth = 200;
constexpr int kShownRows = 5;

}  // namespace

CustomColumnFrame::CustomColumnFrame(QWidget* parent) : QWidget(parent), grid_(new QTableWidget(0, 2, this)) {
  setObjectName(QStringLiteral("Tsp_sp_zdyl_find_frm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  grid_->setHorizontalHeaderLabels({QStringLiteral("列名称"), QStringLiteral("列内容")});
  grid_->verticalHeader()->hide();
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setColumnWidth(kCaptionColumn, kCaptionWidth);
  setValueWidth(300);
}

void CustomColumnFrame::setRows(const QList<CustomColumnRow>& rows) {
  rows_ = rows;
  // The grid owns the boxes set as cell widgets, so the pointers are dropped before it discards
  // its contents.
  boxes_.clear();
  grid_->clearContents();
  grid_->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < rowCount(); ++r) {
    auto* caption = new QTableWidgetItem(rows_.at(r).caption);
    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid_->setItem(r, kCaptionColumn, caption);
    auto* box = new QComboBox(grid_);
    box->setObjectName(rows_.at(r).code);
    box->setEditable(true);
    // Typed text stays in the edit line and is not added to the drop-down entries when Enter is
    // pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(customColumnChoices(rows_.at(r)));
    box->setCurrentIndex(0);
    grid_->setCellWidget(r, kValueColumn, box);
    boxes_ << box;
  }
  const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
  // Room for one to five rows: 0 rows still reserve one, 3 reserve three, 12 reserve five and the
  // rest scroll.
  grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                          rowHeight * qBound(1, rowCount(), kShownRows) + 2 * grid_->frameWidth());
}

// Fills a copy, so rows_ keeps its values as setRows received them. The text is handed over
// untrimmed; customColumnConditions trims it.
QList<CustomColumnRow> CustomColumnFrame::rows() const {
  QList<CustomColumnRow> rows = rows_;
  for (int r = 0; r < rowCount(); ++r) rows[r].value = boxes_.at(r)->currentText();
  return rows;
}

QComboBox* CustomColumnFrame::valueBox(const QString& code) const {
  for (int r = 0; r < rowCount(); ++r) {
    if (rows_.at(r).code == code) return boxes_.at(r);
  }
  return nullptr;
}

void CustomColumnFrame::setValueWidth(int width) {
  grid_->setColumnWidth(kValueColumn, width);
  grid_->setMinimumWidth(kCaptionWidth + width + 2 * grid_->frameWidth());
}

void CustomColumnFrame::focusValue(const QString& code) {
  QComboBox* box = valueBox(code);
  if (!box) return;
  const int row = static_cast<int>(boxes_.indexOf(box));
  grid_->setCurrentCell(row, kValueColumn);
  // Scrolls by the caption's item because the value cell holds a widget and no item.
  grid_->scrollToItem(grid_->item(row, kCaptionColumn));
  box->setFocus();
  if (QLineEdit* edit = box->lineEdit()) edit->selectAll();
}

}  // namespace sd::dictionary
