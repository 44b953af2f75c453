#include "core/document/kindreports/InternalReports.h"

#include <algorithm>

#include "core/data/SqlNames.h"
#include "core/document/kindreports/ReportFilters.h"
#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentColumns.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using grid::GridColumn;

// The header columns of the kind's list after its warehouse: the reason,
// the receiving warehouse or the department (none of the common ones, which
// begin with the total or, without one, the audit flag).
QList<GridColumn> ownHeaderColumns(const DocumentDescriptor& kind) {
  QList<GridColumn> own;
  bool afterWarehouse = false;
  for (const GridColumn& c : kind.headerColumns) {
    if (c.field == u"ze"_s || c.field == u"sfsh"_s) break;
    if (afterWarehouse) own << c;
    if (c.field == u"ckmc"_s) afterWarehouse = true;
  }
  return own;
}

// A box of one name of a list, or several ("/a/b/", "\a\b\") from its button.
FilterItem severalNames(const QString& label, const QString& column, const QString& itemsSql,
                        dictionary::FilterPicker picker, const QString& pickCaption, bool upperCase = false) {
  return {.kind = FilterKind::KindList,
          .label = label,
          .column = column,
          .itemsSql = itemsSql,
          .picker = picker,
          .upperCase = upperCase,
          .pickCaption = pickCaption};
}

dictionary::FilterDescription internalReportFilter(const DocumentDescriptor& kind, bool goodsOnLines) {
  const HeaderPickers& p = kind.pickers;
  // A department chosen from its tree takes in the departments below it.
  QList<FilterItem> departments;
  for (const HeaderBox* box : kind.boxes(HeaderRole::TreePicked)) {
    departments << FilterItem{
        .kind = FilterKind::Subtree, .label = box->caption, .column = u"a."_s + box->source, .picker = box->picker};
  }
  // The goods by code, name, size and model, barcode, category and unit; a
  // kind with a department has them by code, name, category, unit, size and
  // model and barcode.
  const QList<FilterItem> goods = goodsFilterItems(kind, goodsOnLines);
  QList<FilterItem> items = departments.isEmpty() ? goods.mid(0, 2) + goods.mid(4) + goods.mid(2, 2) : goods;
  items << QList<FilterItem>{
      {.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"a.djbh"_s, .upperCase = true},
      {.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"a.jbrbh"_s, .picker = p.person},
      {FilterKind::Equals, u"经办人姓名"_s, u"a.jbrxm"_s},
  };
  // The warehouses, then the reason, as the list filter has them.
  QList<FilterItem> places;
  for (const HeaderBox* b : kind.boxes(HeaderRole::Warehouse)) {
    places << severalNames(b->caption, u"a."_s + b->column, u"select ckmc from sp_ckb order by ckmc"_s, p.warehouses,
                           u"多仓库"_s);
  }
  for (const FilterItem& listed : kind.filter.items()) {
    if (listed.column == u"ckmc"_s || listed.column == u"rkckmc"_s || listed.kind != FilterKind::KindList) continue;
    places << severalNames(listed.label, u"a."_s + listed.column, listed.itemsSql, listed.picker, listed.pickCaption,
                           listed.upperCase);
  }
  // The audit and void flags come before the warehouses, or after the
  // department and the warehouse where the kind has a department.
  if (departments.isEmpty()) {
    items << stampFilterItems() << places;
  } else {
    items << departments << places << stampFilterItems();
  }
  // Which of its line sets a line is of, where the kind has several.
  if (const QStringList sets = goodsLineSetCaptions(kind); !sets.isEmpty()) {
    // The detail lists the lines of every set for a text naming none of
    // them; the summary sums only lines of the set typed.
    items << FilterItem{
        .kind = FilterKind::Combo, .label = u"商品类型"_s, .column = u"b.spcklx"_s, .items = sets, .emptyItem = false,
        .itemsOnly = goodsOnLines};
  }
  items << documentDateFilterItem(kind);
  return {.sections = {{4, items}}, .captionsAbove = true, .customColumns = p.customColumns};
}

}  // namespace

DocumentReportDescriptor internalDetailReport(const DocumentDescriptor& kind, const QString& code,
                                              const QString& caption, int form) {
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  const auto header = [&kind](const QString& field, int width) {
    return GridColumn{field, headerCaption(kind, field), width};
  };
  r.columns << GridColumn{u"djbh"_s, u"单据编号"_s, 80} << grid::dateTimeColumn(u"kdrq"_s, headerCaption(kind, u"kdrq"_s), 70)
            << header(u"ckmc"_s, 80);
  QStringList select{u"a.djbh"_s, u"a.kdrq"_s, u"a.ckmc"_s};
  for (const GridColumn& own : ownHeaderColumns(kind)) {
    r.columns << GridColumn{own.field, own.title, 80};
    select << u"a."_s + own.field;
  }
  // The lines of a kind with several sets say which set they are of and
  // come set by set within their document.
  const bool severalSets = !goodsLineSetCaptions(kind).isEmpty();
  if (severalSets) {
    r.columns << GridColumn{u"spcklx"_s, u"商品类型"_s, 60};
    select << u"b.spcklx"_s;
  }
  r.columns << lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80},
                            {u"spdwmc"_s, 60}, {u"sl"_s, 60}, {u"dj"_s, 60}, {u"je"_s, 70}})
            << GridColumn{u"kcdwmc"_s, u"库存单位"_s, 80} << grid::quantityColumn(u"sumsl"_s, u"转为库存数量"_s, 80, true)
            << lineColumn(u"sptxm"_s, 100);
  // The document's total, repeated on each of its lines, where its list
  // shows one.
  const bool total = std::ranges::any_of(kind.headerColumns, [](const GridColumn& c) { return c.field == u"ze"_s; });
  if (total) {
    GridColumn ze = grid::amountColumn(u"ze"_s, headerCaption(kind, u"ze"_s), 70);
    ze.footer.clear();
    r.columns << ze;
  }
  r.columns << GridColumn{u"jbrxm"_s, u"经办人"_s, 60} << GridColumn{u"sfsh"_s, u"审核"_s, 40}
            << GridColumn{u"shrxm"_s, u"审核人"_s, 50} << GridColumn{u"sfzf"_s, u"作废"_s, 40}
            << GridColumn{u"zfrxm"_s, u"作废人"_s, 50} << lineColumn(u"bz"_s, 150);
  select << u"b.id, b.spbh, b.spmc, b.spgg, b.spflmc, b.spdwmc, b.sl, b.dj, b.je, b.sptxm, b.bz"_s
         << u"hh.spdwmc as kcdwmc"_s << stockQuantity() + u" as sumsl"_s
         << (total ? u"a.ze, "_s : QString()) + u"a.jbrxm, a.sfsh, a.shrxm, a.sfzf, a.zfrxm"_s;
  r.statement = {.select = select.join(u", "_s),
                 .from = tradeFrom(kind, false, false),
                 .orderBy = data::codeKey(u"a.djbh"_s) + (severalSets ? u", a.spcklx, a.id"_s : u", a.id"_s)};
  r.filter = internalReportFilter(kind, true);
  r.rowColors = [](const data::RecordSet& rows, int row) { return documentRowColors(rows, row); };
  r.currencyColumns = false;
  return r;
}

DocumentReportDescriptor internalSummaryReport(const DocumentDescriptor& kind, const QString& code,
                                               const QString& caption, int form) {
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  // Lines grouped by the key of their goods code and the goods record (whose
  // columns follow from its id), ordered by that key.
  r.statement = {.select = u"min(b.spbh::text collate \"C\") as spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, "
                           u"hh.spflmc, sum("_s +
                           stockQuantity() + u") as sumsl, sum(coalesce(b.je, 0)) as sumwqsje"_s,
                 .from = tradeFrom(kind, false, false),
                 .groupBy = data::codeKey(u"b.spbh"_s) + u", hh.id"_s,
                 .outer = u", case when coalesce(a.sumsl, 0) = 0 then 0 else a.sumwqsje / a.sumsl end as avgwqsdj"_s,
                 .orderBy = data::codeKey(u"a.spbh"_s)};
  r.columns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}});
  r.columns << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60} << grid::quantityColumn(u"sumsl"_s, u"转为库存数量"_s, 80, true)
            << grid::priceColumn(u"avgwqsdj"_s, u"单价"_s, 80) << grid::amountColumn(u"sumwqsje"_s, u"金额"_s, 80)
            << lineColumn(u"sptxm"_s, 100);
  r.filter = internalReportFilter(kind, false);
  r.currencyColumns = false;
  return r;
}

}  // namespace sd::document
