#include "core/dictionary/RecordPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/DbError.h"
#include "core/dictionary/FieldForm.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

RecordPage::RecordPage(const RecordPageDescriptor& descriptor, QWidget* parent)
    : QWidget(parent),
      d_(descriptor),
      grid_(new grid::DataGrid(this)),
      panel_(new QWidget(this)),
      add_(new QPushButton(QStringLiteral("添加&N"), panel_)),
      edit_(new QPushButton(QStringLiteral("修改&E"), panel_)),
      remove_(new QPushButton(QStringLiteral("删除&D"), panel_)),
      save_(new QPushButton(QStringLiteral("保存&S"), panel_)),
      cancel_(new QPushButton(QStringLiteral("取消&C"), panel_)) {
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setModel(&rows_);
  // The grid's columns exist before the first rows, so that a saved layout
  // applies to them.
  grid::setGridColumns(rows_, *grid_, d_.columns);
  grid::setGridSorting(*grid_, QString(), QStringLiteral("cli"), true);
  grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, edit_, remove_, save_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* boxes = new QGridLayout;
  fields_ = new FieldForm(d_.fields, panel_, boxes, d_.boxColumns);
  fields_->limitTexts(d_.table);
  auto* left = new QVBoxLayout(panel_);
  left->setContentsMargins(0, 0, 0, 0);
  left->addLayout(buttons);
  left->addLayout(boxes);
  if (!d_.gridBelow) left->addStretch();
  QBoxLayout* layout = d_.gridBelow ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
  layout->addWidget(panel_);
  layout->addWidget(grid_, 1);

  connect(add_, &QPushButton::clicked, this, &RecordPage::add);
  connect(edit_, &QPushButton::clicked, this, &RecordPage::edit);
  connect(remove_, &QPushButton::clicked, this, &RecordPage::remove);
  connect(save_, &QPushButton::clicked, this, &RecordPage::post);
  connect(cancel_, &QPushButton::clicked, this, &RecordPage::cancel);
  connect(fields_, &FieldForm::enterPressed, this, [this] {
    if (editing_) post();
  });
  connect(&rows_, &data::RecordSet::currentRowChanged, this, [this] {
    if (!editing_) showCurrent();
  });
  setEditing(false);
}

RecordPage::~RecordPage() { fields_->releasePickers(); }

QWidget* RecordPage::box(const QString& column) const { return fields_->box(column); }

void RecordPage::load(const db::Connection& conn, const QString& code, QString* failure) {
  if (code.isEmpty()) {
    rows_.setQuery(conn, d_.emptySql);
  } else {
    rows_.setQuery(conn, d_.selectSql, {code});
  }
  rows_.open();
  // Only the owner's code and the stored columns are written; the rest
  // (a partner's name) is shown.
  for (int i = 0; i < rows_.fieldCount(); ++i) {
    const QString name = rows_.fieldName(i);
    rows_.setFieldWritable(name, name == QStringLiteral("id") || name == d_.keyColumn || d_.storedColumns.contains(name));
  }
  for (const grid::GridColumn& c : d_.columns) {
    rows_.setCaption(c.field, c.title);
    if (!c.format.isEmpty()) grid::setDisplayFormat(rows_, c.format, c.field);
  }
  fields_->reloadItems(failure);
  setEditing(false);
  showCurrent();
}

void RecordPage::copyFrom(const db::Connection& conn, const QString& code) {
  load(conn, code);
  QList<QVariantMap> copies;
  for (int r = 0; r < rows_.rowCount(); ++r) {
    QVariantMap values;
    for (const QString& field : rows_.fieldNames()) {
      if (field != QStringLiteral("id") && field != d_.keyColumn) values.insert(field, rows_.value(r, field));
    }
    copies << values;
  }
  clear();
  for (const QVariantMap& values : copies) rows_.appendRow(values);
  rows_.setCurrentRow(rows_.rowCount() > 0 ? 0 : -1);
  showCurrent();
}

void RecordPage::clear() {
  if (rows_.rowCount() > 0) rows_.removeRows(0, rows_.rowCount());
  rows_.acceptChanges();
  setEditing(false);
  showCurrent();
}

void RecordPage::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setEditing(false);
}

void RecordPage::setEditing(bool editing) {
  editing_ = editing;
  if (!editing) editedRow_ = -1;
  add_->setEnabled(!editing && !readOnly_);
  edit_->setEnabled(!editing && !readOnly_);
  remove_->setEnabled(!editing && !readOnly_);
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
  fields_->setEditable(editing);
  grid_->setEnabled(!editing);
}

void RecordPage::showCurrent() {
  const int row = rows_.currentRow();
  if (row >= 0 && row < rows_.rowCount()) {
    fields_->load(rows_, row);
  } else {
    fields_->clear();
  }
}

void RecordPage::add() {
  setEditing(true);
  editedRow_ = -1;
  fields_->clear();
  if (!d_.fields.isEmpty()) box(d_.fields.first().column)->setFocus();
  presetNew();
}

void RecordPage::edit() {
  const int row = rows_.currentRow();
  if (rows_.rowCount() == 0 || row < 0) {
    ui::information(QStringLiteral("没有要修改的数据!"));
    return;
  }
  setEditing(true);
  editedRow_ = row;
  if (!d_.fields.isEmpty()) box(d_.fields.first().column)->setFocus();
}

void RecordPage::remove() {
  const int row = rows_.currentRow();
  if (rows_.rowCount() == 0 || row < 0) {
    ui::information(QStringLiteral("没有要删除的数据!"));
    return;
  }
  if (!ui::confirm(QStringLiteral("真的要删除这条数据吗?"), ui::Answer::Yes, ui::kInformationTitle)) return;
  rows_.removeRows(row, 1);
  showCurrent();
}

bool RecordPage::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  if (box) box->setFocus();
  return false;
}

int RecordPage::findRow(const QString& column, const QString& value, int except) const {
  for (int r = 0; r < rows_.rowCount(); ++r) {
    if (r != except && rows_.value(r, column).toString().compare(value, Qt::CaseInsensitive) == 0) return r;
  }
  return -1;
}

bool RecordPage::post() {
  if (!editing_) return false;
  if (!fields_->check() || !checkRow()) return false;
  const QVariantMap values = fields_->values();
  if (!d_.duplicateColumn.isEmpty()) {
    const QString value = values.value(d_.duplicateColumn).toString();
    if (findRow(d_.duplicateColumn, value, editedRow_) >= 0) {
      if (!d_.duplicateRefusal.isEmpty()) {
        return refuse(d_.duplicateRefusal.arg(value), box(d_.duplicateColumn));
      }
      if (!d_.duplicateQuestion.isEmpty() && !ui::confirm(d_.duplicateQuestion.arg(value))) {
        box(d_.duplicateColumn)->setFocus();
        return false;
      }
    }
  }
  store(values);
  return true;
}

void RecordPage::store(const QVariantMap& values) {
  const int row = editedRow_ >= 0 ? editedRow_ : rows_.appendRow();
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (rows_.fieldIndex(it.key()) >= 0) rows_.setValue(row, it.key(), it.value());
  }
  setEditing(false);
  rows_.setCurrentRow(row);
  showCurrent();
}

void RecordPage::cancel() {
  if (!editing_) return;
  setEditing(false);
  showCurrent();
}

void RecordPage::saveTo(const db::Connection& conn, const QString& code) {
  for (int r = 0; r < rows_.rowCount(); ++r) {
    if (rows_.value(r, d_.keyColumn).toString() != code) rows_.setValue(r, d_.keyColumn, code);
  }
  rows_.applyDelta(conn, d_.table);
}

}  // namespace sd::dictionary
