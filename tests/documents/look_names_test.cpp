// What the entry form's previous and next steps call a document of the kind
// when they meet another kind ("上一笔不是采购订单!").

#include <gtest/gtest.h>

#include "finance/VoucherDocument.h"
#include "purchase/OrderDocument.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/ReturnDocument.h"
#include "sales/ReturnDocument.h"
#include "sales/ShipmentDocument.h"
#include "stock/InternalDocuments.h"
#include "stock/OtherStockDocuments.h"
#include "stock/PartnerStockDocuments.h"
#include "stock/StocktakeDocument.h"

namespace sd::document::look_names_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Compares the look name of each listed document descriptor with the exact wording expected for
// it. The table pairs a descriptor with its literal and a single loop checks the pairs, without a
// form or a database, so another kind is covered by adding one row.
TEST(LookNamesTest, EachKindIsCalledAsItsMessagesSay) {
  // The kind is held by reference, so the check reads the descriptor its function hands out and
  // not a copy.
  const struct {
    const DocumentDescriptor& kind;
    QString name;
  } cases[] = {
      {purchase::purchaseReceipts(), u"采购进货单"_s}, {purchase::purchaseOrders(), u"采购订单"_s},
      {sales::salesShipments(), u"销售出货"_s},       {sales::salesReturns(), u"销售退货"_s},
      {stock::otherReceipts(), u"其它入库单"_s},      {stock::stockTransfers(), u"商品调拨"_s},
      {stock::stocktakes(), u"商品盘点"_s},           {stock::borrowingReturns(), u"借入归还单"_s},
      {stock::processingReceipts(), u"外发加工入库"_s},
      {stock::stockAdjustments(), u"库存调整单"_s},   {stock::productionReceipts(), u"生产入库"_s},
      {stock::assemblies(), u"组装与拆卸"_s},
      {purchase::purchaseExchanges(), u"采购换货单"_s}, {finance::paymentVouchers(), u"付款单"_s},
      {finance::receiptVouchers(), u"收款单"_s},      {stock::lendings(), u"借出单"_s},
  };
  // EXPECT lets the loop go on after a wrong name, so one run reports every mismatch.
  for (const auto& c : cases) EXPECT_EQ(c.kind.lookName(), c.name);
}

}  // namespace
}  // namespace sd::document::look_names_test
