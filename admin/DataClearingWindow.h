#pragma once

#include "core/ui/MdiChild.h"

namespace sd::grid {
class CheckTree;
}

namespace sd::admin {

// "数据清空设置" (Tsp_sjqk_frm): the clearing catalogue as a check tree;
// "清空&A" clears the ticked items in one transaction (DataClearing), so an
// error leaves the account set as it was.
class DataClearingWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  explicit DataClearingWindow(QWidget* parent = nullptr);

  grid::CheckTree& tree() const { return *tree_; }

  void tickAll();    // "全选&T"
  void untickAll();  // "全空&W"
  void clear();      // "清空&A"

 private:
  grid::CheckTree* tree_;
};

}  // namespace sd::admin
