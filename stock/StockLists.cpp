/*
 * Defines the three plain name lists of stock management, the receipt categories, the issue
 * categories and the adjustment reasons, and a multi-select picker for each. A list and its picker
 * share one result record: the picker's lambdas reach into pick() of the list, so a choice made in
 * the picker is found there. The objects are static, made at first use and valid until the program
 * ends.
 */
#include "stock/StockLists.h"

namespace sd::stock {

using namespace Qt::StringLiterals;

// The table and name column given here are repeated in receiptCategoryFilterPicker; a rename has
// to reach both, or the picker would read another list than the one being edited.
const dictionary::FlatMember& receiptCategories() {
  static const dictionary::FlatMember m({.stem = u"sp_rklb"_s, .caption = u"入库类别"_s, .action = u"kcgl_rklb"_s,
                                         .table = u"sp_rklbb"_s, .nameColumn = u"rklb"_s, .nameLabel = u"入库类别"_s,
                                         .rightCode = u"06b9f4"_s, .emptyNameMessage = u"入库类别不能为空!"_s,
                                         .duplicateNameMessage = u"已经存在这个入库类别,请输入另外一个!"_s,
                                         .helpFolder = u"库存管理\\其它入库"_s, .helpPage = u"入库类别.htm"_s});
  return m;
}

const dictionary::FlatMember& issueCategories() {
  static const dictionary::FlatMember m({.stem = u"sp_cklb"_s, .caption = u"出库类别"_s, .action = u"kcgl_cklb"_s,
                                         .table = u"sp_cklbb"_s, .nameColumn = u"cklb"_s, .nameLabel = u"出库类别"_s,
                                         .rightCode = u"06c1f4"_s, .emptyNameMessage = u"出库类别不能为空!"_s,
                                         .duplicateNameMessage = u"已经存在这个出库类别,请输入另外一个!"_s,
                                         .helpFolder = u"库存管理\\其它出库"_s, .helpPage = u"出库类别.htm"_s});
  return m;
}

// Same pattern as the two category lists, with its own table, right and messages.
const dictionary::FlatMember& adjustReasons() {
  static const dictionary::FlatMember m(
      {.stem = u"sp_kctzyy"_s, .caption = u"库存调整原因"_s, .action = u"kcgl_kctzyy"_s, .table = u"sp_kctzyyb"_s,
       .nameColumn = u"kctzyy"_s, .nameLabel = u"库存调整原因"_s, .rightCode = u"06a9f4"_s,
       .emptyNameMessage = u"库存调整原因不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个库存调整原因,请输入另外一个!"_s,
       .helpFolder = u"库存管理\\库存调整"_s, .helpPage = u"库存调整原因.htm"_s});
  return m;
}

// The lambdas call receiptCategories() when they are used, not when the descriptor is built, so
// neither object depends on the other being made first.
const dictionary::MultiSelectDescriptor& receiptCategoryFilterPicker() {
  static const dictionary::MultiSelectDescriptor d{
      u"Tsp_find_rklb_select_frm"_s, u"选择入库类别"_s, u"sp_rklbb"_s, u"rklb"_s, u"入库类别"_s,
      []() -> int& { return receiptCategories().pick().pickerStatus; },
      []() -> QString& { return receiptCategories().pick().name; }};
  return d;
}

const dictionary::MultiSelectDescriptor& issueCategoryFilterPicker() {
  static const dictionary::MultiSelectDescriptor d{
      u"Tsp_find_cklb_select_frm"_s, u"选择出库类别"_s, u"sp_cklbb"_s, u"cklb"_s, u"出库类别"_s,
      []() -> int& { return issueCategories().pick().pickerStatus; },
      []() -> QString& { return issueCategories().pick().name; }};
  return d;
}

// Status and name go to the record of adjustReasons(); each picker must name its own list here, or
// two filters would share one choice.
const dictionary::MultiSelectDescriptor& adjustReasonFilterPicker() {
  static const dictionary::MultiSelectDescriptor d{
      u"Tsp_find_kctzyy_select_frm"_s, u"选择库存调整原因"_s, u"sp_kctzyyb"_s, u"kctzyy"_s, u"库存调整原因"_s,
      []() -> int& { return adjustReasons().pick().pickerStatus; },
      []() -> QString& { return adjustReasons().pick().name; }};
  return d;
}

// The pointers lead to the static objects above: they stay valid and must not be deleted. The call
// builds those lists that do not exist yet.
QList<const dictionary::FlatMember*> stockLists() { return {&receiptCategories(), &issueCategories(), &adjustReasons()}; }

}  // namespace sd::stock
