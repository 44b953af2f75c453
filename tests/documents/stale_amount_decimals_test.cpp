// A client keeps the amount decimals it read at login; another client may
// change them meanwhile. The automatic voucher an audit writes for the money
// paid or received with a document is rounded to the decimals the server
// holds when the audit runs, whatever the auditing client believes, so the
// voucher, the allocation line and the document's paid amount agree, and the
// settlement drift stays empty.

#include <gmock/gmock.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "admin/SystemParameters.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentStore.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "purchase/ReceiptDocument.h"
#include "sales/ShipmentDocument.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/FirmScreens.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecondClient.h"
#include "tests/support/SettlementDrift.h"

namespace sd::document::stale_amount_decimals_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ::testing::IsEmpty;

class StaleAmountDecimalsTest : public test::FirmSuite {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    firm_ = seedFirmSuite();
  }

  void SetUp() override { session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}}; }

  void TearDown() override {
    // The next case logs in at the decimals it names.
    setServerDecimals(conn(), 2);
  }

  // Saves the amount decimals as the system parameters dialog saves them.
  static void setServerDecimals(const db::Connection& c, int decimals) {
    admin::ParameterValues values = admin::readParameters(c);
    values.amountDecimals = QString::number(decimals);
    admin::saveParameters(c, values);
  }

  // A document of `d` saved by its entry form's store: two of the firm's
  // goods of 9-digit amounts with decimals (244 444 395.42 in all), and
  // 123 456 789.45 paid or received with it.
  static QString storeDocument(const DocumentDescriptor& d, const QString& partner) {
    const QString name = conn().scalar(u"select wldwmc from sp_wldwb where wldwbh = ?"_s, {partner}).toString();
    DocumentStore store(conn(), d);
    data::LineSet lines;
    store.openLines(lines, {});
    const struct {
      int goods;
      double sl;
      double dj;
      double je;
    } rows[] = {{0, 1000, 123456.78, 123456780.00}, {1, 3.5, 34567890.12, 120987615.42}};
    for (const auto& r : rows) {
      const QString code = firm_.goods.at(r.goods);
      const int row = lines.appendRow();
      lines.setValue(row, u"spbh"_s, code);
      lines.setValue(row, u"spmc"_s,
                     conn().scalar(u"select spmc from sp_spb where spbh = ?"_s, {code}).toString());
      lines.setValue(row, u"spdwmc"_s, u"盒"_s);
      lines.setValue(row, u"sl"_s, r.sl);
      lines.setValue(row, u"dj"_s, r.dj);
      lines.setValue(row, u"zk"_s, 1.0);
      lines.setValue(row, u"je"_s, r.je);
    }
    const QVariantMap header{{u"kdrq"_s, QDate(2026, 12, 28)},
                             {u"wldwbh"_s, partner},
                             {u"wldwmc"_s, name},
                             {u"ckbh"_s, u"CK-01"_s},
                             {u"ckmc"_s, u"华东一号中心仓库 A区"_s},
                             {u"bbmc"_s, u"人民币"_s},
                             {u"zffs"_s, u"银行转账"_s},
                             {u"zhmc"_s, u"中国工商银行上海张江支行基本户"_s},
                             {u"ze"_s, 244444395.42},
                             {u"cxyje"_s, 123456789.45}};
    return store.add(header, lines).djbh;
  }

  static test::FirmData firm_;
};

test::FirmData StaleAmountDecimalsTest::firm_;

// The client logs in at one setting, another client saves the other, and
// the first audits a receipt (本次付款) and a shipment (本次收款) from its
// list with 审核&W (Alt+W): the voucher's total, its line and the
// document's paid amount are those of the server's setting.
TEST_F(StaleAmountDecimalsTest, TheAutomaticVoucherIsRoundedAtTheServersSettingNotTheClients) {
  const struct Case {
    const DocumentDescriptor* d;
    const char* question;
    int atLogin;  // the decimals the client read
    int server;   // those another client saved since
    // The voucher's total and its line (出货/进货金额, 未收/未付金额,
    // 本次金额, 还剩金额), the document's paid amount; as the server's
    // setting rounds them.
    const char* voucher;
    const char* line;
    const char* paid;
  } cases[] = {
      {&purchase::purchaseReceipts(), "审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?", 0, 2,
       "123456789.45", "244444395.42 244444395.42 123456789.45 120987605.97", "123456789.45"},
      {&purchase::purchaseReceipts(), "审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?", 2, 0,
       "123456789", "244444395 244444395 123456789 120987606", "123456789"},
      {&sales::salesShipments(), "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?", 0, 2,
       "123456789.45", "244444395.42 244444395.42 123456789.45 120987605.97", "123456789.45"},
      {&sales::salesShipments(), "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?", 2, 0,
       "123456789", "244444395 244444395 123456789 120987606", "123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d->name.toStdString() + " logged in at " + std::to_string(c.atLogin) + ", server at " +
                 std::to_string(c.server));
    const DocumentDescriptor& d = *c.d;
    const bool receipt = c.d == &purchase::purchaseReceipts();
    // Saved at two decimals, the server's too (it rounds the lines it
    // stores to its own); then this client logs in at the setting of the
    // moment.
    setServerDecimals(conn(), 2);
    session::sysSettings() = session::defaultSystemSettings();
    const QString djbh = storeDocument(d, receipt ? firm_.suppliers.at(2) : firm_.customers.at(2));
    setServerDecimals(conn(), c.atLogin);
    ASSERT_TRUE(session::loadSystemSettings(conn()));
    ASSERT_EQ(session::sysSettings().amountFormat, c.atLogin == 0 ? u"0"_s : u"0.##"_s);
    session::sysSettings().negativeStockReminder = 0;

    sd::test::OperatorScreen screen;
    QPointer<DocumentListWindow> list = screen.openAs<DocumentListWindow>(d.action);
    ASSERT_TRUE(list);
    QApplication::setActiveWindow(&screen.main());

    // Another client saves the other setting after this one logged in.
    test::SecondClient<bool> other(u"second"_s, conn().params(), [&c](const db::Connection& second, bool& saved) {
      setServerDecimals(second, c.server);
      saved = true;
      return true;
    });
    ASSERT_TRUE(other.result());
    ASSERT_EQ(session::sysSettings().amountFormat, c.atLogin == 0 ? u"0"_s : u"0.##"_s);

    int row = -1;
    for (int r = 0; r < list->headerRows().rowCount(); ++r) {
      if (list->headerRows().value(r, u"djbh"_s).toString() == djbh) row = r;
    }
    ASSERT_GE(row, 0) << "the list does not show " << djbh.toStdString();
    grid::DataGrid& grid = list->headerGrid();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(row, 0));
    {
      test::ScriptedMessagesScope messages;
      messages->expectQuestion(QString::fromUtf8(c.question), ui::Answer::Yes);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
      ASSERT_TRUE(QTest::qWaitFor([&] { return messages->pending() == 0; }, 10000));
      QTest::qWait(100);
    }

    const QString vouchers = receipt ? u"sp_fkdb"_s : u"sp_skdb"_s;
    const auto stored = conn().queryOne(u"select h.ze::text, h.jsxs, concat_ws(' ', l.ze, l.wje, l.bckje, l.hsje), "
                                        "d.yje::text, d.sfcw from "_s +
                                            d.headerTable() + u" d join "_s + vouchers +
                                            u" h on h.djbh = d.cwdh join "_s + vouchers.chopped(1) +
                                            u"jlb l on l.djbh = h.djbh where d.djbh = ?"_s,
                                        {djbh});
    ASSERT_TRUE(stored) << "no voucher for " << djbh.toStdString();
    EXPECT_EQ(stored->value(0).toString().toStdString(), c.voucher);
    EXPECT_EQ(stored->value(1).toInt(), c.server);
    EXPECT_EQ(stored->value(2).toString().toStdString(), c.line);
    EXPECT_EQ(stored->value(3).toString().toStdString(), c.paid);
    EXPECT_EQ(stored->value(4).toString().toStdString(), "N");
    EXPECT_THAT(test::settlementDrift(conn()), IsEmpty());
    delete list.data();
  }
}

}  // namespace
}  // namespace sd::document::stale_amount_decimals_test
