/*
 * Builds the detail and summary reports of sales by goods and by customer, all on the
 * DetailAndSummary line set. Both local builders take the same path: a generic statistics
 * descriptor, its filter put in order by inSalesScreenOrder, then the sales titles; a detail also
 * gets an explicit column order. Each report is a static built on the first call and handed out by
 * reference. The closing columns of a detail are shared with the performance windows.
 */
#include "analysis/SalesDetails.h"

#include "analysis/SalesLineSet.h"
#include "analysis/SalesTitles.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::analysis {
namespace {

using document::Grouping;
using document::Measure;

// Both details show these as one block and put their own goods, document and customer columns
// around it. The list is filled at program start, so a detail must not be requested from another
// file's static initialiser.
const QStringList kMeasureColumns{u"sumsl"_s,    u"cbj"_s,      u"sumcbje"_s,  u"avgwqsdj"_s, u"sumwqsje"_s,
                                  u"xsmlwqs"_s,  u"avgyqsdj"_s, u"sumyqsje"_s, u"xsmlyqs"_s,  u"spdwmc"_s,
                                  u"sl"_s,       u"dj"_s,       u"zk"_s,       u"je"_s,       u"bbmc"_s,
                                  u"hsl"_s};

// `columns` covers only the part up to the customer's document total; salesDetailTail is appended
// here, so callers must not repeat its names. `orderBy` sorts the rows and is independent of the
// column order.
document::DocumentReportDescriptor detail(const QString& code, const QString& caption, int form,
                                          const QStringList& orderBy, const QStringList& columns) {
  const document::KindStatistics& lines = salesLines(AnalysisGroup::DetailAndSummary);
  document::DocumentReportDescriptor r = document::statisticsDetail(
      lines, code, caption, form,
      {.measures = {Measure::CostPrice, Measure::Cost, Measure::ProfitWithTax, Measure::ProfitWithoutTax},
       .pricesPerStockUnit = true,
       .orderBy = orderBy});
  // The filter is moved out, reordered and moved back, which leaves its boxes the same and changes
  // only their places.
  r.filter = inSalesScreenOrder(std::move(r.filter));
  return salesTitles(document::arranged(std::move(r), columns + salesDetailTail()));
}

// Unlike a detail, a summary keeps the column order that statisticsSummary gives it; the caller
// decides on the measures alone.
document::DocumentReportDescriptor summary(const QString& code, const QString& caption, int form, Grouping by,
                                           const QList<Measure>& measures) {
  const document::KindStatistics& lines = salesLines(AnalysisGroup::DetailAndSummary);
  document::DocumentReportDescriptor r =
      document::statisticsSummary(lines, code, caption, form, {.by = by, .measures = measures});
  r.filter = inSalesScreenOrder(std::move(r.filter));
  return salesTitles(std::move(r));
}

}  // namespace

// The performance details copy this list and take out the staff columns they show in front, so a
// name added here appears in those windows too.
const QStringList& salesDetailTail() {
  static const QStringList tail{
      u"ze"_s,     u"fkqx"_s,   u"zffs"_s,   u"zhmc"_s,     u"cxyje"_s,  u"cwdh"_s,     u"wldwdh"_s,
      u"dz"_s,     u"yb"_s,     u"dh"_s,     u"shouji"_s,   u"cz"_s,     u"zrxm"_s,     u"kfyxm"_s,
      u"gdyxm"_s,  u"ywyxm"_s,  u"bmmc"_s,   u"lxr_xm"_s,   u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s,
      u"jbrxm"_s,  u"sfsh"_s,   u"shrxm"_s,  u"sfzf"_s,     u"zfrxm"_s,  u"yddh"_s,     u"bz"_s};
  return tail;
}

const document::DocumentReportDescriptor& goodsSalesDetail() {
  static const auto r =
      detail(u"spxsmx"_s, u"商品销售明细表"_s, 1, {u"spbh"_s, u"kdrq"_s, u"wldwbh"_s},
             QStringList{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"kcdwmc"_s} + kMeasureColumns +
                 QStringList{u"djbh"_s, u"kdrq"_s, u"ckmc"_s, u"jzfs"_s, u"sptxm"_s, u"wldwbh"_s, u"wldwmc"_s});
  return r;
}

const document::DocumentReportDescriptor& customerSalesDetail() {
  // The lambda runs once, so the printed columns are adjusted before the descriptor becomes
  // constant.
  static const auto r = [] {
    document::DocumentReportDescriptor d =
        detail(u"khxsmx"_s, u"客户销售明细表"_s, 3, {u"wldwbh"_s, u"kdrq"_s, u"djbh"_s, u"spbh"_s},
               QStringList{u"wldwbh"_s, u"wldwmc"_s, u"kdrq"_s, u"djbh"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s,
                           u"spflmc"_s, u"kcdwmc"_s} +
                   kMeasureColumns + QStringList{u"ckmc"_s, u"jzfs"_s, u"sptxm"_s});
    // What each customer bought, at what price, cost and profit, and who
    // sold it; not the warehouse, the due date, the document's advance
    // offset, the department nor the handler.
    d.printedColumns = document::readerColumns(d.columns);
    // Only the printout loses these columns; d.columns keeps them for the screen. A name that
    // readerColumns did not return is simply not found.
    for (const QString& aside : {u"ckmc"_s, u"fkqx"_s, u"cxyje"_s, u"bmmc"_s, u"jbrxm"_s}) {
      d.printedColumns.removeAll(aside);
    }
    return d;
  }();
  return r;
}

const document::DocumentReportDescriptor& goodsSalesSummary() {
  static const auto r = [] {
    document::DocumentReportDescriptor d =
        summary(u"spxshz"_s, u"商品销售汇总表"_s, 2, Grouping::Goods,
                {Measure::Quantity, Measure::CostPrice, Measure::Cost, Measure::PriceWithTax, Measure::AmountWithTax,
                 Measure::ProfitWithTax, Measure::PriceWithoutTax, Measure::AmountWithoutTax,
                 Measure::ProfitWithoutTax});
    // Every figure of a goods row is 80 wide, its cost and profits too.
    for (grid::GridColumn& c : d.columns) {
      // `c` is a reference, so the width changes in the descriptor itself.
      if (c.field == u"sumcbje"_s || c.field == u"xsmlwqs"_s || c.field == u"xsmlyqs"_s) c.width = 80;
    }
    return d;
  }();
  return r;
}

// A customer's row spans different goods, so it carries cost, amounts and profits but neither a
// quantity nor a unit price.
const document::DocumentReportDescriptor& customerSalesSummary() {
  static const auto r = summary(u"khxshz"_s, u"客户销售汇总表"_s, 4, Grouping::Partner,
                                {Measure::Cost, Measure::AmountWithTax, Measure::ProfitWithTax,
                                 Measure::AmountWithoutTax, Measure::ProfitWithoutTax});
  return r;
}

}  // namespace sd::analysis
