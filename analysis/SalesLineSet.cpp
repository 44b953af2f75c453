/*
 * Defines the document lines that the sales analyses count and builds the filters their windows
 * offer. salesLines gives one line set in variants that differ in rights group, help folder and
 * box of kinds. salesLineFilter adds staff boxes to the general trade filter, and
 * inSalesScreenOrder rearranges a finished filter, so it has to run last. Both find existing boxes
 * by their column names, so a column renamed in the shared filters would lose its place without
 * any error.
 */
#include "analysis/SalesLineSet.h"

#include <algorithm>
#include <utility>

#include "basic/TreeDictionaries.h"
#include "core/document/kindreports/ReportFilters.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::analysis {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;

// Code and title stay empty because each report brings its own code and caption when it is built
// on the set.
document::KindStatistics lines(const QString& rightsGroup, const QString& helpFolder, bool kindBox) {
  return {.anchor = &sales::salesShipments(),
          .kinds = {u"xsch", u"xsth", u"xshh"},
          .code = {},
          .title = {},
          .rightsGroup = rightsGroup,
          .helpFolder = helpFolder,
          .kindBox = kindBox ? document::kindFilterBoxOf(document::receiptSide())
                             : document::KindFilterBox{},
          .settledOnly = true};
}

// The boxes of a ranking's filter around its own tree boxes.
dictionary::FilterDescription rankingFilter(const QList<FilterItem>& trees) {
  const document::DocumentDescriptor& kind = sales::salesShipments();
  QList<FilterItem> items = document::warehouseFilterItems(kind);
  items << trees << document::documentDateFilterItem(kind);
  return {.sections = {{2, items}}};
}

}  // namespace

// The first call builds every variant, whichever group is asked for. They are static, so a caller
// may keep the reference.
const document::KindStatistics& salesLines(AnalysisGroup group) {
  static const document::KindStatistics rankings = lines(u"05a7"_s, u"销售管理\\销售排行榜"_s, true);
  static const document::KindStatistics details = lines(u"05a8"_s, u"销售管理\\销售明细与汇总"_s, true);
  static const document::KindStatistics performance = lines(u"05a9"_s, u"销售管理\\销售业绩分析"_s, false);
  switch (group) {
    case AnalysisGroup::Rankings: return rankings;
    case AnalysisGroup::DetailAndSummary: return details;
    case AnalysisGroup::Performance: return performance;
  }
  // Reached only with a value outside the enumeration, since each named group returns above.
  return rankings;
}

// rankingFilter puts the boxes given here between the warehouse and the ship dates.
dictionary::FilterDescription goodsRankingFilter() {
  return rankingFilter({{.kind = FilterKind::Subtree,
                         .label = u"分类名称"_s,
                         .column = u"hh.spflbh"_s,
                         .picker = sales::salesShipments().pickers.goodsCategory}});
}

dictionary::FilterDescription customerRankingFilter() {
  return rankingFilter({{.kind = FilterKind::Subtree,
                         .label = u"所在地区"_s,
                         .column = u"e.dqbh"_s,
                         .picker = basic::treeFilterPicker<basic::TreeDictionary::Regions>()},
                        {.kind = FilterKind::Subtree,
                         .label = u"所属行业"_s,
                         .column = u"e.hybh"_s,
                         .picker = basic::treeFilterPicker<basic::TreeDictionary::Industries>()}});
}

// `staff` decides what is added to the trade filter; with None that filter comes back unchanged.
// The staff boxes go into its last section, so the filter must have at least one.
dictionary::FilterDescription salesLineFilter(bool goodsOnLines, StaffBoxes staff) {
  const document::DocumentDescriptor& kind = sales::salesShipments();
  dictionary::FilterDescription filter = document::tradeReportFilter(kind, goodsOnLines);
  QList<FilterItem> boxes;
  if (staff == StaffBoxes::Department) {
    boxes << FilterItem{
        .kind = FilterKind::Subtree, .label = u"所属部门"_s, .column = u"a.bmbh"_s, .picker = kind.pickers.department};
  } else if (staff == StaffBoxes::Salesperson) {
    // `anyOf` names the four slots of a document in which the entry may be found. Both boxes list
    // the slots in the same order, because a code and a name given together have to match in the
    // same slot.
    boxes << FilterItem{.kind = FilterKind::Equals,
                        .label = u"业务员编号"_s,
                        .column = u"ywy_bh"_s,
                        .picker = kind.pickers.person,
                        .anyOf = {u"a.zrbh"_s, u"a.kfybh"_s, u"a.gdybh"_s, u"a.ywybh"_s}}
          << FilterItem{.kind = FilterKind::Equals,
                        .label = u"业务员姓名"_s,
                        .column = u"ywy_xm"_s,
                        .anyOf = {u"a.zrxm"_s, u"a.kfyxm"_s, u"a.gdyxm"_s, u"a.ywyxm"_s}};
  }
  if (boxes.isEmpty()) return filter;
  // Before the dates, after the document's boxes; the first of them takes
  // the dates' place at the start of a row, and the dates follow on its row.
  QList<FilterItem>& items = filter.sections.last().items;
  // Starting at the end means that the staff boxes are appended when there is no box on a.kdrq. If
  // several boxes use that column, the last one counts.
  qsizetype at = items.size();
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items[i].column == u"a.kdrq"_s) at = i;
  }
  // Has to happen before the inserts, while `at` still points at the dates. If the dates began a
  // row, the first staff box now does, and the dates lose the mark.
  if (at < items.size()) boxes.first().newRow = std::exchange(items[at].newRow, false);
  // Counting `at` up keeps the boxes in their order: with the dates at 5, two boxes land at 5 and
  // 6 and the dates move to 7.
  for (const FilterItem& box : std::as_const(boxes)) items.insert(at++, box);
  return filter;
}

// Gathers the ranked boxes of each section where the first of them stood and leaves the others in
// their order. For example, A, b.yddh, B, a.ckmc becomes A, a.ckmc, b.yddh, B.
dictionary::FilterDescription inSalesScreenOrder(dictionary::FilterDescription filter) {
  const QString kinds = salesLines(AnalysisGroup::DetailAndSummary).kindBox.label;
  // The rank is the place in `columns`; the box of kinds is recognised by its label and comes
  // after them, and -1 marks a box that is not moved.
  const auto rank = [&kinds](const FilterItem& item) -> qsizetype {
    static const QStringList columns{u"a.ckmc"_s, u"a.wldwdh"_s, u"b.yddh"_s, u"a.jzfs"_s};
    if (const qsizetype at = columns.indexOf(item.column); at >= 0) return at;
    return item.label == kinds ? columns.size() : -1;
  };
  for (dictionary::FilterSection& section : filter.sections) {
    QList<FilterItem> placed;
    qsizetype first = -1;
    for (qsizetype i = 0; i < section.items.size();) {
      if (rank(section.items[i]) < 0) {
        ++i;
        continue;
      }
      if (first < 0) first = i;
      // `i` stays where it is, because the next box slides into the place just emptied.
      placed << section.items.takeAt(i);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [&rank](const FilterItem& a, const FilterItem& b) { return rank(a) < rank(b); });
    // `first` is still valid, since boxes were taken only from that place onwards. Where nothing
    // was taken it is -1, but then this loop does not run.
    for (const FilterItem& item : placed) section.items.insert(first++, item);
  }
  return filter;
}

QStringList staffColumns() {
  return {u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s, u"bmmc"_s};
}

}  // namespace sd::analysis
