#pragma once

#include "core/dictionary/MasterMember.h"
#include "core/dictionary/PickerDialog.h"

namespace sd::dictionary {

class MasterBrowser;

// The picker of a master-data member (Tsp_ryselect_frm): the member's browser
// in the picker role, with the list window's saved grid layout, following
// the picker protocol (PickerDialog). "选中&S", a double click on the grid and
// Enter in the grid pick. Every showing sizes it to the screen less 100
// pixels each way and puts the focus into the quick-find box; every close
// frees the shared filter dialog. Created through obtainMasterPicker, so one
// instance serves every caller until a form frees it.
class MasterPicker : public PickerDialog {
  Q_OBJECT
 public:
  explicit MasterPicker(const MasterMember& member, QWidget* parent = nullptr);

  MasterBrowser& browser() const { return *browser_; }
  bool isReady() const { return ready_; }

 protected:
  bool hasRows() const override;
  void storePick() override;
  void closing() override;
  void showEvent(QShowEvent* e) override;

 private:
  const MasterMember& member_;
  MasterBrowser* browser_;
  bool ready_ = false;
};

// The member's picker from its form variable, created on first use.
MasterPicker& obtainMasterPicker(const MasterMember& member);
// Frees the member's picker (the form that used it, when it closes).
void freeMasterPicker(const MasterMember& member);

}  // namespace sd::dictionary
