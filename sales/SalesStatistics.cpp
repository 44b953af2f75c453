/*
 * Describes the joint statistics of shipments, returns and exchanges once and derives four reports
 * from that description. The views share one static KindStatistics, so a change to its kinds,
 * title or rights group reaches the daily, monthly, detail and summary reports together.
 */
#include "sales/SalesStatistics.h"

#include "core/document/kindreports/TradeReports.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

using document::StatisticsView;

const document::KindStatistics& statistics() {
  // The anchor points at the static descriptor inside salesShipments(), which outlives every use
  // made of it here. The three codes name the kinds counted; xsch is the anchor's own.
  static const document::KindStatistics s{.anchor = &salesShipments(),
                                          .kinds = {u"xsch", u"xsth", u"xshh"},
                                          .code = u"xscthh"_s,
                                          .title = u"销售出退换货"_s,
                                          .rightsGroup = u"05a6"_s,
                                          .helpFolder = u"销售管理\\销售出退换货统计"_s};
  return s;
}

}  // namespace

const document::DocumentReportDescriptor& salesDailyStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Daily);
  return r;
}

const document::DocumentReportDescriptor& salesMonthlyStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Monthly);
  return r;
}

// The reordering is applied to the finished detail view, so the other three views keep the
// builder's order.
const document::DocumentReportDescriptor& salesDetailStatistics() {
  // The customer's number stays after the voucher number, as in every
  // statistics detail; the department follows the salespersons.
  static const auto r = document::reordered(document::statisticsReport(statistics(), StatisticsView::Detail),
                                            {{u"bmmc"_s, u"ywyxm"_s}});
  return r;
}

const document::DocumentReportDescriptor& salesSummaryStatistics() {
  static const auto r = document::statisticsReport(statistics(), StatisticsView::Summary);
  return r;
}

}  // namespace sd::sales
