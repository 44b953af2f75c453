// "打印" on a list of documents prints the current document; a list without
// one says there is nothing and opens no preview, over every list of
// documents the program registers.

#include <QSet>
#include <memory>

#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportLayoutStore.h"
#include "core/ui/WindowRegistry.h"
#include "finance/AdvanceOffsets.h"
#include "finance/FinanceWindows.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "sales/ShipmentDocument.h"
#include "stock/InternalDocuments.h"
#include "stock/StockWindows.h"
#include "tests/documents/stored_documents.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::empty_list_print_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class EmptyListPrintTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    stock::registerStockWindows();
    finance::registerFinanceWindows();
    requisitions::registerRequisitionWindows();
    for (const DocumentDescriptor* d : documentDescriptors()) {
      for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
      conn().exec(u"delete from "_s + d->headerTable());
    }
    saved_ = report::reportViewer();
    report::reportViewer() = [this](const report::PreparedReport& r, const QString&, QWidget*) {
      ++previews;
      for (const report::PreparedPage& page : r.pages) printedTexts << page.texts();
    };
  }
  void TearDown() override {
    report::reportViewer() = saved_;
    ReceiptFixture::TearDown();
  }

  // The list windows of documents, by caption: every registered kind's and
  // the two advance offsets'.
  static QList<std::pair<QString, QString>> lists() {
    QList<std::pair<QString, QString>> out;
    for (const DocumentDescriptor* d : documentDescriptors()) out.append({d->name, d->listClass()});
    for (const OffsetDescriptor* o : {&finance::receiptOffsets(), &finance::paymentOffsets()}) {
      out.append({o->document.name, o->document.listClass()});
    }
    return out;
  }

  int previews = 0;
  QStringList printedTexts;
  sd::test::ScriptedMessagesScope messages;

 private:
  report::ReportViewer saved_;
};

TEST_F(EmptyListPrintTest, EveryEmptyListSaysThereIsNothingToPrint) {
  QStringList tried;
  for (const auto& [caption, listClass] : lists()) {
    SCOPED_TRACE(caption.toStdString());
    ASSERT_TRUE(ui::hasWindow(listClass)) << listClass.toStdString();
    std::unique_ptr<QWidget> window(ui::createWindow(listClass));
    auto* host = dynamic_cast<DocumentHost*>(window.get());
    ASSERT_TRUE(host);
    ASSERT_EQ(host->headerRows().rowCount(), 0);
    previews = 0;
    printedTexts.clear();
    messages->expectInformation(u"没有数据!"_s);
    host->printDocument();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(printedTexts.filter(u"[head_"_s).join(u", "_s).toStdString(), "");
    tried << caption;
  }
  // The lists the fault was seen on are among them.
  for (const char* kind : {"采购申请", "采购退货", "付款单", "预收冲应收", "预付冲应付", "领料单", "商品调拨", "商品盘点",
                           "采购进货", "销售出货"}) {
    EXPECT_TRUE(tried.contains(QString::fromUtf8(kind))) << kind;
  }
}

// With a document in the list the print goes on as before: one preview of
// that document, no message.
TEST_F(EmptyListPrintTest, ListWithADocumentPrintsIt) {
  for (const DocumentDescriptor* d : documentDescriptors()) {
    SCOPED_TRACE(d->name.toStdString());
    const QString number = sd::test::storeTwoLineDocument(conn(), *d);
    auto window = std::make_unique<DocumentListWindow>(*d);
    ASSERT_TRUE(window->isReady());
    ASSERT_EQ(window->headerRows().rowCount(), 1);
    previews = 0;
    printedTexts.clear();
    window->printDocument();
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(printedTexts.filter(number).isEmpty());
  }
}


// When the current document's lines cannot be read, "打印" says so and
// shows nothing, and "设计" ends without a word and opens no designer.
TEST_F(EmptyListPrintTest, LinesThatCannotBeReadStopThePrintWithAMessageAndTheDesignSilently) {
  for (const DocumentDescriptor* d : {&sales::salesShipments(), &stock::stockAdjustments()}) {
    SCOPED_TRACE(d->name.toStdString());
    const QString first = sd::test::storeTwoLineDocument(conn(), *d);
    const QString second = sd::test::storeTwoLineDocument(conn(), *d);
    auto window = std::make_unique<DocumentListWindow>(*d);
    ASSERT_TRUE(window->isReady());
    data::RecordSet& headers = window->headerRows();
    headers.setCurrentRow(headers.findRow(u"djbh"_s, first));
    window->loadCurrentLines();
    const QString table = d->lineSets().first().table;
    conn().exec(u"alter table "_s + table + u" rename to lines_away"_s);
    headers.setCurrentRow(headers.findRow(u"djbh"_s, second));
    previews = 0;
    messages->expectInformation(u"查询出现错误,可能是数据库连接中断引起的!"_s);
    window->printDocument();
    EXPECT_EQ(messages->pending(), 0);
    window->designReport();
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(report::designContext().code.isEmpty());
    conn().exec(u"alter table lines_away rename to "_s + table);
  }
}

}  // namespace
}  // namespace sd::document::empty_list_print_test
