/*
 * Builds the detail and summary reports of sales performance by salesperson and by department, on
 * the Performance line set. One flag, `salespersons`, selects the filter boxes in both builders,
 * the columns and row order of a detail, and the grouping of a summary. Both builders replace the
 * filter of the generic descriptor with salesLineFilter and its staff boxes, arranged by
 * inSalesScreenOrder. Each report is a static built on its first call.
 */
#include "analysis/SalesPerformance.h"

#include "analysis/SalesDetails.h"
#include "analysis/SalesLineSet.h"
#include "analysis/SalesTitles.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::analysis {
namespace {

using document::Grouping;

// The columns between the customer and the document's total.
const QStringList kLineColumns{u"wldwbh"_s,   u"wldwmc"_s,   u"kdrq"_s,     u"djbh"_s,   u"ckmc"_s,
                               u"spbh"_s,     u"spmc"_s,     u"spgg"_s,     u"spflmc"_s, u"spdwmc"_s,
                               u"sl"_s,       u"dj"_s,       u"zk"_s,       u"je"_s,     u"bbmc"_s,
                               u"hsl"_s,      u"avgwqsdj"_s, u"sumwqsje"_s, u"avgyqsdj"_s, u"sumyqsje"_s,
                               u"kcdwmc"_s,   u"sumsl"_s,    u"jzfs"_s,     u"sptxm"_s};

StaffBoxes staffBoxes(bool salespersons) { return salespersons ? StaffBoxes::Salesperson : StaffBoxes::Department; }

// No staff column appears twice: those placed in front are removed from the copied tail. The
// salespersons' detail therefore keeps bmmc in its tail, and the department's detail keeps the
// four slots there.
document::DocumentReportDescriptor detail(const QString& code, const QString& caption, int form, bool salespersons) {
  const document::KindStatistics& lines = salesLines(AnalysisGroup::Performance);
  const QStringList slotNames{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};
  // The department's detail has it first; the salespersons' its slotNames,
  // and the department after the customer's phone numbers.
  QStringList columns = salespersons ? slotNames + kLineColumns : QStringList{u"bmmc"_s} + kLineColumns;
  QStringList tail = salesDetailTail();
  if (salespersons) {
    for (const QString& s : slotNames) tail.removeAll(s);
  } else {
    tail.removeAll(u"bmmc"_s);
  }
  // A line can name a person in each of the four slots and so belongs to no single salesperson;
  // that detail sorts by customer and ship date, while the department's puts bmmc first.
  document::DocumentReportDescriptor r = document::statisticsDetail(
      lines, code, caption, form,
      {.orderBy = salespersons ? QStringList{u"wldwbh"_s, u"kdrq"_s} : QStringList{u"bmmc"_s, u"wldwbh"_s, u"kdrq"_s}});
  // The `true` has goods matched on the document lines. The staff boxes are inserted before the
  // reordering, so the final arrangement already includes them.
  r = document::withStatisticsFilter(std::move(r), lines,
                                     inSalesScreenOrder(salesLineFilter(true, staffBoxes(salespersons))));
  // Keeps the staff columns in place even where the use of sales performance is switched off,
  // since they are what this window is about.
  r.keptColumns = staffColumns();
  r.rowColors = {};  // every row is audited: no colour tells them apart
  return document::arranged(std::move(r), columns + tail);
}

// No measures are named, so the summary takes those that statisticsSummary provides by itself.
document::DocumentReportDescriptor summary(const QString& code, const QString& caption, int form, bool salespersons) {
  const document::KindStatistics& lines = salesLines(AnalysisGroup::Performance);
  document::DocumentReportDescriptor r = document::statisticsSummary(
      lines, code, caption, form, {.by = salespersons ? Grouping::Salesperson : Grouping::Department});
  return salesTitles(document::withStatisticsFilter(std::move(r), lines,
                                                    inSalesScreenOrder(salesLineFilter(true, staffBoxes(salespersons)))));
}

}  // namespace

const document::DocumentReportDescriptor& salespersonDetail() {
  static const auto r = detail(u"ywyyjmx"_s, u"业务员业绩明细表"_s, 1, true);
  return r;
}

const document::DocumentReportDescriptor& salespersonSummary() {
  static const auto r = summary(u"ywyyjhz"_s, u"业务员业绩汇总表"_s, 2, true);
  return r;
}

const document::DocumentReportDescriptor& departmentDetail() {
  static const auto r = detail(u"bmyjmx"_s, u"部门业绩明细表"_s, 3, false);
  return r;
}

const document::DocumentReportDescriptor& departmentSummary() {
  static const auto r = summary(u"bmyjhz"_s, u"部门业绩汇总表"_s, 4, false);
  return r;
}

}  // namespace sd::analysis
