#pragma once

#include "core/dictionary/TreeDescriptor.h"
#include "core/ui/MdiChild.h"

namespace sd::dictionary {

class TreeEditor;

// The list window of a tree dictionary (Tsp_dq_frm): an MDI child holding the
// tree editor with its help button, opened by the member's main-window
// action. A failed set-up shows its message and closes the window.
class TreeDictionaryWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit TreeDictionaryWindow(const TreeDescriptor& descriptor, QWidget* parent = nullptr);

  TreeEditor& editor() const { return *editor_; }
  bool isReady() const { return ready_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:

  TreeEditor* editor_;
  bool ready_ = false;
};

}  // namespace sd::dictionary
