// The sales shipment: a member of the document design made of its
// descriptor. Its audit issues stock at cost and writes a receipt voucher
// for the money received at once; reverse audit and void remove the voucher
// by the state it is stored in; a customer whose dr is "N" gets a print
// without prices.

#include <gmock/gmock.h>

#include <QPointer>

#include "core/document/PostingService.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "sales/ShipmentDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockInvariants.h"

namespace sd::sales::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentListWindow;
using document::DocumentOperation;
using ui::Answer;

const QString kAudit = u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s;
const QString kUnaudit = u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s;
const QString kVoid = u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s;
const QString kShipment = u"XC2603050001"_s;

// One warehouse, the customers C1 (with salespersons and a department) and
// C2 (prints without prices), and 20 G1 (cost price 8) received.
class ShipmentTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"_s);
    conn().exec(
        u"insert into sp_wldwb (wldwbh, wldwmc, dr, zrbh, zrxm, bmbh, bmmc) values "
        "('C1', '华联商行', 'Y', 'R1', '张三', '00000001', '销售部'), ('C2', '散客', 'N', '', '', '', '')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '苹果', '个', 8)"_s);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().negativeStockReminder = 0;
    for (const char* table : {"sp_xschjlb", "sp_xschb", "sp_cgjhjlb", "sp_cgjhb", "sp_skdjlb", "sp_skdb", "sp_spkcb",
                              "sp_spkclslsb", "sp_doc_moves", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, ze) "
                "values ('CJ2603010001', '2026-03-01', '01', '总仓', 'C1', 160)"_s);
    conn().exec(u"insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
                "values ('CJ2603010001', 'G1', '苹果', '个', 20, 8, 1, 160)"_s);
    ASSERT_TRUE(document::postDocument(conn(), *document::findKind(u"cgjh"), DocumentOperation::Audit,
                                       u"CJ2603010001"_s)
                    .ok());
  }

  void TearDown() override {
    delete window.data();
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
  }

  // A shipment of `sl` G1 at 10 each to `customer` with `received` at once.
  static void shipment(double sl, double received, const QString& customer = u"C1"_s) {
    conn().exec(u"insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, zffs, zhmc) "
                "values (?, '2026-03-05', '01', '总仓', ?, '客户', ?, ?, '现金', '基本户')"_s,
                {kShipment, customer, sl * 10, received});
    conn().exec(u"insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
                "values (?, 'G1', '苹果', '个', ?, 10, 1, ?)"_s,
                {kShipment, sl, sl * 10});
  }

  DocumentListWindow& open() {
    window = new DocumentListWindow(salesShipments());
    EXPECT_TRUE(window->isReady());
    return *window;
  }
  QString shown(const QString& field) const {
    data::RecordSet& rows = window->headerRows();
    return rows.value(rows.currentRow(), field).toString();
  }
  static QString scalar(const QString& sql) { return conn().scalar(sql).toString(); }
  static double stock() {
    return conn().scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb where spbh = 'G1'"_s).toDouble();
  }

  sd::test::ScriptedMessagesScope messages;
  QPointer<DocumentListWindow> window;
};

// Audit, then reverse audit or void, under each voucher rule: stock, the
// cost on the line, the voucher and the received amount after each step.
TEST_F(ShipmentTest, AuditIssuesStockAtCostWithTheReceiptVoucherAndTheUndoRemovesIt) {
  const struct {
    const char* rule;  // bt and sz of xschgl_cw; null: no row
    DocumentOperation undo;
    int vouchers;
    const char* yjeAndSfcw;  // after the audit
    const char* question;    // %1 the voucher
  } cases[] = {
      {nullptr, DocumentOperation::Unaudit, 1, "50/Y",
       "由于此单据自动生成了已审核的收款单%1,反审将会自动删除掉此收款单,真的要反审吗?"},
      {"Y2", DocumentOperation::Void, 1, "0/N",
       "由于此单据自动生成了未审核的收款单%1,如果此收款单未审核,作废将会自动删除掉此收款单,真的要作废吗?"},
      {"N1", DocumentOperation::Unaudit, 0, "0/N", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule ? c.rule : "no row");
    SetUp();
    if (c.rule) {
      const QString r = QString::fromLatin1(c.rule);
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('xschgl_cw', '收款', ?, ?)"_s, {r.left(1), r.mid(1)});
    }
    shipment(5, 50);
    DocumentListWindow& w = open();
    messages->expectQuestion(kAudit, Answer::Yes);
    w.auditDocument();
    EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);
    EXPECT_DOUBLE_EQ(stock(), 15);
    EXPECT_DOUBLE_EQ(conn().scalar(u"select cbj from sp_xschjlb"_s).toDouble(), 8);
    EXPECT_EQ(scalar(u"select count(*) from sp_skdb where lx = '应收款' and ze = 50 and yddh = '"_s + kShipment + u"'"_s)
                  .toInt(),
              c.vouchers);
    EXPECT_EQ(scalar(u"select count(*) from sp_skdjlb where dh = '"_s + kShipment + u"' and bckje = 50"_s).toInt(),
              c.vouchers);
    EXPECT_EQ(scalar(u"select yje || '/' || sfcw from sp_xschb"_s), QString::fromLatin1(c.yjeAndSfcw));
    const QString cwdh = shown(u"cwdh"_s);
    EXPECT_EQ(cwdh.isEmpty(), c.vouchers == 0);

    const bool voiding = c.undo == DocumentOperation::Void;
    messages->expectQuestion(voiding ? kVoid : kUnaudit, Answer::Yes);
    if (*c.question) messages->expectQuestion(QString::fromUtf8(c.question).arg(cwdh), Answer::Yes);
    voiding ? w.voidDocument() : w.unauditDocument();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(scalar(u"select sfsh || sfzf from sp_xschb"_s), voiding ? u"YY"_s : u"NN"_s);
    EXPECT_DOUBLE_EQ(stock(), 20);
    EXPECT_EQ(scalar(u"select count(*) from sp_skdb"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"select yje || '/' || sfcw || '/' || coalesce(cwdh, '') from sp_xschb"_s), u"0/N/"_s);
    delete window.data();
  }
}

// A voucher audited in the voucher list after the shipment's unaudited one
// was written: the reverse audit takes its amount back out of yje too.
TEST_F(ShipmentTest, AVoucherAuditedMeanwhileIsTakenBackByWhatItContributed) {
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('xschgl_cw', '收款', 'Y', '2')"_s);
  shipment(5, 50);
  DocumentListWindow& w = open();
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  const QString cwdh = shown(u"cwdh"_s);
  // The voucher audited in its own list.
  ASSERT_EQ(conn().scalar(u"select skd_sh(?)"_s, {cwdh}).toInt(), 0);
  EXPECT_EQ(scalar(u"select yje || '/' || sfcw from sp_xschb"_s), u"50/Y"_s);

  messages->expectQuestion(kUnaudit, Answer::Yes);
  messages->expectQuestion(u"由于此单据自动生成了已审核的收款单"_s + cwdh + u",反审将会自动删除掉此收款单,真的要反审吗?"_s,
                           Answer::Yes);
  w.unauditDocument();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(scalar(u"select count(*) from sp_skdb"_s).toInt(), 0);
  EXPECT_EQ(scalar(u"select yje || '/' || sfcw from sp_xschb"_s), u"0/N"_s);
}

// A shipment beyond the stock takes it below zero, and the undo restores it
// exactly.
TEST_F(ShipmentTest, AShipmentBeyondTheStockGoesNegativeAndIsUndoneExactly) {
  shipment(25, 0);
  ASSERT_TRUE(document::postDocument(conn(), *salesShipments().kind, DocumentOperation::Audit, kShipment).ok());
  EXPECT_DOUBLE_EQ(stock(), -5);
  ASSERT_TRUE(document::postDocument(conn(), *salesShipments().kind, DocumentOperation::Unaudit, kShipment).ok());
  EXPECT_DOUBLE_EQ(stock(), 20);
}

// The header carries the customer's salespersons and department while sales
// performance is on; the print drops prices for a customer whose dr is "N".
TEST_F(ShipmentTest, SalespersonsFollowTheSettingAndTheCustomerDecidesThePrice) {
  for (const int performance : {1, 0}) {
    session::sysSettings().salesPerformanceEnabled = performance;
    const document::HeaderBox* salesperson = salesShipments().boxOfColumn(u"zrxm"_s);
    ASSERT_NE(salesperson, nullptr);
    EXPECT_EQ(salesperson->used(), performance == 1);
  }
  for (const auto& [customer, prices] : {std::pair{u"C1"_s, true}, std::pair{u"C2"_s, false}}) {
    SCOPED_TRACE(customer.toStdString());
    EXPECT_EQ(document::pricesPrintedFor(conn(), salesShipments(), customer), prices);
    QStringList columns;
    for (const auto& c : document::documentReportDescriptor(salesShipments(), true, prices).columns) {
      columns << c.field;
    }
    EXPECT_EQ(columns.contains(u"dj"_s), prices);
    EXPECT_EQ(columns.contains(u"je"_s), prices);
    EXPECT_TRUE(columns.contains(u"sl"_s));
  }
}

}  // namespace
}  // namespace sd::sales::test
