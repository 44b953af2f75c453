/*
 * Builds the money reports by handing a trade document or order descriptor to one of three shared
 * builders. The sales and purchase versions of a report differ only in that descriptor and in the
 * pair of strings passed with it. Each report is a function-local static, built on the first call,
 * so callers may keep the reference they get.
 */
#include "finance/MoneyReports.h"

#include "core/document/kindreports/MoneyReports.h"
#include "purchase/OrderDocument.h"
#include "purchase/ReceiptDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::finance {

const document::DocumentReportDescriptor& customerStatement() {
  static const auto r = document::partnerStatement(sales::salesShipments(), {u"khdzmx"_s, u"07a5"_s});
  return r;
}

const document::DocumentReportDescriptor& supplierStatement() {
  static const auto r = document::partnerStatement(purchase::purchaseReceipts(), {u"gysdzmx"_s, u"07a9"_s});
  return r;
}

const document::DocumentReportDescriptor& salesReceivables() {
  static const auto r = document::settlementList(sales::salesShipments(), {u"xsdjysklb"_s, u"07a7"_s});
  return r;
}

const document::DocumentReportDescriptor& purchasePayables() {
  static const auto r = document::settlementList(purchase::purchaseReceipts(), {u"cgdjyfklb"_s, u"07b2"_s});
  return r;
}

const document::DocumentReportDescriptor& salesCollections() {
  // Same builder and shipments as salesReceivables; the final true widens the list from the open
  // documents to the settled ones as well.
  static const auto r = document::settlementList(sales::salesShipments(), {u"xsdjskfxb"_s, u"07a6"_s}, true);
  return r;
}

const document::DocumentReportDescriptor& purchasePayments() {
  static const auto r = document::settlementList(purchase::purchaseReceipts(), {u"cgdjfkfxb"_s, u"07b1"_s}, true);
  return r;
}

const document::DocumentReportDescriptor& salesOrderDeposits() {
  // Read from the orders, not the shipments, because a deposit is received toward an order.
  static const auto r = document::depositAnalysis(sales::salesOrders(), {u"xsdddjskfxb"_s, u"07a8"_s});
  return r;
}

const document::DocumentReportDescriptor& purchaseOrderDeposits() {
  static const auto r = document::depositAnalysis(purchase::purchaseOrders(), {u"cgdddjfkfxb"_s, u"07b3"_s});
  return r;
}

}  // namespace sd::finance
