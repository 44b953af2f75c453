#pragma once

#include "core/dictionary/PickerDialog.h"
#include "core/dictionary/TreeDescriptor.h"

namespace sd::dictionary {

class TreeEditor;

// The picker of a tree dictionary (Tsp_dqselect_frm): the tree editor with
// "选中&S" in a resizable window 528 pixels wide, centred, as high as the
// screen less 200 pixels each time it is shown. It follows the picker
// protocol (PickerDialog): "选中&S" or a double click in the tree copies the
// selected entry's code and name into the caller's record (the root gives
// both empty); Enter does not choose. The tree is read once, when the picker
// is created.
class TreePicker : public PickerDialog {
  Q_OBJECT
 public:
  // `code`, `name` and `pickerStatus` are the fields of the result record.
  TreePicker(const TreeDescriptor& descriptor, QString& code, QString& name, int& pickerStatus,
             QWidget* parent = nullptr);

  TreeEditor& editor() const { return *editor_; }

 protected:
  bool hasRows() const override;
  void storePick() override;
  void showEvent(QShowEvent* e) override;

 private:
  TreeEditor* editor_;
  QString& code_;
  QString& name_;
  bool ready_ = false;
};

}  // namespace sd::dictionary
