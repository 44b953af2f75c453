#include "stock/OtherStockDocuments.h"

#include "core/dictionary/FlatMember.h"
#include "core/dictionary/MultiSelectPicker.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "goods/DocumentLinePicks.h"
#include "goods/LinePickerFilters.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/StockPickers.h"
#include "stock/StockLists.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

// "其它信息&B": the partner's goods as supplier and as customer, the side
// the goods come from first, then the stock.
template <bool CustomerFirst>
void partnerStockPicks(document::DocumentTarget& form) {
  document::OtherPick supplier = goods::linePick(u"供应商--商品关联"_s, &goods::supplierGoodsPicker, form, true);
  document::OtherPick customer = goods::linePick(u"客户--商品关联"_s, &goods::customerGoodsPicker, form, true);
  if (CustomerFirst) std::swap(supplier, customer);
  form.lineTarget().setOtherPicks(
      {supplier, customer, goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false)});
}

bool pickReceiptCategory(QComboBox& combo) { return dictionary::pickIntoCombo(receiptCategories(), combo); }
bool pickIssueCategory(QComboBox& combo) { return dictionary::pickIntoCombo(issueCategories(), combo); }

// What tells the two kinds apart besides their catalogue row.
struct Values {
  QStringView code;
  QString direction;  // "入库"
  document::ListedBlock category;
  QString priceSource;
  void (*otherPicks)(document::DocumentTarget&);
};

document::DocumentDescriptor buildOtherStock(const Values& v) {
  document::DocumentDescriptor d;
  d.kind = document::findKind(v.code);
  d.name = u"其它"_s + v.direction;
  d.action = u"kcgl_"_s + d.code() + u"gl"_s;
  d.helpFolder = u"库存管理\\"_s + d.name;
  d.pickers = goods::documentPickers();
  document::describePartnerStock(
      d, {.date = v.direction + u"日期"_s, .warehouse = v.direction + u"仓库"_s, .listed = v.category});
  d.defaultPriceSource = v.priceSource;
  d.openEntry = document::openDocumentEntryForm;
  d.otherPicks = v.otherPicks;
  return d;
}

}  // namespace

const document::DocumentDescriptor& otherReceipts() {
  static const document::DocumentDescriptor d = buildOtherStock(
      {.code = u"sprk",
       .direction = u"入库"_s,
       .category = {u"入库类别"_s, u"rklb"_s, u"sp_rklbb"_s, pickReceiptCategory,
                    u"添加入库类别时出现错误,可能是数据库连接中断引起的!"_s,
                    dictionary::kindFilterPicker<&receiptCategoryFilterPicker>(), u"多类别"_s},
       .priceSource = u"2"_s,
       .otherPicks = partnerStockPicks<false>});
  return d;
}

const document::DocumentDescriptor& otherIssues() {
  static const document::DocumentDescriptor d = buildOtherStock(
      {.code = u"spck",
       .direction = u"出库"_s,
       .category = {u"出库类别"_s, u"cklb"_s, u"sp_cklbb"_s, pickIssueCategory,
                    u"添加出库类别时出现错误,可能是数据库连接中断引起的!"_s,
                    dictionary::kindFilterPicker<&issueCategoryFilterPicker>(), u"多类别"_s},
       .priceSource = u"6"_s,
       .otherPicks = partnerStockPicks<true>});
  return d;
}

}  // namespace sd::stock
