/*
 * Defines the two partner-stock kinds that carry a category, by filling PartnerStockValues and
 * letting buildPartnerStock derive the rest. The category does more than add a box: its presence
 * makes the builder accept negative lines and include the partner's number.
 */
#include "stock/OtherStockDocuments.h"

#include "core/dictionary/FlatMember.h"
#include "core/dictionary/MultiSelectPicker.h"
#include "goods/LinePickerFilters.h"
#include "stock/PartnerStockBuilder.h"
#include "stock/StockLists.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

// The block's pick callback receives just the combo box, so this wrapper supplies the list to
// choose from.
bool pickReceiptCategory(QComboBox& combo) { return dictionary::pickIntoCombo(receiptCategories(), combo); }
bool pickIssueCategory(QComboBox& combo) { return dictionary::pickIntoCombo(issueCategories(), combo); }

}  // namespace

const document::DocumentDescriptor& otherReceipts() {
  // OfCursorLine replaces the default None, under which a typed code fills the added line whatever
  // it is.
  static const document::DocumentDescriptor d = buildPartnerStock(
      {.code = u"sprk",
       .date = u"入库日期"_s,
       .category = document::ListedBlock{u"入库类别"_s, u"rklb"_s, u"sp_rklbb"_s, pickReceiptCategory,
                                         u"添加入库类别时出现错误,可能是数据库连接中断引起的!"_s,
                                         dictionary::kindFilterPicker<&receiptCategoryFilterPicker>(), u"多类别"_s},
       .addedLineCode = document::AddedLineCode::OfCursorLine});
  return d;
}

const document::DocumentDescriptor& otherIssues() {
  // With customerGoodsFirst the menu runs customer's goods, supplier's goods, stock; the receipt
  // keeps the supplier's first.
  static const document::DocumentDescriptor d = buildPartnerStock(
      {.code = u"spck",
       .date = u"出库日期"_s,
       .category = document::ListedBlock{u"出库类别"_s, u"cklb"_s, u"sp_cklbb"_s, pickIssueCategory,
                                         u"添加出库类别时出现错误,可能是数据库连接中断引起的!"_s,
                                         dictionary::kindFilterPicker<&issueCategoryFilterPicker>(), u"多类别"_s},
       .customerGoodsFirst = true,
       .addedLineCode = document::AddedLineCode::OfCursorLine});
  return d;
}

}  // namespace sd::stock
