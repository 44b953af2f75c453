/*
 * Provides two groups of purchase reports. The four statistics share one description of the
 * combined kinds and differ only in the view they ask for; the two price reports are built from
 * the receipt document alone. Each report is built at the first call and kept as a static.
 */
#include "purchase/PurchaseStatistics.h"

#include "core/document/kindreports/PriceReports.h"
#include "core/document/kindreports/TradeReports.h"
#include "purchase/ReceiptDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::purchase {
namespace {

using document::StatisticsView;

// Shared by the four statistics, so a change to the kinds, title or rights group reaches all of
// them. The anchor is the address of the receipt descriptor, which is valid for the whole run
// because that descriptor is a static.
const document::KindStatistics& statistics() {
  static const document::KindStatistics s{
      .anchor = &purchaseReceipts(),
      .kinds = {u"cgjh", u"cgth", u"cghh"},
      .code = u"cgjthh"_s,
      .title = u"采购进退换货"_s,
      .rightsGroup = u"04a6"_s,
      .helpFolder = u"采购管理\\采购进退换货统计"_s};
  return s;
}

}  // namespace

// Only the view differs between this and the next three functions.
const document::DocumentReportDescriptor& purchaseDailyStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Daily);
  return r;
}

const document::DocumentReportDescriptor& purchaseMonthlyStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Monthly);
  return r;
}

const document::DocumentReportDescriptor& purchaseDetailStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Detail);
  return r;
}

const document::DocumentReportDescriptor& purchaseSummaryStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Summary);
  return r;
}

// Takes the receipt descriptor directly instead of statistics(), so returns and exchanges do not
// enter the prices.
const document::DocumentReportDescriptor& purchasePriceAnalysis() {
  static const auto r =
      document::priceAnalysisReport(purchaseReceipts(), u"cgjgfxb"_s, u"采购价格分析表"_s, u"04a8"_s, u"采购管理"_s);
  return r;
}

// Same source as the price analysis, but with its own code.
const document::DocumentReportDescriptor& goodsPriceHistory() {
  static const auto r =
      document::priceHistoryReport(purchaseReceipts(), u"splsjgb"_s, u"商品历史价格表"_s, u"04a9"_s, u"采购管理"_s);
  return r;
}

}  // namespace sd::purchase
