/*
 * Puts a picker-role browser into a picker dialog. The browser's pick request runs the base's
 * pick, which relies on hasRows and storePick here, while its close request rejects the dialog.
 * The row copy itself is left to the member.
 */
#include "core/dictionary/MasterPicker.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/ui/WindowPlacement.h"

namespace sd::dictionary {

MasterPicker::MasterPicker(const MasterMember& member, QWidget* parent)
    : PickerDialog(member.pickerStatus(), parent),
      member_(member),
      browser_(new MasterBrowser(member, MasterRole::Picker, this)) {
  const MasterDescriptor& d = member.descriptor();
  setObjectName(d.pickerForm());
  setWindowTitle(d.caption);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  connect(browser_, &MasterBrowser::pickRequested, this, &PickerDialog::pick);
  connect(browser_, &MasterBrowser::closeRequested, this, &QDialog::reject);
  // Set up once here; a failure is only remembered, and showEvent acts on it at each showing.
  ready_ = browser_->setUp();
}

void MasterPicker::showEvent(QShowEvent* e) {
  PickerDialog::showEvent(e);
  ui::fitToScreen(*this, 100, 100);
  browser_->focusQuickFind();
  // A picker whose list could not be set up closes again at once.
  if (!ready_) QTimer::singleShot(0, this, &QDialog::reject);
}

bool MasterPicker::hasRows() const { return browser_->rows().rowCount() > 0; }

void MasterPicker::storePick() {
  data::RecordSet& rows = browser_->rows();
  // No current row (an index below 0) falls back to row 0, which exists only while hasRows is
  // true.
  member_.storePick(rows, rows.currentRow() >= 0 ? rows.currentRow() : 0);
}

void MasterPicker::closing() { freeGlobalForm(member_.descriptor().filterClass()); }

MasterPicker& obtainMasterPicker(const MasterMember& member) {
  // The function makes a picker only when the form variable holds none, so later callers get the
  // same dialog with its rows.
  return obtainGlobalForm<MasterPicker>(member.descriptor().pickerClass(),
                                        [&member] { return new MasterPicker(member); });
}

void freeMasterPicker(const MasterMember& member) { freeGlobalForm(member.descriptor().pickerClass()); }

}  // namespace sd::dictionary
