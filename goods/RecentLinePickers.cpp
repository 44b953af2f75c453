/*
 * Describes the pickers that offer a partner's latest price per goods item, one for purchases and
 * one for sales. recentLinePicker fills a single template with the tables, number prefix and words
 * of a side. Its conditions pick the newest line id of each goods item, then the list joins the
 * documents again by that id to read the line's terms. The field names given for price, discount
 * and unit must match the aliases in the select list, because a pick reads them from the row.
 */
#include "goods/RecentLinePickers.h"

#include "goods/LinePickerFilters.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

// One side's words and documents: purchase receipts of a supplier, or
// shipments of a customer.
struct RecentLinesSide {
  QString stem;          // gys
  QString who;           // 供应商
  QString movement;      // 进货
  QString headerTable;   // sp_cgjhb
  QString lineTable;     // sp_cgjhjlb
  // Compared with the first two characters of the document number, so a longer prefix would match
  // nothing.
  QString prefix;        // CJ: the kind itself, not its returns and exchanges in the same tables
  QString emptyMessage;  // 供应商编号不能为空!
};

LinePickerDescriptor recentLinePicker(const RecentLinesSide& s) {
  const QString form = s.stem + u"spzjjhjlselect"_s;
  // Both the search for ids and the outer list use this alias b, as they do a and hh, so the same
  // column names work in either statement.
  const QString lines = s.lineTable + u" b"_s;
  return {
      .className = u"Tsp_"_s + form + u"_frm"_s,
      .caption = s.who + u"--商品最近"_s + s.movement + u"记录"_s,
      .filterClass = u"Tsp_"_s + form + u"_find_frm"_s,
      .optionSection = s.stem + u"spzjjhjl"_s,
      .columns = {{u"spbh"_s, u"商品编号"_s, 60},
                  {u"spmc"_s, u"商品名称"_s, 150},
                  {u"spgg"_s, u"商品规格"_s, 80},
                  {u"spflmc"_s, u"分类名称"_s, 80},
                  {u"avgwqszjdj"_s, u"最近单价"_s, 70, u"dj"_s, {}, data::FieldKind::Real},
                  {u"zjdwmc"_s, u"最近单位"_s, 60},
                  {u"zk"_s, u"最近折扣"_s, 60, u"common"_s, {}, data::FieldKind::Real},
                  {u"zjkdrq"_s, u"最近"_s + s.movement + u"日期"_s, 80, {}, {}, data::FieldKind::DateTime},
                  {u"spdwmc"_s, u"库存单位"_s, 60},
                  {u"sptxm"_s, u"条码"_s, 100},
                  {u"spty"_s, u"停用"_s, 40},
                  {u"spms"_s, u"商品描述"_s, 200}},
      .selectList =
          u"b.spbh, b.dj as avgwqszjdj, coalesce(nullif(b.spdwmc, ''), hh.spdwmc) as zjdwmc, b.zk, "
          "a.kdrq as zjkdrq, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms"_s,
      .from = s.headerTable + u" a inner join "_s + lines +
              u" on b.djbh = a.djbh left join sp_spb hh on b.spbh = hh.spbh"_s,
      .orderBy = u"b.spbh"_s,
      .condition = u"left(a.djbh::text, 2) = '"_s + s.prefix + u"' and a.sfsh = 'Y' and a.sfzf = 'N' and b.sl > 0"_s,
      .partnerCondition = u"a.wldwbh = ?"_s,
      .emptyPartnerMessage = s.emptyMessage,
      .filter = {.sections = {{.columns = 1,
                               .items = lineFilterItems(u"b.spbh"_s, unitFilterItem(u"库存单位"_s, u"hh.spdwmc"_s))}}},
      .latest = {.key = u"b.id"_s,
                 .groupBy = u"b.spbh"_s,
                 .join = u"inner join "_s + lines + u" on b.id = h.id inner join "_s + s.headerTable +
                         u" a on a.djbh = b.djbh left join sp_spb hh on b.spbh = hh.spbh"_s},
      .linePrice = u"avgwqszjdj"_s,
      .lineDiscount = u"zk"_s,
      .lineUnit = u"zjdwmc"_s,
  };
}

}  // namespace

// Built at the first call and kept until the program ends, so references held by a picker stay
// valid.
const LinePickerDescriptor& recentPurchasePicker() {
  static const LinePickerDescriptor d = recentLinePicker(
      {u"gys"_s, u"供应商"_s, u"进货"_s, u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, u"CJ"_s, u"供应商编号不能为空!"_s});
  return d;
}

const LinePickerDescriptor& recentSalePicker() {
  static const LinePickerDescriptor d = recentLinePicker(
      {u"kh"_s, u"客户"_s, u"出货"_s, u"sp_xschb"_s, u"sp_xschjlb"_s, u"XC"_s, u"客户编号不能为空!"_s});
  return d;
}

}  // namespace sd::goods
