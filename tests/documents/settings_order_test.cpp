// The order of the settings dialog's items by kind: the "必填项" ticks left
// to right, the "默认项" captions row by row, left to right.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "core/document/windows/EntrySettingsDialog.h"
#include "purchase/ReturnDocument.h"
#include "requisitions/RequisitionDocuments.h"
#include "sales/QuotationDocument.h"
#include "sales/ReturnDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"
#include "stock/OtherStockDocuments.h"
#include "stock/PartnerStockDocuments.h"
#include "tests/support/SettingsCaptions.h"

namespace sd::document::settings_order_test {
namespace {

using namespace Qt::Literals::StringLiterals;

using sd::test::defaultCaptions;
using sd::test::requiredCaptions;

// Checks that the settings dialog built from a document descriptor shows its tick captions and
// default captions in a fixed sequence. Lists and lambdas first assemble the sequences that
// several kinds share, and a table then pairs each descriptor with its two expected lists. The
// loop builds a dialog per row and compares what the caption helpers read from it. No row depends
// on another, so a kind can be added or moved without touching the rest.
TEST(SettingsOrderTest, TheTicksAndDefaultsStandInEachKindsOrder) {
  const QStringList handler = {u"经办人编号"_s, u"经办人姓名"_s};
  // Shared by purchase returns and exchanges, so an edit here changes what both rows expect.
  const QStringList purchaseReturn = handler + QStringList{u"出库仓库"_s, u"供应商编号"_s, u"供应商名称"_s, u"数量"_s,
                                                           u"税率%"_s,     u"结帐方式"_s,   u"交易币别"_s};
  // Tick captions are not the default captions: the supplier is one tick but two defaults, number
  // and name, and the tax rate is spelled with brackets only here.
  const QStringList purchaseTicks = {u"经办人"_s, u"供应商"_s, u"联系人"_s, u"税率(%)"_s, u"结帐方式"_s, u"交易币别"_s};
  // The shipment's layout, which its returns, exchanges and quotations share:
  // the warehouse (where the kind has one), the customer, then the quantity.
  const QStringList salesTicks = {u"经办人"_s, u"客户"_s, u"联系人"_s, u"税率(%)"_s, u"结帐方式"_s, u"交易币别"_s};
  // Capturing by reference is fine because the lambda is called only while the table below is
  // built, when handler is still alive.
  const auto salesDefaults = [&handler](const QString& warehouse) {
    QStringList defaults = handler;
    // A kind without a warehouse must add no entry, since an empty caption would still count in
    // the comparison: a named warehouse gives 2 + 1 + 6 = 9 captions, none gives 8.
    if (!warehouse.isEmpty()) defaults << warehouse;
    return defaults + QStringList{u"客户编号"_s, u"客户名称"_s, u"数量"_s, u"税率%"_s, u"结帐方式"_s, u"交易币别"_s};
  };
  const QStringList borrowingTicks = {u"经办人"_s,  u"往来单位"_s, u"联系人"_s,
                                      u"税率(%)"_s, u"结帐方式"_s, u"交易币别"_s};
  // Has no check for an empty name, unlike salesDefaults, so the caller must pass a warehouse; it
  // lands fifth, after the two partner captions.
  const auto borrowingDefaults = [&handler](const QString& warehouse) {
    return handler + QStringList{u"往来单位编号"_s, u"往来单位名称"_s, warehouse,    u"数量"_s,
                                 u"税率%"_s,        u"结帐方式"_s,     u"交易币别"_s};
  };
  const struct {
    const DocumentDescriptor* kind;
    QStringList ticks;
    QStringList defaults;
  } kinds[] = {
      {&stock::otherReceipts(),
       {u"经办人"_s, u"往来单位"_s, u"联系人"_s, u"税率(%)"_s, u"结帐方式"_s, u"交易币别"_s, u"入库类别"_s},
       handler + QStringList{u"往来单位编号"_s, u"往来单位名称"_s, u"入库仓库"_s, u"税率%"_s, u"数量"_s, u"结帐方式"_s,
                             u"交易币别"_s, u"入库类别"_s}},
      {&stock::otherIssues(),
       {u"经办人"_s, u"往来单位"_s, u"联系人"_s, u"税率(%)"_s, u"结帐方式"_s, u"交易币别"_s, u"出库类别"_s},
       handler + QStringList{u"往来单位编号"_s, u"往来单位名称"_s, u"出库仓库"_s, u"税率%"_s, u"数量"_s, u"结帐方式"_s,
                             u"交易币别"_s, u"出库类别"_s}},
      {&sales::salesOrders(),
       {u"经办人"_s, u"客户"_s, u"联系人"_s, u"税率(%)"_s, u"结帐方式"_s, u"交易币别"_s},
       handler + QStringList{u"客户编号"_s, u"客户名称"_s, u"税率%"_s, u"结帐方式"_s, u"交易币别"_s, u"数量"_s}},
      {&purchase::purchaseReturns(), purchaseTicks, purchaseReturn},
      {&purchase::purchaseExchanges(), purchaseTicks, purchaseReturn},
      {&sales::salesShipments(), salesTicks, salesDefaults(u"出库仓库"_s)},
      {&sales::salesReturns(), salesTicks, salesDefaults(u"入库仓库"_s)},
      {&sales::salesExchanges(), salesTicks, salesDefaults(u"出库仓库"_s)},
      {&sales::salesQuotations(), salesTicks, salesDefaults({})},
      // The requisitions: the warehouse before the department.
      {&requisitions::useRequisitions(),
       {u"经办人"_s, u"领用部门"_s},
       handler + QStringList{u"出库仓库"_s, u"领用部门"_s, u"数量"_s}},
      {&requisitions::materialReturns(),
       {u"经办人"_s, u"归还部门"_s},
       handler + QStringList{u"入库仓库"_s, u"归还部门"_s, u"数量"_s}},
      // The borrowing kinds: the partner, then the warehouse and the quantity.
      {&stock::borrowings(), borrowingTicks, borrowingDefaults(u"入库仓库"_s)},
      {&stock::borrowingReturns(), borrowingTicks, borrowingDefaults(u"出库仓库"_s)},
  };
  for (const auto& k : kinds) {
    // Names the kind in a failure, as the expectations below are the same two lines for every row.
    SCOPED_TRACE(k.kind->name.toStdString());
    EntrySettingsDialog dialog(*k.kind);
    // List equality covers length and position, so a missing, extra or swapped caption fails;
    // EXPECT lets the defaults and the remaining kinds still be checked.
    EXPECT_EQ(requiredCaptions(dialog), k.ticks);
    EXPECT_EQ(defaultCaptions(dialog), k.defaults);
  }
}

}  // namespace
}  // namespace sd::document::settings_order_test
