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
  // Throws when the clearing catalogue cannot be read.
  explicit DataClearingWindow(QWidget* parent = nullptr);
  // The window, or nothing when the clearing catalogue cannot be read.
  static DataClearingWindow* create(QWidget* parent = nullptr);

  grid::CheckTree& tree() const { return *tree_; }

  void tickAll();    // "全选&T"
  void untickAll();  // "全空&W"
  void clear();      // "清空&A"

 private:
  void fill();

  grid::CheckTree* tree_;
};

}  // namespace sd::admin
