#pragma once

class QComboBox;

namespace sd::basic {

// The multi-select filter pickers of the filter dialogs.
enum class FilterPicker {
  Warehouses,         // Tsp_find_ck_select_frm → warehousePick().ckmc
  ReceiptCategories,  // Tsp_find_rklb_select_frm → receiptCategoryPick().name
  IssueCategories,    // Tsp_find_cklb_select_frm → issueCategoryPick().name
  AdjustReasons,      // Tsp_find_kctzyy_select_frm → adjustReasonPick().name
};

// "多仓库", "多类别", "多原因" beside a filter combo box: shows the picker
// (created on first use, kept between uses) and, when "确定&Y" closed it,
// puts its value (possibly empty) into the combo box. Answers whether it did.
bool pickKindFilter(FilterPicker which, QComboBox& combo);
// Frees the picker; the filter dialog that used it calls this when it closes.
void freeKindFilterPicker(FilterPicker which);

}  // namespace sd::basic
