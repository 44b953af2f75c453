/*
 * Keeps an owner's side rows in memory and edits them one at a time through a set of boxes. load()
 * or copyFrom() fills rows_, add() or edit() opens the boxes, post() checks them and store()
 * writes them into rows_, and saveTo() sends the changes to the database. The widgets come later
 * than the rows, so state set before then (editing_, readOnly_, items_, arrangements_) is kept in
 * members and applied by buildWidgets(). Code that must not cause a build reads fields_ directly
 * instead of calling fields().
 */
#include "core/dictionary/RecordPage.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/DbError.h"
#include "core/dictionary/FieldForm.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

RecordPage::RecordPage(const RecordPageDescriptor& descriptor, QWidget* parent) : QWidget(parent), d_(descriptor) {
  // The rows have their fields before the first rows are read.
  grid::setRecordFields(rows_, d_.columns);
  // While a row is edited the boxes hold unsaved typing, which a change of the current row must
  // not overwrite.
  connect(&rows_, &data::RecordSet::currentRowChanged, this, [this] {
    if (!editing_) showCurrent();
  });
}

RecordPage::~RecordPage() {
  if (fields_) fields_->releasePickers();
}

// isBuilt() turns true as soon as grid_ is set, early in buildWidgets(); building_ covers the
// moment before that. Accessors called during the build therefore return at once, and one whose
// widget is not made yet would hand out a null.
void RecordPage::build() const {
  if (!isBuilt() && !building_) const_cast<RecordPage*>(this)->buildWidgets();
}

void RecordPage::buildWidgets() {
  building_ = true;
  // Built inside a shown page, the widgets are shown at the end.
  const bool shown = isVisible();
  grid_ = new grid::DataGrid(this);
  panel_ = new QWidget(this);
  add_ = new QPushButton(QStringLiteral("添加&N"), panel_);
  edit_ = new QPushButton(QStringLiteral("修改&E"), panel_);
  remove_ = new QPushButton(QStringLiteral("删除&D"), panel_);
  save_ = new QPushButton(QStringLiteral("保存&S"), panel_);
  cancel_ = new QPushButton(QStringLiteral("取消&C"), panel_);
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The grid's columns exist before its rows, so that a saved layout
  // applies to them.
  grid::setGridColumnDesign(*grid_, d_.columns);
  grid_->setModel(&rows_);
  grid::setGridSorting(*grid_, QString(), QStringLiteral("cli"), true);
  grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add_, edit_, remove_, save_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* boxes = new QGridLayout;
  boxGrid_ = boxes;
  fields_ = new FieldForm(d_.fields, panel_, boxes, d_.boxColumns);
  fields_->limitTexts(d_.table);
  // A load() that ran before the boxes existed left their drop-down items here.
  if (items_) fields_->setItems(*items_);
  auto* left = new QVBoxLayout(panel_);
  left->setContentsMargins(0, 0, 0, 0);
  left->addLayout(buttons);
  left->addLayout(boxes);
  // With the grid at the side the panel is as tall as the grid, and the stretch keeps the boxes at
  // the top.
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
  // Earlier calls of setEditing() or setReadOnly() stopped short for want of widgets, so the
  // buttons and boxes take up the kept state now.
  setEditing(editing_);
  showCurrent();
  // The subclass adds its widgets once the standard ones exist, and before the read-only step
  // below, so that step finds them in the page too.
  builtPanel();
  // The list is emptied before the loop runs, so an arrangement that calls arrangeGrid() again
  // acts at once and does not alter the list being walked.
  for (const auto& arrange : std::exchange(arrangements_, {})) arrange(*grid_);
  if (window()->property(grid::kReadOnlyForm).toBool()) grid::setFormReadOnly(*this);
  building_ = false;
  // Qt does not show children that are added to a parent already visible, hence the explicit
  // calls.
  if (shown) {
    panel_->show();
    grid_->show();
    layout->activate();
  }
}

void RecordPage::takeFocusPlace() {
  // Widgets made after the others of their window follow them all in its
  // focus chain; Tab reaches these right after the page, as if they had
  // been made with it. The page takes the focus for a moment only to be
  // named first.
  QList<QWidget*> ours;
  int inPlace = 0;  // those right after the page already
  bool following = true;
  // The walk goes once round the window's focus chain. With A and B in the page and X outside, the
  // order page, A, X, B gives ours = A, B but inPlace = 1, so the order is rebuilt; page, A, B, X
  // gives 2 of 2 and nothing is done.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    following = following && isAncestorOf(w);
    if (!isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus) continue;
    ours << w;
    if (following) ++inPlace;
  }
  if (inPlace == ours.size()) return;
  const Qt::FocusPolicy policy = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  QWidget* before = this;
  for (QWidget* w : ours) {
    QWidget::setTabOrder(before, w);
    before = w;
  }
  setFocusPolicy(policy);
}

void RecordPage::setVisible(bool visible) {
  // Shown in a shown window, the page is built first and shows its widgets
  // with itself; in a window still hidden it is built as the window shows
  // (showEvent), when its widgets can take their place in the focus chain.
  if (visible && window()->isVisible()) build();
  QWidget::setVisible(visible);
}

void RecordPage::showEvent(QShowEvent* e) {
  build();
  if (!focusPlaced_) {
    focusPlaced_ = true;
    takeFocusPlace();
  }
  QWidget::showEvent(e);
}

void RecordPage::arrangeGrid(std::function<void(grid::DataGrid&)> arrange) {
  if (isBuilt()) {
    arrange(*grid_);
  } else {
    arrangements_ << std::move(arrange);
  }
}

bool RecordPage::loadGridLayouts(const db::Connection& conn, const QList<RecordPage*>& pages) {
  QHash<QString, QString> stored;
  try {
    QStringList keys;
    for (const RecordPage* page : pages) keys << page->descriptor().layoutKey;
    stored = grid::storedGridLayouts(conn, keys);
  } catch (const std::exception&) {
    return false;
  }
  for (RecordPage* page : pages) {
    // The lookup uses the key in lower case, whatever case the descriptor writes it in.
    const auto text = stored.constFind(page->descriptor().layoutKey.toLower());
    if (text == stored.cend()) {
      page->arrangeGrid([](grid::DataGrid& g) {
        g.setFrozenColumns(0);
        grid::freezeByRule(g);
      });
      continue;
    }
    // The layout text is copied into the lambda because the grid may be built long after `stored`
    // is gone.
    page->arrangeGrid([layout = *text](grid::DataGrid& g) { grid::applyLayoutText(g, layout, true); });
    // The text is tested against the designed columns, which needs no grid, so a damaged layout is
    // reported without building the page.
    if (!grid::layoutTextReadable(grid::fieldsOf(page->descriptor().columns), *text)) return false;
  }
  return true;
}

QWidget* RecordPage::box(const QString& column) const { return fields().box(column); }

void RecordPage::load(const db::Connection& conn, const QString& code, QString* failure,
                      QHash<QString, QStringList>* lists) {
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
  items_ = FieldForm::readItems(d_.fields, failure, lists);
  if (fields_) fields_->setItems(*items_);
  setEditing(false);
  showCurrent();
}

void RecordPage::copyFrom(const db::Connection& conn, const QString& code) {
  load(conn, code);
  // The values are lifted out first because clear() empties the same rows_. The id and the owner's
  // code are left behind: the copies are new rows, and saveTo() gives them their owner.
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
  // Accepting the removals makes them final in memory, so a later saveTo() does not delete the
  // former owner's rows from the table.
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
  // Only leaving the edit resets the row. Starting one does not set it, so add() and edit() assign
  // editedRow_ themselves after calling this.
  if (!editing) editedRow_ = -1;
  if (!isBuilt()) return;
  add_->setEnabled(!editing && !readOnly_);
  edit_->setEnabled(!editing && !readOnly_);
  remove_->setEnabled(!editing && !readOnly_);
  save_->setEnabled(editing);
  cancel_->setEnabled(editing);
  fields_->setEditable(editing);
  // The grid is locked during an edit so that the operator cannot move to another row under the
  // open boxes.
  grid_->setEnabled(!editing);
}

void RecordPage::showCurrent() {
  if (!fields_) return;
  const int row = rows_.currentRow();
  if (row >= 0 && row < rows_.rowCount()) {
    fields_->load(rows_, row);
  } else {
    fields_->clear();
  }
}

void RecordPage::add() {
  build();
  setEditing(true);
  editedRow_ = -1;
  fields_->clear();
  if (!d_.fields.isEmpty()) box(d_.fields.first().column)->setFocus();
  // Presets come after the boxes were cleared, or they would be wiped.
  presetNew();
}

void RecordPage::edit() {
  build();
  const int row = rows_.currentRow();
  if (rows_.rowCount() == 0 || row < 0) {
    ui::information(QStringLiteral("没有要修改的数据!"));
    return;
  }
  // The boxes are not reloaded, since browsing already shows the current row in them.
  setEditing(true);
  editedRow_ = row;
  if (!d_.fields.isEmpty()) box(d_.fields.first().column)->setFocus();
}

void RecordPage::remove() {
  build();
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

// Null and empty values both read as empty text, so an empty `value` matches a row with nothing in
// the column. Passing -1 as `except` leaves no row out.
int RecordPage::findRow(const QString& column, const QString& value, int except) const {
  for (int r = 0; r < rows_.rowCount(); ++r) {
    if (r != except && rows_.value(r, column).toString().compare(value, Qt::CaseInsensitive) == 0) return r;
  }
  return -1;
}

bool RecordPage::post() {
  build();
  if (!editing_) return false;
  if (!fields_->check() || !checkRow()) return false;
  const QVariantMap values = fields_->values();
  if (!d_.duplicateColumn.isEmpty()) {
    const QString value = values.value(d_.duplicateColumn).toString();
    // Only the rows of this page are compared, not the table. Changing row 2 skips row 2, so
    // keeping its value is no duplicate; while adding, editedRow_ is -1 and all rows count. When
    // both texts are set the refusal wins, and with neither the duplicate is accepted silently.
    if (findRow(d_.duplicateColumn, value, editedRow_) >= 0) {
      // The value stands where the text has "%1"; a text without it is shown as it is.
      const auto withValue = [&value](QString text) { return text.replace(QStringLiteral("%1"), value); };
      if (!d_.duplicateRefusal.isEmpty()) {
        return refuse(withValue(d_.duplicateRefusal), box(d_.duplicateColumn));
      }
      if (!d_.duplicateQuestion.isEmpty() && !ui::confirm(withValue(d_.duplicateQuestion))) {
        box(d_.duplicateColumn)->setFocus();
        return false;
      }
    }
  }
  store(values);
  return true;
}

void RecordPage::store(const QVariantMap& values) {
  // The row number is taken before setEditing(false) resets editedRow_ to -1.
  const int row = editedRow_ >= 0 ? editedRow_ : rows_.appendRow();
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // A box may stand for a column the query does not return; its value is skipped.
    if (rows_.fieldIndex(it.key()) >= 0) rows_.setValue(row, it.key(), it.value());
  }
  setEditing(false);
  rows_.setCurrentRow(row);
  showCurrent();
}

void RecordPage::cancel() {
  build();
  if (!editing_) return;
  // Typed text lives only in the boxes until store(), so reloading the current row is enough to
  // undo it.
  setEditing(false);
  showCurrent();
}

void RecordPage::saveTo(const db::Connection& conn, const QString& code) {
  for (int r = 0; r < rows_.rowCount(); ++r) {
    // Copied rows come without an owner's code and get it here, as do rows still carrying the code
    // of an earlier attempt; rows that already hold `code` are left untouched.
    if (rows_.value(r, d_.keyColumn).toString() != code) rows_.setValue(r, d_.keyColumn, code);
  }
  rows_.applyDelta(conn, d_.table);
}

}  // namespace sd::dictionary
