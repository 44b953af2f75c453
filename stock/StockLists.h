#pragma once

#include "core/dictionary/FlatMember.h"
#include "core/dictionary/MultiSelectPicker.h"

namespace sd::stock {

// The plain lists of names of stock management.
const dictionary::FlatMember& receiptCategories();  // sp_rklbb.rklb
const dictionary::FlatMember& issueCategories();    // sp_cklbb.cklb
const dictionary::FlatMember& adjustReasons();      // sp_kctzyyb.kctzyy

// The multi-select filter pickers of the three ("多类别", "多原因"):
// Tsp_find_rklb_select_frm, Tsp_find_cklb_select_frm, Tsp_find_kctzyy_select_frm.
const dictionary::MultiSelectDescriptor& receiptCategoryFilterPicker();
const dictionary::MultiSelectDescriptor& issueCategoryFilterPicker();
const dictionary::MultiSelectDescriptor& adjustReasonFilterPicker();

// All three, in menu order.
QList<const dictionary::FlatMember*> stockLists();

}  // namespace sd::stock
