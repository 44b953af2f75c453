#include "finance/MoneyReports.h"

#include "core/document/kindreports/MoneyReports.h"
#include "finance/VoucherDocument.h"
#include "purchase/OrderDocument.h"
#include "purchase/ReceiptDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::finance {
namespace {

using document::MoneySide;

const MoneySide& salesSide() {
  static const MoneySide s{.documents = &sales::salesShipments(),
                           .vouchers = &receiptVouchers(),
                           .orders = &sales::salesOrders(),
                           .kindBox = {u"销售单据"_s, u"Tsp_find_xsdj_select_frm"_s},
                           .done = u"已收"_s,
                           .undone = u"未收"_s};
  return s;
}

const MoneySide& purchaseSide() {
  static const MoneySide s{.documents = &purchase::purchaseReceipts(),
                           .vouchers = &paymentVouchers(),
                           .orders = &purchase::purchaseOrders(),
                           .kindBox = {u"采购单据"_s, u"Tsp_find_cgdj_select_frm"_s},
                           .done = u"已付"_s,
                           .undone = u"未付"_s};
  return s;
}

}  // namespace

const document::DocumentReportDescriptor& customerStatement() {
  static const auto r = document::partnerStatement(salesSide(), {u"khdzmx"_s, u"客户对帐明细表"_s, u"07a5"_s});
  return r;
}

const document::DocumentReportDescriptor& supplierStatement() {
  static const auto r = document::partnerStatement(purchaseSide(), {u"gysdzmx"_s, u"供应商对帐明细表"_s, u"07a9"_s});
  return r;
}

const document::DocumentReportDescriptor& salesReceivables() {
  static const auto r = document::settlementList(salesSide(), {u"xsdjysklb"_s, u"销售单据应收款列表"_s, u"07a7"_s});
  return r;
}

const document::DocumentReportDescriptor& purchasePayables() {
  static const auto r = document::settlementList(purchaseSide(), {u"cgdjyfklb"_s, u"采购单据应付款列表"_s, u"07b2"_s});
  return r;
}

const document::DocumentReportDescriptor& salesCollections() {
  static const auto r = document::settlementList(salesSide(), {u"xsdjskfxb"_s, u"销售单据收款分析表"_s, u"07a6"_s},
                                                 u"收款状态"_s, {u"全部"_s, u"已收款"_s, u"未收款"_s});
  return r;
}

const document::DocumentReportDescriptor& purchasePayments() {
  static const auto r = document::settlementList(purchaseSide(), {u"cgdjfkfxb"_s, u"采购单据付款分析表"_s, u"07b1"_s},
                                                 u"付款状态"_s, {u"全部"_s, u"已付款"_s, u"未付款"_s});
  return r;
}

const document::DocumentReportDescriptor& salesOrderDeposits() {
  static const auto r =
      document::depositAnalysis(salesSide(), {u"xsdddjskfxb"_s, u"销售订单订金收款分析表"_s, u"07a8"_s});
  return r;
}

const document::DocumentReportDescriptor& purchaseOrderDeposits() {
  static const auto r =
      document::depositAnalysis(purchaseSide(), {u"cgdddjfkfxb"_s, u"采购订单订金付款分析表"_s, u"07b3"_s});
  return r;
}

}  // namespace sd::finance
