/*
 * Makes the filter boxes of document reports and assembles them into whole filters. Small
 * functions each return a group of boxes, captioned from the kind's header columns and empty where
 * the kind lacks the column, so callers can append them without checks. The columns carry the
 * aliases of the report statements: a for the header, b for the line and hh for the goods record.
 * The trade filter collects its boxes first, then puts them in the kind's own order and adds the
 * completion box last.
 */
#include "core/document/kindreports/ReportFilters.h"

#include <utility>

#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/session/SystemSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;

// Handed to the currency box as a function and not as a value, so the setting is read when the box
// asks for it, not when the filter is built.
bool severalCurrencies() { return session::sysSettings().multiCurrencyEnabled == 1; }

FilterItem flagItem(const QString& label, const QString& column, const QString& initial) {
  return {.kind = FilterKind::Flag,
          .label = label,
          .column = column,
          .items = {u"Y"_s, u"N"_s},
          .upperCase = true,
          .initial = initial};
}

// The boxes in the kind's screen order (reportFilterOrder): the named ones
// taken out and put back in that order where the first of them stood.
void arrange(QList<FilterItem>& items, const QStringList& order) {
  // Orders name bare fields while boxes carry an alias, so "a.kdrq" is compared as "kdrq".
  const auto named = [](const FilterItem& item) { return item.column.section(u'.', -1); };
  qsizetype at = -1;
  for (qsizetype i = 0; i < items.size() && at < 0; ++i) {
    if (order.contains(named(items[i]))) at = i;
  }
  // No box is named, or the order is empty: the boxes stay as they were collected.
  if (at < 0) return;
  QList<FilterItem> placed;
  bool newRow = false;
  for (const QString& name : order) {
    // The bar is no box but asks for a new row. The request is held while names without a box in
    // this filter are passed over.
    if (name == u"|"_s) {
      newRow = true;
      continue;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (named(items[i]) != name) continue;
      FilterItem item = items.takeAt(i);
      item.newRow = item.newRow || std::exchange(newRow, false);
      placed << item;
      // Taking a box out shifts those after it, so the search stops at the first match and starts
      // afresh for the next name.
      break;
    }
  }
  // `at` is still right after the removals, because no named box stood before it. With boxes p, A,
  // q, B and the order B, A, `at` is 1, p and q remain, and the result is p, B, A, q.
  for (const FilterItem& item : std::as_const(placed)) items.insert(at++, item);
}

}  // namespace

QString headerCaption(const DocumentDescriptor& kind, const QString& field, const QString& otherwise) {
  const auto c = findColumn(kind.headerColumns, field);
  return c ? c->title : otherwise;
}

bool hasHeaderColumn(const DocumentDescriptor& kind, const QString& field) {
  // Asks for the column itself, where headerCaption would also give an empty text for a column
  // with an empty title.
  return findColumn(kind.headerColumns, field).has_value();
}

QList<FilterItem> goodsFilterItems(const DocumentDescriptor& kind, bool onLines) {
  // The statement that uses the filter must offer the alias chosen here: hh is read only when the
  // goods record is joined.
  const QString g = onLines ? u"b."_s : u"hh."_s;
  const HeaderPickers& p = kind.pickers;
  // The order matters beyond the screen: priceFilter cuts this list after the fourth box.
  return {
      {.kind = FilterKind::Equals, .label = u"商品编号"_s, .column = u"b.spbh"_s, .picker = p.goods},
      {FilterKind::Contains, u"商品名称%"_s, g + u"spmc"_s},
      {.kind = FilterKind::Subtree, .label = u"分类名称"_s, .column = g + u"spflbh"_s, .picker = p.goodsCategory},
      {.kind = FilterKind::Combo,
       .label = u"单位"_s,
       .column = g + u"spdwmc"_s,
       .itemsSql = u"select dwmc from sp_dwb order by dwmc"_s},
      {FilterKind::Contains, u"商品规格%"_s, g + u"spgg"_s},
      {FilterKind::Contains, u"条码%"_s, g + u"sptxm"_s},
  };
}

QList<FilterItem> partnerFilterItems(const DocumentDescriptor& kind) {
  const QString partner = headerCaption(kind, u"wldwbh"_s);
  // An empty caption is the sign that the kind has no partner column, and then the name box is
  // left out with the code box.
  if (partner.isEmpty()) return {};
  return {FilterItem{.kind = FilterKind::Equals, .label = partner, .column = u"a.wldwbh"_s, .picker = kind.pickers.partner},
          FilterItem{FilterKind::Contains, headerCaption(kind, u"wldwmc"_s) + u"%"_s, u"a.wldwmc"_s}};
}

QList<FilterItem> warehouseFilterItems(const DocumentDescriptor& kind) {
  if (!hasHeaderColumn(kind, u"ckmc"_s)) return {};
  return {FilterItem{.kind = FilterKind::KindList,
                     .label = headerCaption(kind, u"ckmc"_s),
                     .column = u"a.ckmc"_s,
                     .itemsSql = u"select ckmc from sp_ckb order by ckmc"_s,
                     .picker = kind.pickers.warehouses,
                     .pickCaption = u"多仓库"_s}};
}

QList<FilterItem> stampFilterItems() {
  // withStatisticsFilter finds these two boxes by their column and removes them when only settled
  // documents count, so the column texts must stay the same in both places.
  return {flagItem(u"审核"_s, u"a.sfsh"_s, u"Y"_s), flagItem(u"作废"_s, u"a.sfzf"_s, u"N"_s)};
}

FilterItem documentDateFilterItem(const DocumentDescriptor& kind) {
  return {.kind = FilterKind::DateRange,
          .label = headerCaption(kind, u"kdrq"_s),
          .column = u"a.kdrq"_s,
          .tickedAtFirst = true};
}

dictionary::FilterDescription tradeReportFilter(const DocumentDescriptor& kind, bool goodsOnLines,
                                                const QString& completionFlag) {
  const HeaderPickers& p = kind.pickers;
  // `goodsOnLines` is true for the detail, which shows lines, and false for the summaries, which
  // match the goods record.
  QList<FilterItem> items = goodsFilterItems(kind, goodsOnLines);
  items << FilterItem{.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"a.djbh"_s, .upperCase = true}
        << FilterItem{.kind = FilterKind::Combo,
                      .label = u"交易币别"_s,
                      .column = u"a.bbmc"_s,
                      .itemsSql = u"select bbmc from sp_bbyhlb order by bbmc"_s,
                      .shown = severalCurrencies};
  items << partnerFilterItems(kind);
  items << FilterItem{.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"a.jbrbh"_s, .picker = p.person}
        << FilterItem{FilterKind::Equals, u"经办人姓名"_s, u"a.jbrxm"_s};
  // A department chosen from its tree takes in the departments below it.
  for (const HeaderBox* box : kind.boxes(HeaderRole::TreePicked)) {
    items << FilterItem{
        .kind = FilterKind::Subtree, .label = box->caption, .column = u"a."_s + box->source, .picker = box->picker};
  }
  // The source number is a field of the line, so the line columns decide whether the box appears,
  // and its condition reads b.
  if (findColumn(kind.lineColumns(), u"yddh"_s)) items << FilterItem{FilterKind::Contains, u"源单单号%"_s, u"b.yddh"_s};
  items << FilterItem{FilterKind::Combo, u"结帐方式"_s, u"a.jzfs"_s, {}, u"select jzfs from sp_jzfsb order by jzfs"_s};
  items << warehouseFilterItems(kind);
  if (hasHeaderColumn(kind, u"wldwdh"_s)) {
    items << FilterItem{FilterKind::Contains, headerCaption(kind, u"wldwdh"_s) + u"%"_s, u"a.wldwdh"_s};
  }
  // Listed boxes are matched on their own column, while the tree boxes above use the column named
  // by `source`.
  for (const HeaderBox* box : kind.boxes(HeaderRole::Listed)) items << listedFilterItem(*box, u"a."_s + box->column);
  items << stampFilterItems() << documentDateFilterItem(kind);
  // These further dates are not ticked at first, so only the document date limits the rows when
  // the filter is first shown.
  for (const QString& date : {u"jhdhrq"_s, u"fkqx"_s}) {
    if (hasHeaderColumn(kind, date)) {
      items << FilterItem{FilterKind::DateRange, headerCaption(kind, date), u"a."_s + date};
    }
  }
  // Runs once all the boxes above are collected, so the kind's order can move any of them; the
  // completion box comes later and stays last.
  arrange(items, kind.reportFilterOrder);
  if (!completionFlag.isEmpty()) {
    // Under the dates on screen, asked before them.
    FilterItem completion = completionFilter(u"a."_s + completionFlag);
    completion.conditionBefore = u"a.kdrq"_s;
    items << completion;
  }
  return {.sections = {{4, items}}, .captionsAbove = true, .customColumns = p.customColumns};
}

dictionary::FilterDescription tradePeriodFilter(const DocumentDescriptor& kind, bool month) {
  QString date = headerCaption(kind, u"kdrq"_s);
  // The last two characters are swapped, so a caption "单据日期" becomes "单据月份". A caption with
  // another ending is kept unchanged.
  if (month && date.endsWith(u"日期"_s)) date = date.chopped(2) + u"月份"_s;
  // There is no box for void documents here, because periodReport fixes a.sfzf = 'N' in the
  // statement's condition.
  QList<FilterItem> items{flagItem(u"审核"_s, u"a.sfsh"_s, u"Y"_s)};
  items << warehouseFilterItems(kind);
  // Day and month both test a.kdrq; only the kind of the box differs.
  items << FilterItem{month ? FilterKind::Month : FilterKind::Day, date, u"a.kdrq"_s};
  return {.sections = {{1, items}}};
}

}  // namespace sd::document
