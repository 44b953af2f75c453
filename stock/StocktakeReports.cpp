#include "stock/StocktakeReports.h"

#include "core/data/SqlNames.h"
#include "core/document/kindreports/ReportFilters.h"
#include "core/document/windows/DocumentColumns.h"
#include "stock/StocktakeDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using grid::GridColumn;

// The fields the lines sum, quantities and amounts.
const QStringList kSummed = {u"kcsl"_s, u"pdsl"_s, u"sysl"_s, u"qcsl"_s, u"rksl"_s, u"cksl"_s,
                             u"kcje"_s, u"pdje"_s, u"syje"_s, u"qcje"_s, u"rkje"_s, u"ckje"_s};

// The header (a), its lines (b) and their goods (hh), by the keys of the
// number and the goods code.
QString stocktakeFrom() {
  using data::codeKey;
  return u"sp_sppdb as a left join sp_sppdjlb as b on "_s + codeKey(u"b.djbh"_s) + u" = "_s + codeKey(u"a.djbh"_s) +
         u" left join sp_spb as hh on "_s + codeKey(u"hh.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s);
}

// The boxes of both filters: goods matched on the lines (b) or, in the
// summary, on the goods record (hh); the stocktake's own category scope
// and the goods' category each as a subtree.
dictionary::FilterDescription stocktakeFilter(bool goodsOnLines) {
  const document::DocumentDescriptor& d = stocktakes();
  const document::HeaderPickers& p = d.pickers;
  // Code, name, size and model, barcode, the goods' category, the
  // stocktake's category and the unit.
  const QList<FilterItem> goods = document::goodsFilterItems(d, goodsOnLines);
  QList<FilterItem> items = goods.mid(0, 2) + goods.mid(4) + goods.mid(2, 1);
  items << FilterItem{
      .kind = FilterKind::Subtree, .label = u"商品分类名称"_s, .column = u"a.spflbh"_s, .picker = p.goodsCategory};
  items << goods.at(3);
  if (goodsOnLines) items.last().label = u"库存单位"_s;  // the line's unit is the stock unit
  items << FilterItem{.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"a.djbh"_s, .upperCase = true}
        << FilterItem{.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"a.jbrbh"_s, .picker = p.person}
        << FilterItem{FilterKind::Equals, u"经办人姓名"_s, u"a.jbrxm"_s};
  items << document::stampFilterItems() << document::warehouseFilterItems(d) << document::documentDateFilterItem(d);
  return {.sections = {{4, items}}, .customColumns = p.customColumns};
}

QList<GridColumn> summedColumns(const QString& prefix) {
  QList<GridColumn> columns;
  for (const QString& field : kSummed) {
    GridColumn c = document::lineColumn(field, 70);
    c.field = prefix + field;
    columns << c;
  }
  return columns;
}

document::DocumentReportDescriptor buildDetail() {
  document::DocumentReportDescriptor r{
      .document = &stocktakes(), .code = u"sppdmx"_s, .caption = u"商品盘点明细表"_s, .form = 3};
  // Rows in the order of the number's key, then of the line.
  QStringList select = {data::codeKey(u"a.djbh"_s) + u" as djbh_key"_s,
                        u"coalesce(b.id, 0) as id"_s,
                        u"a.djbh"_s,
                        u"a.kdrq"_s,
                        u"a.jbrxm"_s,
                        u"a.ze"_s,
                        u"a.shrxm"_s,
                        u"a.zfrxm"_s,
                        u"a.sfsh"_s,
                        u"a.sfzf"_s,
                        u"a.ckmc"_s,
                        u"a.spflmc as pdspflmc"_s,
                        u"b.spbh"_s,
                        u"b.spmc"_s,
                        u"b.spgg"_s,
                        u"b.sptxm"_s,
                        u"b.spdwmc"_s,
                        u"b.spflmc"_s,
                        u"b.bz"_s,
                        u"b.dj"_s,
                        u"b.qcdj"_s,
                        u"b.kcdj"_s};
  for (const QString& field : kSummed) select << u"b."_s + field;
  r.statement = {.select = select.join(u", "_s), .from = stocktakeFrom(), .orderBy = u"a.djbh_key, a.id"_s};
  // The stock unit price (kcdj) is read for the printed layout only.
  GridColumn total = grid::amountColumn(u"ze"_s, u"盘点总额"_s, 70);
  total.footer = {};  // the document's total stands on each of its lines
  r.columns = {{u"djbh"_s, u"单据编号"_s, 80},
               grid::dateTimeColumn(u"kdrq"_s, u"盘点日期"_s, 70),
               {u"ckmc"_s, u"盘点仓库"_s, 80},
               {u"pdspflmc"_s, u"商品分类名称"_s, 80}};
  r.columns << document::lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}})
            << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60}
            << document::lineColumns({{u"kcsl"_s, 70}, {u"pdsl"_s, 70}, {u"sysl"_s, 70}, {u"dj"_s, 60},
                                      {u"kcje"_s, 70}, {u"pdje"_s, 70}, {u"syje"_s, 70}, {u"qcdj"_s, 70},
                                      {u"qcsl"_s, 70}, {u"rksl"_s, 70}, {u"cksl"_s, 70}, {u"qcje"_s, 70},
                                      {u"rkje"_s, 70}, {u"ckje"_s, 70}, {u"sptxm"_s, 100}})
            << total << GridColumn{u"jbrxm"_s, u"经办人"_s, 60} << document::stampColumns().mid(0, 4)
            << document::lineColumn(u"bz"_s, 150);
  r.filter = stocktakeFilter(true);
  return r;
}

document::DocumentReportDescriptor buildSummary() {
  document::DocumentReportDescriptor r{
      .document = &stocktakes(), .code = u"sppdhz"_s, .caption = u"商品盘点汇总表"_s, .form = 4};
  QStringList select = {u"min(b.spbh::text collate \"C\") as spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s};
  for (const QString& field : kSummed) select << u"sum(coalesce(b."_s + field + u", 0)) as sum"_s + field;
  r.statement = {.select = select.join(u", "_s),
                 .from = stocktakeFrom(),
                 .groupBy = data::codeKey(u"b.spbh"_s) + u", hh.id"_s,
                 .orderBy = data::codeKey(u"a.spbh"_s)};
  r.columns = document::lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}});
  r.columns << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60} << summedColumns(u"sum"_s)
            << document::lineColumn(u"sptxm"_s, 100);
  r.filter = stocktakeFilter(false);
  return r;
}

}  // namespace

const document::DocumentReportDescriptor& stocktakeDetailReport() {
  static const document::DocumentReportDescriptor r = buildDetail();
  return r;
}

const document::DocumentReportDescriptor& stocktakeSummaryReport() {
  static const document::DocumentReportDescriptor r = buildSummary();
  return r;
}

}  // namespace sd::stock
