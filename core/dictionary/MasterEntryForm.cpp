/*
 * Builds the dialog that adds, changes or shows one master-data row, laid out from the descriptor.
 * The code and name boxes are handled here, the other boxes by FieldForm, and EntryForm supplies
 * the surrounding dialog whose hooks are overridden. showEvent() fits the code box to the mode;
 * for a save, validate() checks the input, values() gathers it, and completeNewRow() or
 * completeChangedRow() adds what must come from the server. The mode and the automatic-code
 * setting decide together whether the code is typed, drawn or fixed.
 */
#include "core/dictionary/MasterEntryForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/db/TextLimits.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/MasterStore.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/RowStamps.h"
#include "core/ui/BoxRow.h"
#include "core/ui/Messages.h"
#include "core/ui/TextLength.h"

namespace sd::dictionary {

// The descriptor is kept by reference, so it must outlive the form.
MasterEntryForm::MasterEntryForm(const MasterDescriptor& master, const DictionaryDescriptor& entry, QWidget* parent)
    : EntryForm(entry, parent),
      master_(master),
      grid_(new QGridLayout),
      codeLabel_(new QLabel(master.entry.codeLabel, this)),
      code_(new QLineEdit(this)),
      name_(new NameBox(entry, this)) {
  code_->setObjectName(QStringLiteral("codeBox"));
  name_->setObjectName(QStringLiteral("nameBox"));
  ui::fitUsualValue(code_, master.codeColumn);
  ui::fitUsualValue(name_, master.nameColumn);
  auto* nameLabel = new QLabel(master.nameLabel, this);
  // Red while they can be typed in; the code's caption, disabled with its
  // box in "update", then reads as disabled.
  for (QLabel* required : {codeLabel_, nameLabel}) {
    required->setStyleSheet(QStringLiteral("QLabel:enabled { color: red }"));
  }
  // At least 1, since the positions below divide by it. With one pair a row the name goes to row
  // 1, cells 0 and 1; with two it stands beside the code in row 0, cells 2 and 3.
  const int columns = qMax(1, master.entry.columns);
  grid_->addWidget(codeLabel_, 0, 0);
  grid_->addWidget(code_, 0, 1);
  grid_->addWidget(nameLabel, 1 / columns, (1 % columns) * 2);
  grid_->addWidget(name_, 1 / columns, (1 % columns) * 2 + 1);
  fields_ = new FieldForm(master.entry.fields, this, grid_, columns, 2);
  if (master.entry.optionalCaptionsBlue) fields_->colourOptionalCaptions();
  if (master.entry.pickedNamesAqua) fields_->colourPickedNames();
  fields_->limitTexts(master.table);
  ui::limitLength(code_, db::textLimit(db::accountSetConnection(), master.table, master.codeColumn));
  auto* top = new QHBoxLayout;
  top->addLayout(grid_, 1);
  for (QGroupBox* frame : fields_->groups()) top->addWidget(frame, 0, Qt::AlignTop);
  body()->addLayout(top);
  saveOnEnter(code_);
  connect(name_, &NameBox::enterPressed, this, &EntryForm::save);
  // The field boxes report Enter in every mode, so look mode is filtered out here.
  connect(fields_, &FieldForm::enterPressed, this, [this] {
    if (entryMode != kLookMode) save();
  });
}

void MasterEntryForm::showEvent(QShowEvent* e) {
  fields_->applySwitches();
  if (entryMode == kAddMode || entryMode == kUpdateMode) {
    QString failure;
    try {
      fields_->reloadItems(&failure);
    } catch (const std::exception& error) {
      // `failure` is still empty when the exception came before a message was set; the
      // lost-connection text then stands in.
      ui::databaseFailure(failure.isEmpty() ? ui::kConnectionLost : failure, error);
      // Queued because the dialog is still in the middle of being shown; it closes once control is
      // back in the event loop. The return skips the base class's part of the showing.
      QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
      return;
    }
  }
  // The code does not exist yet: completeNewRow() draws it during the save. Read-only here and
  // disabled in "update" are the two states firstBox() looks at to pass over the code box.
  if (entryMode == kAddMode && master_.entry.automatic()) {
    codeLabel_->setStyleSheet(QStringLiteral("color: blue"));
    code_->setStyleSheet(QStringLiteral("background-color: aqua"));
    code_->setReadOnly(true);
  } else if (entryMode == kUpdateMode) {
    codeLabel_->setEnabled(false);
    code_->setEnabled(false);
  }
  EntryForm::showEvent(e);
}

void MasterEntryForm::done(int result) {
  // QDialog's accept() and reject() both end in done(), so the pickers are released whichever way
  // the dialog closes.
  fields_->releasePickers();
  EntryForm::done(result);
}

void MasterEntryForm::loadRow(const data::RecordSet& rows, int row) {
  code_->setText(rows.value(row, master_.codeColumn).toString());
  name_->setText(rows.value(row, master_.nameColumn).toString());
  fields_->load(rows, row);
}

// A code belongs to one row, so keeping it for the next new row would only get that row refused as
// a duplicate. clearBoxes() therefore leaves the code to this method.
void MasterEntryForm::clearUnkeptBoxes() { code_->clear(); }

void MasterEntryForm::clearBoxes() {
  name_->clear();
  fields_->clear();
}

QWidget* MasterEntryForm::firstBox() const {
  if (code_->isEnabled() && !code_->isReadOnly()) return code_;
  return name_;
}

void MasterEntryForm::hideSuggestions() { name_->hideSuggestions(); }

bool MasterEntryForm::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  box->setFocus();
  return false;
}

// Checks run in the order code, name, fields, and the first refusal ends the save with the focus
// in its box. A duplicate code is refused outright, a duplicate name only asks.
bool MasterEntryForm::validate() {
  const MasterStore store(db::accountSetConnection(), master_);
  const bool adding = entryMode == kAddMode;
  const QString code = code_->text().trimmed();
  // An automatic code is not checked, as the box has no new code at this point.
  if (adding && !master_.entry.automatic()) {
    if (code.isEmpty()) return refuse(master_.entry.codeLabel + QStringLiteral("不能为空!"), code_);
    if (store.codeExists(code)) return refuse(master_.duplicateCodeMessage, code_);
  }
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) return refuse(master_.nameLabel + QStringLiteral("不能为空!"), name_);
  const QString question = QStringLiteral("已经存在这个") + master_.nameLabel + QStringLiteral("了,还要");
  if (adding) {
    if (store.nameExists(name) && !ui::confirm(question + QStringLiteral("添加吗?"))) {
      name_->setFocus();
      return false;
    }
  } else {
    const QString stored = callerQuery->value(currentRow(), master_.nameColumn).toString();
    // The cheap comparison comes first, so an unchanged name costs no query and asks nothing;
    // "abc" changed to "ABC" counts as unchanged. The code identifies the row being edited, since
    // its box cannot be altered in "update".
    if (name.toUpper() != stored.toUpper() && store.nameExistsElsewhere(name, code) &&
        !ui::confirm(question + QStringLiteral("修改吗?"))) {
      name_->setFocus();
      return false;
    }
  }
  // The call is virtual, so a derived form's checkAfter() takes part without overriding
  // validate().
  return fields_->check([this](const QString& column) { return checkAfter(column); });
}

bool MasterEntryForm::checkAfter(const QString& column) {
  Q_UNUSED(column);
  return true;
}

QVariantMap MasterEntryForm::values() const {
  // The fields come first: insert() replaces an existing key, so the code and name boxes win over
  // a field of the same column.
  QVariantMap v = fields_->values();
  v.insert(master_.codeColumn, storedText(code_->text().trimmed()));
  v.insert(master_.nameColumn, storedText(name_->text().trimmed()));
  return v;
}

bool MasterEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (master_.entry.automatic()) {
    // Uses the connection handed in, not the account-set connection of validate(), so that the
    // counter is drawn in the same transaction as the new row.
    const QString code = MasterStore(conn, master_).nextCode();
    if (code.isEmpty()) return refuse(QStringLiteral("生成编号时出现错误!"), firstBox());
    code_->setText(code);
    // `values` was gathered before the code was drawn, so the box and the map both have to be set.
    values.insert(master_.codeColumn, code);
  }
  if (master_.entry.stamped) {
    // Read once, so a new row's creator and modifier stamps carry the same moment.
    const QDateTime now = conn.serverTime();
    stampRow(QStringLiteral("cj_"), now, values);
    stampRow(QStringLiteral("xg_"), now, values);
  }
  return true;
}

bool MasterEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  // The cj_ stamp stays out of the values, which keeps the creator recorded when the row was
  // added.
  if (master_.entry.stamped) stampRow(QStringLiteral("xg_"), conn.serverTime(), values);
  return true;
}

}  // namespace sd::dictionary
