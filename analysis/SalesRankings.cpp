/*
 * Builds the five ranking descriptors from the sales line set and hands out each as a reference to
 * a function-local static. The public functions differ in what they pass to ranking(), which
 * summarises the lines by goods or partner, attaches the matching filter, rearranges it for goods
 * and applies the shared sales captions. Each descriptor is built at its first call and kept until
 * the program ends, so callers may hold the reference.
 */
#include "analysis/SalesRankings.h"

#include "analysis/SalesLineSet.h"
#include "analysis/SalesTitles.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::analysis {
namespace {

using dictionary::FilterItem;
using document::Grouping;
using document::Measure;

const QList<Measure> kAmounts{Measure::AmountWithTax, Measure::AmountWithoutTax};
const QList<Measure> kProfits{Measure::Cost, Measure::AmountWithTax, Measure::ProfitWithTax, Measure::AmountWithoutTax,
                              Measure::ProfitWithoutTax};

// The goods rankings' filter shows the category beside the warehouse and
// the box of kinds on the row below them.
dictionary::FilterDescription categoryBesideWarehouse(dictionary::FilterDescription filter) {
  // Each section is handled by itself, so a category in a different section from the warehouse
  // stays where it is.
  for (dictionary::FilterSection& section : filter.sections) {
    QList<FilterItem>& items = section.items;
    const auto indexOf = [&items](const QString& column) {
      for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].column == column) return i;
      }
      return qsizetype(-1);
    };
    const qsizetype warehouse = indexOf(u"a.ckmc"_s);
    const qsizetype category = indexOf(u"hh.spflbh"_s);
    // With the warehouse at 0 and the category at 3, move(3, 1) gives the order 0, 3, 1, 2. A
    // category already before or right behind the warehouse stays, as does a section where either
    // lookup gave -1.
    if (warehouse >= 0 && category > warehouse + 1) items.move(category, warehouse + 1);
  }
  return filter;
}

document::DocumentReportDescriptor ranking(const QString& code, const QString& caption, int form, Grouping by,
                                           const QList<Measure>& measures, Measure rankedBy) {
  const document::KindStatistics& lines = salesLines(AnalysisGroup::Rankings);
  document::DocumentReportDescriptor r =
      document::statisticsSummary(lines, code, caption, form, {.by = by, .measures = measures, .rankedBy = rankedBy});
  // Any grouping but Goods gets the customer filter, so a new grouping needs its own case here.
  r = document::withStatisticsFilter(std::move(r), lines,
                                     by == Grouping::Goods ? goodsRankingFilter() : customerRankingFilter());
  if (by == Grouping::Goods) r.filter = categoryBesideWarehouse(std::move(r.filter));
  return salesTitles(std::move(r));
}

}  // namespace

const document::DocumentReportDescriptor& goodsQuantityRanking() {
  // The sumsl caption is set here and not in ranking() because this is the one ranking that shows
  // a quantity.
  static const auto r = document::retitled(
      ranking(u"spxslphb"_s, u"商品销售量排行榜"_s, 1, Grouping::Goods, {Measure::Quantity}, Measure::Quantity),
      {{u"sumsl"_s, u"销售量"_s}});
  return r;
}

const document::DocumentReportDescriptor& goodsAmountRanking() {
  static const auto r =
      ranking(u"spxsephb"_s, u"商品销售额排行榜"_s, 2, Grouping::Goods, kAmounts, Measure::AmountWithTax);
  return r;
}

const document::DocumentReportDescriptor& goodsProfitRanking() {
  static const auto r =
      ranking(u"spxslrphb"_s, u"商品销售利润排行榜"_s, 3, Grouping::Goods, kProfits, Measure::ProfitWithTax);
  return r;
}

const document::DocumentReportDescriptor& customerAmountRanking() {
  static const auto r =
      ranking(u"khxsephb"_s, u"客户销售额排行榜"_s, 4, Grouping::Partner, kAmounts, Measure::AmountWithTax);
  return r;
}

const document::DocumentReportDescriptor& customerProfitRanking() {
  static const auto r =
      ranking(u"khxslrphb"_s, u"客户销售利润排行榜"_s, 5, Grouping::Partner, kProfits, Measure::ProfitWithTax);
  return r;
}

}  // namespace sd::analysis
