/*
 * Describes the supplier and customer goods pickers from one template, since the two differ only
 * in table, column names and wording. partnerGoodsPicker turns a PartnerGoodsSide into a full
 * descriptor, and each public function builds its own once and then returns the same object. Rows
 * start from the partner's record b and take the goods' data from hh, so the trading unit, price,
 * part number and remark are the partner's own.
 */
#include "goods/PartnerGoodsPickers.h"

#include "goods/LinePickerFilters.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using data::FieldKind::Real;
using enum dictionary::FilterKind;

// One side's words: the supplier side with "gys", the customer side with "kh".
struct PartnerGoodsSide {
  // The sides are filled by position and every field is a QString, so two swapped values would
  // still compile; keep the initialisers below in this order. The stem goes only into the two
  // window names.
  QString stem;           // gys
  QString who;            // 供应商
  QString table;          // sp_sp_gysb
  QString partnerColumn;  // gysbh
  // Serves both as the grid's field name and, behind "b.", as an SQL column, so it must be a real
  // column of `table`.
  QString partNumber;     // gyslh
  QString section;        // gys_spgl
  QString emptyMessage;   // 供应商编号不能为空!
  // What a partner stock document says: the customer side names its
  // customer there too, the supplier side any partner.
  QString stockEmptyMessage;
};

// For the supplier side this gives the window Tsp_gys_spglselect_frm, the condition "b.gysbh = ?"
// and the part number "b.gyslh", which is selected, sorted, searched and filtered by that same
// expression. The left join keeps a partner record even when no goods row has its code; its hh
// columns are then null.
LinePickerDescriptor partnerGoodsPicker(const PartnerGoodsSide& s) {
  const QString caption = s.who + u"--商品关联"_s;
  const QString partNumberCaption = s.who + u"料号"_s;
  const QString partNumber = u"b."_s + s.partNumber;
  return {
      .className = u"Tsp_"_s + s.stem + u"_spglselect_frm"_s,
      .caption = caption,
      .filterClass = u"Tsp_"_s + s.stem + u"_spglselectfind_frm"_s,
      .optionSection = s.section,
      .columns = {{u"spbh"_s, u"商品编号"_s, 60},
                  {u"spmc"_s, u"商品名称"_s, 150},
                  {u"spgg"_s, u"商品规格"_s, 80},
                  {u"spflmc"_s, u"分类名称"_s, 80},
                  {u"jydw"_s, u"交易单位"_s, 60},
                  {u"spdj"_s, u"单价"_s, 70, u"dj"_s, {}, Real},
                  {s.partNumber, partNumberCaption, 100},
                  {u"sptxm"_s, u"条码"_s, 100},
                  {u"spty"_s, u"停用"_s, 40},
                  {u"spms"_s, u"商品描述"_s, 200},
                  {u"bz"_s, u"备注"_s, 120}},
      .selectList =
          u"b.spbh, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, "
          "hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk, b.jydw, b.spdj, "_s +
          partNumber + u", b.bz"_s,
      .from = s.table + u" b left join sp_spb hh on hh.spbh = b.spbh"_s,
      .orderBy = u"hh.spbh, "_s + partNumber,
      .partnerCondition = u"b."_s + s.partnerColumn + u" = ?"_s,
      .emptyPartnerMessage = s.emptyMessage,
      .stockEmptyPartnerMessage = s.stockEmptyMessage,
      .search = {{u"商品编号%"_s, u"hh.spbh like ?"_s},
                 {u"商品名称%"_s, u"hh.spmc like ?"_s},
                 {u"条码%"_s, {}, kGoodsBarcodeSearch},
                 {partNumberCaption + u"%"_s, partNumber + u" like ?"_s}},
      .focusBox = 1,
      .filter = {.sections = {{.columns = 1,
                               .items = lineFilterItems(u"hh.spbh"_s, unitFilterItem(u"交易单位"_s, u"b.jydw"_s),
                                                        {{Contains, partNumberCaption + u"%"_s, partNumber}})}}},
      .lineKinds = {1, 2},
      .partnerTerms = true,
      .goodsBrowsing = true,
  };
}

}  // namespace

// The descriptor is static because LinePicker stores a reference to it, not a copy.
const LinePickerDescriptor& supplierGoodsPicker() {
  static const LinePickerDescriptor d =
      partnerGoodsPicker({u"gys"_s, u"供应商"_s, u"sp_sp_gysb"_s, u"gysbh"_s, u"gyslh"_s, u"gys_spgl"_s,
                          u"供应商编号不能为空!"_s, kEmptyPartner});
  return d;
}

// Both messages are the customer's here, so a stock document also asks for a customer, where the
// supplier side falls back to kEmptyPartner.
const LinePickerDescriptor& customerGoodsPicker() {
  static const LinePickerDescriptor d =
      partnerGoodsPicker({u"kh"_s, u"客户"_s, u"sp_sp_khb"_s, u"khbh"_s, u"khlh"_s, u"kh_spgl"_s,
                          u"客户编号不能为空!"_s, u"客户编号不能为空!"_s});
  return d;
}

}  // namespace sd::goods
