/*
 * Shows a dictionary member's rows in a window of their own and hands the picked row back to the
 * member. The constructor sets the browser up once and keeps the outcome, which showEvent acts on.
 * The browser's requests to pick or close are passed to the dialog, and obtainPicker and
 * freePicker reach the shared instance through the member's picker class.
 */
#include "core/dictionary/DictionaryPicker.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/GlobalForms.h"

namespace sd::dictionary {

// Only a reference to the member is kept, so the member must outlive the picker.
DictionaryPicker::DictionaryPicker(const DictionaryMember& member, QWidget* parent)
    : PickerDialog(member.pickerStatus(), parent),
      member_(member),
      browser_(new DictionaryBrowser(member, BrowserRole::Picker, this)) {
  const DictionaryDescriptor& d = member.descriptor();
  setObjectName(d.pickerForm());
  setWindowTitle(d.caption);
  setSizeGripEnabled(true);
  resize(d.pickerWidth, d.pickerHeight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  connect(browser_, &DictionaryBrowser::pickRequested, this, &PickerDialog::pick);
  connect(browser_, &DictionaryBrowser::closeRequested, this, &QDialog::reject);
  ready_ = browser_->setUp();
}

void DictionaryPicker::showEvent(QShowEvent* e) {
  PickerDialog::showEvent(e);
  // A picker whose list could not be set up closes again at once.
  if (!ready_) QTimer::singleShot(0, this, &QDialog::reject);
}

bool DictionaryPicker::hasRows() const { return browser_->rows().rowCount() > 0; }

void DictionaryPicker::storePick() {
  data::RecordSet& rows = browser_->rows();
  // With no current row (-1) row 0 is handed over, which exists only while hasRows is true.
  member_.storePick(rows, rows.currentRow() >= 0 ? rows.currentRow() : 0);
}

void DictionaryPicker::closing() { freeGlobalForm(member_.descriptor().filterClass()); }

DictionaryPicker& obtainPicker(const DictionaryMember& member) {
  return obtainGlobalForm<DictionaryPicker>(member.descriptor().pickerClass(),
                                            [&member] { return new DictionaryPicker(member); });
}

void freePicker(const DictionaryMember& member) { freeGlobalForm(member.descriptor().pickerClass()); }

}  // namespace sd::dictionary
