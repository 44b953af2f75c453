#pragma once

#include "core/dictionary/DictionaryMember.h"
#include "core/dictionary/PickerDialog.h"

namespace sd::dictionary {

class DictionaryBrowser;

// The picker of a dictionary (Tsp_zffsselect_frm): a resizable window with
// the picker's toolbar above the member's grid, following the picker
// protocol (PickerDialog). "选中&S" and a double click pick; Enter in the
// grid does not. Created through obtainPicker, so one instance serves every
// caller until a form frees it.
class DictionaryPicker : public PickerDialog {
  Q_OBJECT
 public:
  explicit DictionaryPicker(const DictionaryMember& member, QWidget* parent = nullptr);

  DictionaryBrowser& browser() const { return *browser_; }

 protected:
  bool hasRows() const override;
  void storePick() override;
  void closing() override;
  void showEvent(QShowEvent* e) override;

 private:
  const DictionaryMember& member_;
  DictionaryBrowser* browser_;
  bool ready_ = false;
};

// The member's picker from its form variable, created on first use.
DictionaryPicker& obtainPicker(const DictionaryMember& member);
// Frees the member's picker (the form that used it, when it closes).
void freePicker(const DictionaryMember& member);

}  // namespace sd::dictionary
