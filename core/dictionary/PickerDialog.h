#pragma once

#include <QDialog>

namespace sd::dictionary {

// The picker protocol every picker with a result record follows.
//
// 1. One instance per picker class lives in the process, in its form
//    variable (GlobalForms); the first caller creates it, the picker loads
//    its list once, and later callers show the same instance.
// 2. The caller shows it modally (runPicker). Showing sets the record's
//    pickerStatus to 0 and changes nothing else: the record keeps the last
//    pick, the list its rows, filter and current row.
// 3. A pick with no rows says "没有选中数据!" and stays open; otherwise the
//    picker copies the current row into the record, adds 1 to pickerStatus
//    and closes.
// 4. Every close, whatever its cause (a pick, "退出&Q", Escape, the close
//    box), adds 1 to pickerStatus and frees the picker's filter dialog; the
//    picker is only hidden.
// 5. The caller reads the record only when pickerStatus is 2 (picked and
//    closed); 1 means closed without a pick.
// 6. The form that used the picker frees it when it closes itself
//    (freeGlobalForm with the picker's class name).
class PickerDialog : public QDialog {
  Q_OBJECT
 public:
  // `pickerStatus` is the counter of the picker's result record.
  explicit PickerDialog(int& pickerStatus, QWidget* parent = nullptr);

  int pickerStatus() const { return status_; }

  // "选中&S" and the picker's other ways to pick.
  void pick();

  void done(int result) override;

 protected:
  // Whether the list has a row to pick.
  virtual bool hasRows() const = 0;
  // Copies the current row into the result record.
  virtual void storePick() = 0;
  // Run at every close, before the picker hides (frees the filter dialog).
  virtual void closing() {}

  void showEvent(QShowEvent* e) override;

 private:
  int& status_;
};

// Shows a picker modally and answers whether the caller may read its record
// (pickerStatus 2). Errors while showing are swallowed: no pick.
bool runPicker(PickerDialog& picker);

}  // namespace sd::dictionary
