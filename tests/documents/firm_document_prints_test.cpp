// The print that travels with the goods, over a firm's real data: goods
// codes, amounts and the partner's name print whole at a legible size,
// columns nobody filled give their room to the others, and every sheet of a
// long document names the document.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>

#include "core/document/windows/DocumentListWindow.h"
#include "core/report/DesignCanvas.h"
#include "core/report/ObjectPainter.h"
#include "core/report/PropertyPanel.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportLayoutStore.h"
#include "core/report/ReportSaveDialog.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/ui/MainWindow.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportRenderer.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "purchase/ReceiptDocument.h"
#include "sales/ReturnDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"
#include "stock/InternalDocuments.h"
#include "stock/PartnerStockDocuments.h"
#include "finance/VoucherDocument.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::firm_document_prints_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FirmDocumentPrintsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    firm_ = test::seedFirm(conn());
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  // The print of document `djbh` from its list window.
  static report::PreparedReport printOf(const DocumentDescriptor& d, const QString& djbh) {
    DocumentListWindow list(d);
    EXPECT_TRUE(list.isReady());
    list.showAll();
    const int row = list.headerRows().findRow(u"djbh"_s, djbh);
    EXPECT_GE(row, 0);
    list.headerRows().setCurrentRow(row);
    QApplication::processEvents();
    list.loadCurrentLines();
    return test::capturedPrint([&list] { list.printDocument(); });
  }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData FirmDocumentPrintsTest::firm_;

TEST_F(FirmDocumentPrintsTest, CodesAmountsAndNamesPrintWholeAndEmptyColumnsGiveWay) {
  const struct {
    const char* name;
    const DocumentDescriptor& kind;
    QString djbh;
    int lines;
  } documents[] = {{"shipment-7-lines", sales::salesShipments(), firm_.shipments.at(6), 7},
                   {"shipment-largest", sales::salesShipments(), firm_.largestShipment, 2},
                   {"receipt-8-lines", purchase::purchaseReceipts(), firm_.receipts.at(7), 8}};
  for (const auto& doc : documents) {
    SCOPED_TRACE(doc.name);
    const report::PreparedReport printed = printOf(doc.kind, doc.djbh);
    test::keepSample(printed, QString::fromUtf8(doc.name) + u".pdf"_s);
    ASSERT_EQ(printed.pages.size(), 1);
    const report::PreparedPage& page = printed.pages.first();
    QStringList codes;
    QStringList fields;
    int wholeValues = 0;
    for (const report::PlacedObject& p : page.objects) {
      const report::ReportObject& o = p.object;
      if (!o.field.isEmpty() && !fields.contains(o.field)) fields << o.field;
      if (o.field == u"spbh"_s) codes << p.text;
      // Codes, quantities, prices, amounts, totals and the header's values
      // print on one line in their own font: nothing is cut or shrunk.
      const bool value = !o.field.isEmpty() && !o.wordWrap;
      const bool total = o.text.startsWith(u"[SUM("_s);
      const bool header = o.field.isEmpty() && p.text.contains(u'：') && !p.text.contains(u'[');
      if (p.text.isEmpty() || !(value || total || header || o.name == report::kAmountInWordsObject)) continue;
      ++wholeValues;
      EXPECT_LE(report::textWidthMm(o.font, p.text), o.rect.width() + 0.01)
          << p.text.toStdString() << " does not fit its place";
      if (value || total) { EXPECT_GE(o.font.size, 8) << p.text.toStdString(); }
    }
    EXPECT_GT(wholeValues, doc.lines * 4);
    EXPECT_EQ(codes.size(), doc.lines);
    for (const QString& code : codes) EXPECT_EQ(code.size(), 15) << code.toStdString();
    // Nobody filled the lines' category, source or note: those columns
    // give their room to the others.
    for (const char* empty : {"spflmc", "yddh", "bz", "sptxm"}) {
      EXPECT_FALSE(fields.contains(QString::fromUtf8(empty))) << empty;
    }
    for (const char* kept : {"spbh", "spmc", "spgg", "spdwmc", "sl", "dj", "je"}) {
      EXPECT_TRUE(fields.contains(QString::fromUtf8(kept))) << kept;
    }
    // The partner's full name is on the paper.
    const QString partner = conn().scalar(u"select wldwmc from "_s + doc.kind.headerTable() + u" where djbh = ?"_s,
                                          {doc.djbh}).toString();
    EXPECT_TRUE(page.texts().join(u'\n').contains(partner)) << partner.toStdString();
  }
}

// A sheet of a long document found loose among others is matched to its
// document: every page after the first names the document's number, date
// and partner, whole, whatever the kind.
TEST_F(FirmDocumentPrintsTest, EveryFurtherPageNamesItsDocument) {
  const struct {
    const char* name;
    const DocumentDescriptor& kind;
    QString partner;
  } documents[] = {{"shipment-40-lines", sales::salesShipments(), firm_.customers.at(2)},
                   {"receipt-40-lines", purchase::purchaseReceipts(), firm_.suppliers.at(3)},
                   {"return-40-lines", sales::salesReturns(), firm_.customers.at(1)}};
  for (const auto& doc : documents) {
    SCOPED_TRACE(doc.name);
    const QString djbh = test::seedLongDocument(conn(), firm_, doc.kind, doc.partner, 40);
    const QString partner =
        conn().scalar(u"select wldwmc from sp_wldwb where wldwbh = ?"_s, {doc.partner}).toString();
    ASSERT_FALSE(partner.isEmpty());
    const report::PreparedReport printed = printOf(doc.kind, djbh);
    test::keepSample(printed, QString::fromUtf8(doc.name) + u".pdf"_s);
    ASSERT_GE(printed.pages.size(), 2);
    for (int n = 0; n < printed.pages.size(); ++n) {
      for (const QString& identity : {djbh, u"2026-12-17"_s, partner}) {
        const auto& objects = printed.pages[n].objects;
        const auto holder = std::find_if(objects.cbegin(), objects.cend(), [&identity](const report::PlacedObject& p) {
          return p.text.contains(identity);
        });
        ASSERT_NE(holder, objects.cend()) << identity.toStdString() << " not on page " << n + 1;
        EXPECT_LE(report::textWidthMm(holder->object.font, holder->text), holder->object.rect.width() + 0.01)
            << holder->text.toStdString() << " is cut on page " << n + 1;
        EXPECT_GE(holder->object.font.size, 7) << identity.toStdString();
      }
    }
  }
}


// Each kind's own print, from its list window, carries the company, the
// kind's title, the document's number and partner, its lines with their
// 15-character codes whole, the total, the amount in words and who made it.
// Three lines of 14 814 814.50, 15 504 445.51 and 16 193 922.52 come to
// 46 513 182.53.
TEST_F(FirmDocumentPrintsTest, EachKindsPrintCarriesCompanyTitleHeaderLinesTotalAndWords) {
  const struct {
    const char* name;
    const DocumentDescriptor& kind;
    QString partner;
    QString title;
    bool partnerPrinted;
  } documents[] = {
      {"sales-order", sales::salesOrders(), firm_.customers.at(1), u"销售订单"_s, true},
      {"stock-adjustment", stock::stockAdjustments(), firm_.customers.at(1), u"库存调整"_s, false},
      {"borrowing", stock::borrowings(), firm_.suppliers.at(2), u"借入单"_s, true},
  };
  for (const auto& doc : documents) {
    SCOPED_TRACE(doc.name);
    const QString djbh = test::seedLongDocument(conn(), firm_, doc.kind, doc.partner, 3);
    const report::PreparedReport printed = printOf(doc.kind, djbh);
    test::keepSample(printed, u"kind-"_s + QString::fromUtf8(doc.name) + u".pdf"_s);
    ASSERT_EQ(printed.pages.size(), 1);
    const QStringList texts = printed.pages.first().texts();
    QStringList expected = {firm_.company,
                            doc.title,
                            u"单据编号："_s + djbh,
                            u"46513182.53"_s,
                            u"金额大写"_s,
                            u"肆仟陆佰伍拾壹万叁仟壹佰捌拾贰元伍角叁分"_s,
                            u"管理员"_s};
    if (doc.partnerPrinted) {
      expected << conn().scalar(u"select wldwmc from sp_wldwb where wldwbh = ?"_s, {doc.partner}).toString();
    }
    for (const QString& text : expected) {
      EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [&text](const QString& t) { return t.contains(text); }))
          << text.toStdString();
    }
    int codes = 0;
    for (const report::PlacedObject& p : printed.pages.first().objects) {
      if (p.object.field != u"spbh"_s && p.object.field != u"je"_s) continue;
      codes += p.object.field == u"spbh"_s;
      EXPECT_LE(report::textWidthMm(p.object.font, p.text), p.object.rect.width() + 0.01) << p.text.toStdString();
    }
    EXPECT_EQ(codes, 3);
  }
}

// A customer whose shipments print without prices ("出货单打印单价与金额"
// off) gets a shipment print with its goods and quantities but no unit
// price, amount or amount in words; a designed layout's price and amount
// objects (YMemo30, YMemo31, YMemo41, YMemo88) print empty for it.
TEST_F(FirmDocumentPrintsTest, AShipmentOfACustomerWithoutPricesPrintsNoPriceAmountOrWords) {
  const QString djbh = firm_.shipments.at(6);
  const QString customer = conn().scalar(u"select wldwbh from sp_xschb where djbh = ?"_s, {djbh}).toString();
  conn().exec(u"update sp_wldwb set dr = 'N' where wldwbh = ?"_s, {customer});
  const auto restore = qScopeGuard([&customer] {
    conn().exec(u"delete from sp_reportb where bbbh = 'sp_xschgl_frm'"_s);
    conn().exec(u"update sp_wldwb set dr = 'Y' where wldwbh = ?"_s, {customer});
  });
  const report::PreparedReport own = printOf(sales::salesShipments(), djbh);
  ASSERT_EQ(own.pages.size(), 1);
  int codes = 0;
  for (const report::PlacedObject& p : own.pages.first().objects) {
    EXPECT_NE(p.object.field, u"dj"_s);
    EXPECT_NE(p.object.field, u"je"_s);
    EXPECT_FALSE(p.object.text.contains(u"SUM(je"_s)) << p.object.text.toStdString();
    if (p.object.name == report::kAmountInWordsObject) {
      EXPECT_TRUE(p.text.isEmpty()) << p.text.toStdString();
    }
    codes += p.object.field == u"spbh"_s;
  }
  EXPECT_EQ(codes, 7);
  EXPECT_TRUE(own.pages.first().texts().contains(u"数量"_s));

  report::ReportLayout designed;
  report::Band title;
  title.type = report::BandType::ReportTitle;
  title.height = 40;
  for (const char* name : {"YMemo30", "YMemo31", "YMemo41", "YMemo88", "YMemo100"}) {
    report::ReportObject o;
    o.name = QString::fromLatin1(name);
    o.text = u"设计值"_s;
    o.rect = QRectF(0, 7.0 * title.objects.size(), 60, 6);
    title.objects << o;
  }
  designed.bands << title;
  report::saveReportRow(conn(), u"sp_xschgl_frm"_s, u"销售出货管理"_s, designed);
  const report::PreparedReport stored = printOf(sales::salesShipments(), djbh);
  ASSERT_FALSE(stored.pages.isEmpty());
  QHash<QString, QString> placed;
  for (const report::PlacedObject& p : stored.pages.first().objects) placed.insert(p.object.name, p.text);
  for (const char* name : {"YMemo30", "YMemo31", "YMemo41", "YMemo88"}) {
    EXPECT_TRUE(placed.contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(placed.value(QString::fromLatin1(name)).isEmpty()) << name;
  }
  EXPECT_EQ(placed.value(u"YMemo100"_s), firm_.company);
}

// The operator designs the print of a document list and of a report
// window, each open in the main window: a layout saved only to a file
// leaves the window's print as it was; opened from that file and saved to
// the database it is what the window prints next, under the window's name
// and caption with the operator's stamp; the design context is empty again
// whenever the designer has closed; restoring gives the window's own print
// back.
TEST_F(FirmDocumentPrintsTest, ALayoutSavedThroughTheSaveDialogIsWhatTheWindowPrintsNext) {
  test::registerMenuWindows();
  const struct {
    const char* action;
    QString form;
    QString name;  // the print menu's items are this name and 打印, 设计 …
    QString caption;
    const char* unfilled;  // a column none of the rows fills
    const char* unfilling;  // what empties it
  } windows[] = {{"cggl_cgjhgl", u"sp_cgjhgl_frm"_s, u"采购进货"_s, u"采购进货管理"_s, "bz",
                  "update sp_cgjhjlb set bz = null"},
                 {"xsgl_xschmx", u"sp_xschmx_frm"_s, u"销售出货明细表"_s, u"销售出货明细表"_s, "fkqx",
                  "update sp_xschb set fkqx = null"}};
  const QString added = u"门市联 客户留存 第二联"_s;
  QTemporaryDir dir;
  QString chosen;
  const report::LayoutFileChooser savedSave = report::layoutSaveFileChooser();
  const report::LayoutFileChooser savedOpen = report::layoutOpenFileChooser();
  report::layoutSaveFileChooser() = [&chosen](QWidget*, const QString&, const QString&, const QString&) {
    return chosen;
  };
  report::layoutOpenFileChooser() = [&chosen](QWidget*, const QString&, const QString&, const QString&) {
    return chosen + u".frf"_s;
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.action);
    conn().exec(u"delete from sp_reportb where bbbh = ?"_s, {w.form});
    conn().exec(QString::fromUtf8(w.unfilling));
    test::OperatorScreen screen;
    QWidget* window = screen.open(QString::fromUtf8(w.action));
    ASSERT_TRUE(window);
    EXPECT_EQ(screen.main().mdiArea()->activeSubWindow()->windowTitle(), w.caption);
    if (auto* list = qobject_cast<DocumentListWindow*>(window)) {
      list->showAll();
      list->headerRows().setCurrentRow(list->headerRows().findRow(u"djbh"_s, firm_.receipts.at(7)));
      QApplication::processEvents();
      list->loadCurrentLines();
    } else {
      auto* report = qobject_cast<ReportWindow*>(window);
      ASSERT_TRUE(report);
      report->page(0).list({}, {});
      QApplication::processEvents();
    }
    const auto item = [window](const QString& text) {
      for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text() == text) return a;
      }
      ADD_FAILURE() << text.toStdString() << " is not in the print menu";
      return static_cast<QAction*>(nullptr);
    };
    QAction* print = item(w.name + u"打印"_s);
    QAction* design = item(w.name + u"设计"_s);
    QAction* restore = item(w.name + u"设计(恢复初始报表)"_s);
    ASSERT_TRUE(print && design && restore);
    const auto printedTexts = [print] {
      const report::PreparedReport printed = test::capturedPrint([print] { print->trigger(); });
      QStringList texts;
      for (const report::PreparedPage& page : printed.pages) texts << page.texts();
      return texts.join(u'\n');
    };
    const QString before = printedTexts();
    ASSERT_TRUE(before.contains(firm_.company));
    ASSERT_FALSE(before.contains(added));

    // Designing: a text added under the title, saved to a file only.
    chosen = dir.filePath(w.name + u"门市联"_s);
    test::ModalDriver modals;
    report::DesignContext during;
    modals.whenShown<report::ReportDesigner>([&](report::ReportDesigner& designer) {
      during = report::designContext();
      // The layout kept for later prints has every column, also the one
      // that none of today's rows fills and today's print leaves out.
      QStringList fields;
      for (const report::Band& band : designer.reportLayout().bands) {
        for (const report::ReportObject& o : band.objects) fields << o.field;
      }
      EXPECT_TRUE(fields.contains(QString::fromUtf8(w.unfilled))) << fields.join(u' ').toStdString();
      designer.canvas()->setSelection({0, -1});
      designer.addObject(report::ObjectKind::Text);
      designer.properties()->textEditor()->setPlainText(added);
      modals.whenShown<report::ReportSaveDialog>([](report::ReportSaveDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"保存报表"_s);
        QStringList captions;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) captions << b->text();
        EXPECT_EQ(captions, (QStringList{u"保存到数据库"_s, u"保存到本地"_s, u"保存到本地与数据库"_s, u"退出"_s}));
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
          if (b->text() == u"保存到本地"_s) b->click();
        }
      });
      EXPECT_TRUE(designer.save());
    });
    design->trigger();
    EXPECT_EQ(modals.shown(), 2);
    EXPECT_EQ(during.code, w.form);
    EXPECT_EQ(during.name, w.caption);
    EXPECT_TRUE(report::designContext().code.isEmpty());
    EXPECT_TRUE(report::designContext().name.isEmpty());
    EXPECT_TRUE(QFile::exists(chosen + u".frf"_s));
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_reportb where bbbh = ?"_s, {w.form}).toInt(), 0);
    EXPECT_FALSE(printedTexts().contains(added));

    // The file opened in the designer and saved to the database.
    modals.whenShown<report::ReportDesigner>([&](report::ReportDesigner& designer) {
      EXPECT_EQ(report::designContext().code, w.form);
      designer.openFile();
      modals.whenShown<report::ReportSaveDialog>([](report::ReportSaveDialog& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
          if (b->text() == u"保存到数据库"_s) b->click();
        }
      });
      EXPECT_TRUE(designer.save());
    });
    design->trigger();
    EXPECT_EQ(modals.shown(), 4);
    EXPECT_TRUE(report::designContext().code.isEmpty());
    const auto row = conn().queryOne(u"select bbmc, cj_rbh, cj_rxm from sp_reportb where bbbh = ?"_s, {w.form});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), w.caption);
    EXPECT_EQ(row->value(1).toString(), session::kAdministratorCode);
    EXPECT_EQ(row->value(2).toString(), u"管理员"_s);
    const QString after = printedTexts();
    EXPECT_TRUE(after.contains(added));
    EXPECT_TRUE(after.contains(firm_.company));
    EXPECT_TRUE(after.contains(firm_.goods.first()) || after.contains(firm_.goods.at(1)));

    // Restoring gives the window's own print back.
    messages->expectQuestion(u"将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"_s, ui::Answer::Yes);
    messages->expectInformation(u"恢复初始报表成功!"_s);
    restore->trigger();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(printedTexts(), before);

    // A stored layout that cannot be read: print and design each say so,
    // then stop with the window's own message; no designer opens.
    conn().exec(u"update sp_reportb set zdybb = ? where bbbh = ?"_s, {QByteArray("<not a layout"), w.form});
    for (QAction* stopped : {print, design}) {
      messages->expectInformation(u"查询报表出现错误,可能是数据库连接中断引起的!"_s);
      messages->expectInformation(u"出现错误,可能是数据库连接中断引起的!"_s);
      const report::PreparedReport none = test::capturedPrint([stopped] { stopped->trigger(); });
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_TRUE(none.pages.isEmpty());
      EXPECT_TRUE(report::designContext().code.isEmpty());
    }
    EXPECT_EQ(modals.shown(), 4);
  }
  report::layoutSaveFileChooser() = savedSave;
  report::layoutOpenFileChooser() = savedOpen;
}

}  // namespace
}  // namespace sd::document::firm_document_prints_test
