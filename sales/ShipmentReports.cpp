/*
 * Builds the shipment reports and supplies two helpers that the order and quotation reports use as
 * well. One helper puts detail columns into the sales order, the other builds a daily or monthly
 * report with the sales layout of its filter dialog.
 */
#include "sales/ShipmentReports.h"

#include "core/document/kindreports/TradeReports.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {

// Each pair names a column and the one it is to follow. The report is taken by value so that a
// builder's result can be moved through without a copy.
document::DocumentReportDescriptor inSalesColumnOrder(document::DocumentReportDescriptor report) {
  return document::reordered(std::move(report), {{u"wldwdh"_s, u"ze"_s}, {u"bmmc"_s, u"ywyxm"_s}});
}

// The month flag chooses between the two periods: the daily reports pass false, the monthly ones
// true.
document::DocumentReportDescriptor salesPeriodReport(const document::DocumentDescriptor& kind, const QString& code,
                                                     const QString& caption, int form, bool month) {
  document::DocumentReportDescriptor r = document::tradePeriodReport(kind, code, caption, form, month);
  r.filter.captionsAbove = true;
  return r;
}

const document::DocumentReportDescriptor& shipmentDetailReport() {
  static const auto r =
      inSalesColumnOrder(document::tradeDetailReport(salesShipments(), u"xschmx"_s, u"销售出货明细表"_s, 4));
  return r;
}

const document::DocumentReportDescriptor& shipmentSummaryReport() {
  static const auto r = document::tradeSummaryReport(salesShipments(), u"xschhz"_s, u"销售出货汇总表"_s, 5);
  return r;
}

// Two quantities are tracked here, one for returns and one for exchanges, and no flag name is
// passed, unlike in the sales order's fulfilment.
const document::DocumentReportDescriptor& shipmentFulfilmentReport() {
  static const auto r =
      inSalesColumnOrder(document::tradeDetailReport(salesShipments(), u"xschzxmx"_s, u"销售出货执行明细表"_s, 6,
                                                     {{u"thsl"_s, u"已退数量"_s}, {u"hhsl"_s, u"已换数量"_s}}));
  return r;
}

const document::DocumentReportDescriptor& shipmentDailyReport() {
  static const auto r = salesPeriodReport(salesShipments(), u"xschrbb"_s, u"销售出货日报表"_s, 2, false);
  return r;
}

const document::DocumentReportDescriptor& shipmentMonthlyReport() {
  static const auto r = salesPeriodReport(salesShipments(), u"xschybb"_s, u"销售出货月报表"_s, 3, true);
  return r;
}

}  // namespace sd::sales
