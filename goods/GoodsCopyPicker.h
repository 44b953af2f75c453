#pragma once

#include "core/dictionary/MasterPicker.h"

namespace sd::goods {

class GoodsEntryForm;

// The goods copy picker Tsp_spselect02_frm "商品信息": the goods list in the
// picker role without goods maintenance or the look view; "选中&S" (a double
// click, Enter) fills the entry form that opened it from the chosen item
// (its boxes, user-defined values, side records and pictures) and closes.
// Nothing is written: the form's own save stores the copy as a new item.
class GoodsCopyPicker : public dictionary::MasterPicker {
  Q_OBJECT
 public:
  explicit GoodsCopyPicker(QWidget* parent = nullptr);

  // The form the next pick fills.
  void setForm(GoodsEntryForm* form) { form_ = form; }
  void copy();  // "选中&S"

 private:
  GoodsEntryForm* form_ = nullptr;
};

// Shows the copy picker for `form` (created on first use); the form frees it
// when it closes (freeGoodsCopyPicker).
void runGoodsCopyPicker(GoodsEntryForm& form);
void freeGoodsCopyPicker();

}  // namespace sd::goods
