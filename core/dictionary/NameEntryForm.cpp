/*
 * Edits one dictionary row as a name plus optional field boxes. loadRow() or clearBoxes() sets the
 * boxes, validate() tests them and values() gathers them into a map keyed by column. Enter in the
 * name box or the field boxes leads to the base form's save(). fields_ stays null for a descriptor
 * without fields, so the overrides test it before use.
 */
#include "core/dictionary/NameEntryForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/NameBox.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

NameEntryForm::NameEntryForm(const DictionaryDescriptor& descriptor, QWidget* parent)
    : EntryForm(descriptor, parent),
      label_(new QLabel(descriptor.nameLabel, this)),
      name_(new NameBox(descriptor, this)) {
  if (descriptor.nameLabelRed) label_->setStyleSheet(QStringLiteral("color: red"));
  body()->addWidget(label_);
  body()->addWidget(name_);
  connect(name_, &NameBox::enterPressed, this, &EntryForm::save);
  if (!descriptor.fields.isEmpty()) {
    auto* grid = new QGridLayout;
    body()->addLayout(grid);
    fields_ = new FieldForm(descriptor.fields, this, grid);
    fields_->limitTexts(descriptor.table);
    // Enter in a field box saves only outside look mode; the test is here because the signal
    // itself carries no mode.
    connect(fields_, &FieldForm::enterPressed, this, [this] {
      if (entryMode != kLookMode) save();
    });
  }
}

void NameEntryForm::done(int result) {
  if (fields_) fields_->releasePickers();
  EntryForm::done(result);
}

bool NameEntryForm::acceptsName(const QString& name) {
  Q_UNUSED(name);
  return true;
}

void NameEntryForm::loadRow(const data::RecordSet& rows, int row) {
  name_->setText(rows.value(row, descriptor().nameColumn).toString());
  if (fields_) fields_->load(rows, row);
}

void NameEntryForm::clearBoxes() {
  name_->clear();
  if (fields_) fields_->clear();
}

QWidget* NameEntryForm::firstBox() const { return name_; }

void NameEntryForm::hideSuggestions() { name_->hideSuggestions(); }

bool NameEntryForm::validate() {
  const QString name = name_->text();
  const auto refuse = [this](const QString& message) {
    ui::information(message);
    name_->setFocus();
    return false;
  };
  if (name.isEmpty()) return refuse(descriptor().emptyNameMessage);
  if (!acceptsName(name)) {
    name_->setFocus();
    return false;
  }
  // The table is asked only when the name could collide. In an update a stored "Abc" retyped as
  // "ABC" leaves test false, so the row is not refused as a duplicate of itself; "Abd" is looked
  // up.
  bool test = true;
  if (entryMode == kUpdateMode) {
    const QString stored = callerQuery->value(currentRow(), descriptor().nameColumn).toString();
    test = name.toUpper() != stored.toUpper();
  }
  if (test && DictionaryStore(db::accountSetConnection(), descriptor()).nameExists(name)) {
    return refuse(descriptor().duplicateNameMessage);
  }
  // The field boxes are checked last, after the name has passed.
  return !fields_ || fields_->check();
}

QVariantMap NameEntryForm::values() const {
  QVariantMap v = fields_ ? fields_->values() : QVariantMap();
  // The name goes in last, so it replaces a field value under the same column.
  v.insert(descriptor().nameColumn, name_->text());
  return v;
}

}  // namespace sd::dictionary
