#pragma once

#include "core/dictionary/DictionaryMember.h"
#include "core/ui/MdiChild.h"

namespace sd::dictionary {

class DictionaryBrowser;

// The list window of a dictionary (Tsp_zffs_frm): an MDI child with the
// list toolbar above the member's grid, opened by the member's main-window
// action. It opens with the first rows in name order; "全部&A" lists all.
// A failed set-up shows its message and closes the window. Closing frees the
// dictionary's filter dialog.
class DictionaryListWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit DictionaryListWindow(const DictionaryMember& member, QWidget* parent = nullptr);

  DictionaryBrowser& browser() const { return *browser_; }
  bool isReady() const { return ready_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:

  const DictionaryMember& member_;
  DictionaryBrowser* browser_;
  bool ready_ = false;
};

}  // namespace sd::dictionary
