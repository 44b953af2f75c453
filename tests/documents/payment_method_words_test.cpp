// What the payment group's messages call the payment method: the receipt
// side's documents (shipments, sales orders, returns, exchanges) say
// "支收方式", the payment side's "支付方式", whatever the box's caption.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "purchase/OrderDocument.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/ReturnDocument.h"
#include "sales/ReturnDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::payment_method_words_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class PaymentMethodWordsTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* table : {"sp_kdszb", "sp_zffsb", "sp_zhxxb", "sp_ckb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(u"insert into sp_zffsb (zffs) values ('银行转帐 工商银行'), ('现金')"_s);
    conn().exec(u"insert into sp_zhxxb (zhmc) values ('基本帐户')"_s);
  }
  void TearDown() override { form.reset(); }

  DocumentEntryForm& openForm(const DocumentDescriptor& d) {
    form.reset();
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    form = std::make_unique<DocumentEntryForm>(d, host, u"add"_s);
    form->show();
    return *form;
  }

  struct Case {
    const DocumentDescriptor& kind;
    QString word;
  };
  static QList<Case> cases() {
    return {{sales::salesShipments(), u"支收方式"_s},    {sales::salesOrders(), u"支收方式"_s},
            {sales::salesReturns(), u"支收方式"_s},      {sales::salesExchanges(), u"支收方式"_s},
            {purchase::purchaseReceipts(), u"支付方式"_s}, {purchase::purchaseOrders(), u"支付方式"_s},
            {purchase::purchaseReturns(), u"支付方式"_s},  {purchase::purchaseExchanges(), u"支付方式"_s}};
  }

  sd::test::RowsHost host;
  std::unique_ptr<DocumentEntryForm> form;
  sd::test::ScriptedMessagesScope messages;
};

// A typed method that is not one of the list is refused in the side's word,
// while the box keeps its caption; a listed one passes on to the next check.
TEST_F(PaymentMethodWordsTest, AMethodNotListedIsRefusedInTheSidesWord) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.kind.name.toStdString());
    openForm(c.kind);
    EXPECT_EQ(form->header()->label(u"zffs"_s)->text(), u"支付方式"_s);
    QComboBox* method = form->header()->comboBox(u"zffs"_s);
    method->setEditText(u"银行转帐 建设银行"_s);
    messages->expectInformation(u"没有这个"_s + c.word + u",请从下拉框中选择!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);

    method->setEditText(u"银行转帐 工商银行"_s);
    form->header()->comboBox(u"zhmc"_s)->setEditText(u"备用帐户"_s);
    messages->expectInformation(u"没有这个帐户名称,请从下拉框中选择!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The list of methods that cannot be read names the side's word, and the
// form closes.
TEST_F(PaymentMethodWordsTest, AMethodListThatCannotBeReadNamesTheSidesWord) {
  conn().exec(u"alter table sp_zffsb rename to sp_zffsb_away"_s);
  const auto back = qScopeGuard([] { conn().exec(u"alter table sp_zffsb_away rename to sp_zffsb"_s); });
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.kind.name.toStdString());
    messages->expectInformation(u"添加"_s + c.word + u"时出现错误,可能是数据库连接中断引起的!"_s);
    openForm(c.kind);
    EXPECT_EQ(messages->pending(), 0);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
  }
}

}  // namespace
}  // namespace sd::document::payment_method_words_test
