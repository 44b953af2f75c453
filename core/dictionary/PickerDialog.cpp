/*
 * Counts a picker's progress in a status the caller owns: showing resets it, and a pick and a
 * close each add 1.
 */
#include "core/dictionary/PickerDialog.h"

#include "core/ui/Messages.h"

namespace sd::dictionary {

PickerDialog::PickerDialog(int& pickerStatus, QWidget* parent) : QDialog(parent), status_(pickerStatus) {}

void PickerDialog::showEvent(QShowEvent* e) {
  status_ = 0;
  QDialog::showEvent(e);
}

void PickerDialog::pick() {
  if (!hasRows()) {
    ui::information(QStringLiteral("没有选中数据!"));
    return;
  }
  storePick();
  // accept() goes on to done(), which adds the second 1: 0, 1, 2. Escape reaches done() alone and
  // leaves 1.
  ++status_;
  accept();
}

void PickerDialog::done(int result) {
  ++status_;
  try {
    closing();
  } catch (const std::exception&) {
    // Closing never fails.
  }
  QDialog::done(result);
}

bool runPicker(PickerDialog& picker) {
  try {
    picker.exec();
  } catch (const std::exception&) {
    return false;
  }
  return picker.pickerStatus() == 2;
}

}  // namespace sd::dictionary
