// The entry forms of quotations and sales orders: members of the document
// design made of their descriptors, with lines that are never negative and,
// on the order, a deposit and a received amount between 0 and the total.

#include <QLineEdit>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "sales/QuotationDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::sales::order_entry_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentEntryForm;

using Host = sd::test::RowsHost;

class SalesEntryTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc, zrbh, zrxm, bmbh, bmmc) "
                "values ('C1', '华联商行', 'R1', '张三', '00000001', '销售部')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个')"_s);
  }
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* table : {"sp_xsbjjlb", "sp_xsbjb", "sp_xsddjlb", "sp_xsddb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
  }

  std::unique_ptr<DocumentEntryForm> open(const document::DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    auto form = std::make_unique<DocumentEntryForm>(d, host, dictionary::kAddMode);
    form->show();
    return form;
  }
  static QLineEdit* line(DocumentEntryForm& f, const QString& column) { return f.header()->lineBox(column); }

  Host host;
  sd::test::ScriptedMessagesScope messages;
};

TEST_F(SalesEntryTest, QuotationAndOrderLinesAreNeverNegative) {
  for (const auto* d : {&salesQuotations(), &salesOrders()}) {
    for (const auto& [values, refusal] :
         {std::pair{QVariantMap{{"sl", -1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeQuantity},
          std::pair{QVariantMap{{"sl", 1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeAmount}}) {
      SCOPED_TRACE(d->name.toStdString() + " " + refusal.toStdString());
      auto form = open(*d);
      QVariantMap lineValues{{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"zk", 1.0}};
      lineValues.insert(values);
      messages->expectInformation(refusal);
      EXPECT_FALSE(form->lineEditor()->appendLine(lineValues));
      EXPECT_EQ(messages->pending(), 0);
    }
  }
}

// The order takes the customer's salespersons and stores its deposit, the
// ship-by date only while ticked; the deposit and the received amount stay
// between 0 and the total.
TEST_F(SalesEntryTest, OrderDepositAndReceivedAmountStayBetweenZeroAndTheTotal) {
  const struct {
    const char* deposit;
    const char* received;
    QString refusal;
  } cases[] = {
      {"", "", {}},
      {"100", "100", {}},
      {"100.01", "", u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s},
      {"", "-5", u"收款金额不能小于零!"_s},
      {"", "100.01", u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deposit) + " / " + c.received);
    SetUp();
    auto form = open(salesOrders());
    EXPECT_EQ(form->header()->box(u"ckmc"_s), nullptr);
    ASSERT_NE(form->header()->dueDateTick(u"fkqx"_s), nullptr);
    line(*form, u"wldwbh"_s)->setText(u"C1"_s);
    form->header()->partnerConfirmed();
    form->lines().appendRow(
        {{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 10.0}, {"dj", 10.0}, {"zk", 1.0}, {"je", 100.0}});
    line(*form, u"sxdj"_s)->setText(QString::fromUtf8(c.deposit));
    line(*form, u"cxyje"_s)->setText(QString::fromUtf8(c.received));
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_xsddb where djbh like 'XD%' and zrxm = '张三' "
                            "and bmbh = '00000001' and fkqx is null and sfone = 'N'"_s)
                  .toInt(),
              c.refusal.isEmpty() ? 1 : 0);
  }
}

// The list filters: no warehouse; the order has the customer's number and
// the ship-by range; the boxes in the order the operator tabs through them.
TEST_F(SalesEntryTest, ListFiltersHaveTheirOwnBoxesInTheirOrder) {
  const QStringList keys = {u"djbh"_s, u"bz"_s,   u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s,
                            u"jzfs"_s, u"bbmc"_s, u"ckmc"_s,   u"wldwdh"_s, u"sfsh"_s,  u"sfzf"_s};
  const QStringList orderBoxes = {u"djbh"_s, u"bz"_s,   u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s,
                                  u"jzfs"_s, u"bbmc"_s, u"wldwdh"_s, u"sfsh"_s,   u"sfzf"_s};
  QStringList quotationBoxes = orderBoxes;
  quotationBoxes.removeAll(u"wldwdh"_s);
  for (const auto& [d, expected, shipBy] :
       {std::tuple{&salesOrders(), orderBoxes, true}, std::tuple{&salesQuotations(), quotationBoxes, false}}) {
    SCOPED_TRACE(d->name.toStdString());
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(*d, [](const QStringList&, const QVariantList&) {}));
    filter->show();
    QStringList order;
    for (int i = 0; filter->box(i); ++i) {
      for (const QString& key : keys) {
        if (filter->textBox(key) == filter->box(i)) order << key;
      }
    }
    EXPECT_EQ(order, expected);
    bool hasShipBy = false;
    for (const auto& section : d->filter.sections) {
      for (const auto& item : section.items) hasShipBy = hasShipBy || (item.column == u"fkqx"_s && item.label == u"出货期限"_s);
    }
    EXPECT_EQ(hasShipBy, shipBy);
  }
}

// The order list, and the order picker that shows its columns, put the
// customer's number between 结帐方式 and 出货期限; a shipment's list keeps it
// after its receipt number.
TEST_F(SalesEntryTest, TheCustomersNumberStandsWhereEachListHasIt) {
  const auto names = [](const document::DocumentDescriptor& d) {
    QStringList n;
    for (const grid::GridColumn& c : d.headerColumns) n << c.field;
    return n;
  };
  const QStringList order = names(salesOrders());
  const qsizetype terms = order.indexOf(u"jzfs"_s);
  ASSERT_GE(terms, 0);
  EXPECT_EQ(order.mid(terms, 3), (QStringList{u"jzfs"_s, u"wldwdh"_s, u"fkqx"_s}));
  EXPECT_EQ(order.count(u"wldwdh"_s), 1);
  const QStringList shipment = names(salesShipments());
  EXPECT_EQ(shipment.indexOf(u"wldwdh"_s), shipment.indexOf(u"cwdh"_s) + 1);
}

}  // namespace
}  // namespace sd::sales::order_entry_test
