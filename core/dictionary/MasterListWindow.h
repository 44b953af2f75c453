#pragma once

#include "core/dictionary/MasterMember.h"
#include "core/ui/MdiChild.h"

namespace sd::dictionary {

class MasterBrowser;

// The list window of a master-data member (Tsp_ry_frm): an MDI child with
// the member's browser in the list role, opened by the member's main-window
// action. A failed set-up shows its message and closes the window. Showing
// and activation put the focus into the quick-find box; closing frees the
// member's filter dialog.
class MasterListWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit MasterListWindow(const MasterMember& member, QWidget* parent = nullptr);

  MasterBrowser& browser() const { return *browser_; }
  bool isReady() const { return ready_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:

  const MasterMember& member_;
  MasterBrowser* browser_;
  bool ready_ = false;
};

}  // namespace sd::dictionary
