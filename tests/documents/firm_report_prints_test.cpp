// The default prints of the wide reports over a firm's real month, opened
// from their menu actions in a 1366×768 main window as a bookkeeper opens
// them: every page holds the line's key figures and what names the line, no
// sheet across holds only a first column and minor ones, codes and amounts
// print whole, and the font stays legible.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <iostream>

#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "basic/PartnerWindows.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportRenderer.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "finance/FinanceWindows.h"
#include "goods/GoodsWindows.h"
#include "purchase/PurchaseWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"
#include "tests/documents/print_capture.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::firm_report_prints_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FirmReportPrintsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    goods::registerGoodsWindows();
    basic::registerBasicWindows();
    basic::registerPartnerWindows();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    analysis::registerAnalysisWindows();
    finance::registerFinanceWindows();
    stock::registerStockWindows();
    firm_ = test::seedFirm(conn());
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  // What the print entry of the window of `action` shows after every row
  // is listed, the window open in a 1366×768 main window.
  static report::PreparedReport printOf(const QString& action) {
    test::OperatorScreen screen;
    QWidget* opened = screen.open(action);
    EXPECT_TRUE(opened) << action.toStdString();
    if (!opened) return {};
    return test::capturedPrint([&] {
      if (auto* window = qobject_cast<ReportWindow*>(opened)) {
        ReportPage& page = window->page(0);
        page.list({}, {});
        QApplication::processEvents();
        page.print();
      } else if (auto* list = qobject_cast<dictionary::MasterListWindow*>(opened)) {
        list->browser().showAll();
        QApplication::processEvents();
        list->browser().print(0);
      } else {
        ADD_FAILURE() << action.toStdString() << " opens no report or list";
      }
    });
  }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData FirmReportPrintsTest::firm_;

// The fields of the rows printed on a page, left to right.
QStringList fieldsOn(const report::PreparedPage& page) {
  QStringList fields;
  for (const report::PlacedObject& p : page.objects) {
    if (!p.object.field.isEmpty() && !fields.contains(p.object.field)) fields << p.object.field;
  }
  return fields;
}

TEST_F(FirmReportPrintsTest, WideReportsPrintTheirKeyFiguresOnEveryPageAtALegibleSize) {
  const struct {
    const char* action;
    const char* sample;
    QStringList key;  // on every page: what names the line and its key figures
    int pages;        // at most, of rows of 7 to 9 pt on two lines
    double font;      // at least
  } reports[] = {
      {"cggl_cgjhmx", "receipt-detail", {u"djbh"_s, u"wldwmc"_s, u"spbh"_s, u"spmc"_s, u"sl"_s, u"je"_s}, 7, 8},
      {"xsgl_xschmx", "shipment-detail", {u"djbh"_s, u"wldwmc"_s, u"spbh"_s, u"spmc"_s, u"sl"_s, u"je"_s, u"jbrxm"_s},
       6, 7.5},
      {"xsgl_xschzxmx", "shipment-fulfilment",
       {u"djbh"_s, u"wldwmc"_s, u"spbh"_s, u"sl"_s, u"thsl"_s, u"je"_s, u"jbrxm"_s}, 6, 7},
      // With the customer's code that leads its rows, beside its name.
      {"xsgl_khxsmx", "customer-sales-detail",
       {u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"spbh"_s, u"sl"_s, u"je"_s, u"sumcbje"_s, u"xsmlwqs"_s}, 8, 7},
      // Names and sizes on two lines broken at their spaces: 7.5 pt.
      {"kcgl_spkccbfxb", "stock-cost", {u"spbh"_s, u"spmc"_s, u"kcsl"_s, u"kcje"_s, u"rkje"_s, u"ckje"_s}, 3, 7.5},
      // With the partner's code, the payment method and the account beside
      // the name; its captions of four characters print whole over figures
      // narrower than they are, at 7 pt.
      {"cwgl_skdmx", "receipt-voucher-detail",
       {u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"djdh"_s, u"zffs"_s, u"zhmc"_s, u"bckje"_s, u"jbrxm"_s}, 1, 7},
      {"jcxx_wldwxx", "partners", {u"wldwbh"_s, u"wldwmc"_s, u"dz"_s, u"dh"_s, u"shouji"_s}, 1, 8},
  };
  // With samples kept, the pages and their columns are told too.
  const bool tell = qEnvironmentVariableIsSet("STOCKDESK_REPORT_SAMPLES");
  for (const auto& r : reports) {
    SCOPED_TRACE(r.action);
    const report::PreparedReport printed = printOf(QString::fromUtf8(r.action));
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, QString::fromUtf8(r.sample) + u".pdf"_s);
    const double right = printed.page.contentRect().right();
    double smallest = 99;
    if (tell) std::cout << r.action << ": " << printed.pages.size() << " pages, "
              << (printed.page.landscape ? "landscape" : "portrait") << '\n';
    for (int n = 0; n < printed.pages.size(); ++n) {
      const QStringList fields = fieldsOn(printed.pages[n]);
      if (tell) std::cout << "  page " << n + 1 << ": " << fields.join(u' ').toStdString() << '\n';
      // The last page may hold only the total row and the signature.
      if (n > 0 && n == printed.pages.size() - 1 && fields.isEmpty()) continue;
      for (const QString& key : r.key) EXPECT_TRUE(fields.contains(key)) << key.toStdString() << " not on page " << n + 1;
      for (const report::PlacedObject& p : printed.pages[n].objects) {
        const report::ReportObject& o = p.object;
        if (o.field.isEmpty()) continue;
        smallest = qMin(smallest, o.font.size);
        EXPECT_LE(o.rect.right(), right + 0.01) << o.field.toStdString() << " is off the paper";
        if (o.wordWrap || p.text.isEmpty()) continue;
        EXPECT_LE(report::textWidthMm(o.font, p.text), o.rect.width() + 0.01)
            << p.text.toStdString() << " does not fit its cell";
      }
    }
    if (tell) std::cout << "  font " << smallest << '\n';
    EXPECT_GE(smallest, r.font);
    EXPECT_LE(printed.pages.size(), r.pages);
  }
}

TEST_F(FirmReportPrintsTest, NamesAndSizesWrapAtTheirWordsToTwoLinesAndSheetsHoldTheirRows) {
  const struct {
    const char* action;
    int rows;  // at least on every sheet between the first (with the title) and the last
  } reports[] = {
      {"cggl_cgjhmx", 16},
      {"kcgl_spkclsls", 16},
      {"kcgl_spkccbfxb", 15},
  };
  for (const auto& r : reports) {
    SCOPED_TRACE(r.action);
    const report::PreparedReport printed = printOf(QString::fromUtf8(r.action));
    ASSERT_GT(printed.pages.size(), 1);
    for (int n = 0; n < printed.pages.size(); ++n) {
      SCOPED_TRACE(n + 1);
      const report::PreparedPage& page = printed.pages[n];
      int rows = 0;
      for (const report::PlacedBand& b : page.bands) rows += b.type == report::BandType::MasterData;
      if (n > 0 && n < printed.pages.size() - 1) {
        EXPECT_GE(rows, r.rows);
      }
      for (const report::PlacedObject& p : page.objects) {
        const report::ReportObject& o = p.object;
        if (o.field.isEmpty() || !o.wordWrap || p.text.isEmpty()) continue;
        // Two lines at 7.5 pt and more, three at 7 pt only.
        const QString most = o.font.size >= 7.5 ? u"字\n字"_s : u"字\n字\n字"_s;
        EXPECT_LE(report::textHeightMm(o, p.text), report::textHeightMm(o, most) + 0.01)
            << p.text.toStdString() << " at " << o.font.size << " pt";
      }
    }
  }
}

// The summaries by partner print the partner's code that leads their rows on
// screen, under the screen's caption, and each code's value.
TEST_F(FirmReportPrintsTest, PartnerSummariesPrintThePartnersCodeFirst) {
  for (const char* action : {"xsgl_khxshz", "cwgl_skdhz", "cwgl_fkdhz", "cwgl_yscyshz"}) {
    SCOPED_TRACE(action);
    test::OperatorScreen screen;
    auto* window = screen.openAs<ReportWindow>(QString::fromUtf8(action));
    ASSERT_TRUE(window);
    ReportPage& page = window->page(0);
    page.list({}, {});
    QApplication::processEvents();
    QStringList shown;
    for (const QString& field : page.grid().columns()) {
      if (page.grid().isColumnShown(field)) shown << field;
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), u"wldwbh"_s);
    const report::PreparedReport printed = test::capturedPrint([&] { page.print(); });
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, QString::fromUtf8(action) + u".pdf"_s);
    const QStringList texts = printed.pages.first().texts();
    EXPECT_TRUE(texts.contains(page.grid().columnTitle(u"wldwbh"_s))) << texts.join(u'|').toStdString();
    QStringList codes;
    for (int r = 0; r < page.rows().rowCount(); ++r) codes << page.rows().value(r, u"wldwbh"_s).toString();
    QStringList printedCodes;
    for (const report::PreparedPage& p : printed.pages) {
      for (const report::PlacedObject& o : p.objects) {
        if (o.object.field == u"wldwbh"_s) printedCodes << o.text;
      }
    }
    EXPECT_EQ(printedCodes, codes);
  }
}

// Over the default prints of the firm's reports and lists: a caption of
// four characters or fewer prints on one line, whole in its cell, and a
// longer one breaks into lines of two characters at least, each whole.
TEST_F(FirmReportPrintsTest, CaptionsNeverBreakInsideAShortCaptionOrAWord) {
  for (const char* action : {"cggl_cgjhmx", "xsgl_xschmx", "xsgl_xschzxmx", "xsgl_khxsmx", "xsgl_khxshz",
                             "kcgl_spkccbfxb", "kcgl_spkc", "cwgl_skdmx", "cwgl_skdhz", "cwgl_khdzmx",
                             "jcxx_wldwxx", "jcxx_spxx"}) {
    SCOPED_TRACE(action);
    const report::PreparedReport printed = printOf(QString::fromUtf8(action));
    ASSERT_FALSE(printed.pages.isEmpty());
    int captions = 0;
    for (const report::PlacedBand& band : printed.pages.first().bands) {
      if (band.type != report::BandType::ColumnHeader) continue;
      for (const report::PlacedObject& p : printed.pages.first().objects) {
        const report::ReportObject& o = p.object;
        if (p.text.isEmpty() || o.rect.center().y() < band.rect.top() || o.rect.center().y() > band.rect.bottom()) {
          continue;
        }
        ++captions;
        const QStringList lines = p.text.split(u'\n');
        if (QString(p.text).remove(u'\n').size() <= 4) { EXPECT_EQ(lines.size(), 1) << p.text.toStdString(); }
        for (const QString& line : lines) {
          EXPECT_GE(line.size(), 2) << p.text.toStdString();
          EXPECT_LE(report::textWidthMm(o.font, line), o.rect.width() + 0.01) << line.toStdString();
        }
        EXPECT_LE(report::textHeightMm(o, p.text), o.rect.height() + 0.01) << p.text.toStdString();
      }
    }
    EXPECT_GT(captions, 3);
  }
}


// The prints of a stock report, a sales report, a money report and the
// goods list, each from its window's print item: the company, the window's
// title, the listing conditions of a report, the operator, the page number,
// and every goods and partner code of the firm whole.
TEST_F(FirmReportPrintsTest, ReportAndListPrintsCarryCompanyTitleOperatorAndWholeCodes) {
  const struct {
    const char* action;
    QString title;
    bool conditions;
    QString codeField;
  } prints[] = {{"kcgl_spkc", u"商品库存信息"_s, true, u"spbh"_s},
                {"xsgl_xschmx", u"销售出货明细表"_s, true, u"spbh"_s},
                {"cwgl_skdhz", u"收款单汇总表"_s, true, u"wldwbh"_s},
                {"jcxx_spxx", u"商品信息"_s, false, u"spbh"_s}};
  for (const auto& p : prints) {
    SCOPED_TRACE(p.action);
    const report::PreparedReport printed = printOf(QString::fromUtf8(p.action));
    test::keepSample(printed, u"titled-"_s + QString::fromUtf8(p.action) + u".pdf"_s);
    ASSERT_FALSE(printed.pages.isEmpty());
    const QStringList first = printed.pages.first().texts();
    const QStringList last = printed.pages.last().texts();
    EXPECT_TRUE(first.contains(firm_.company));
    EXPECT_TRUE(first.contains(p.title));
    EXPECT_EQ(std::any_of(first.cbegin(), first.cend(), [](const QString& t) { return t.startsWith(u"查询条件: "_s); }),
              p.conditions);
    EXPECT_TRUE(last.contains(u"制表人："_s));
    EXPECT_TRUE(last.contains(u"管理员"_s));
    EXPECT_TRUE(first.contains(u"第 1 页 / 共 %1 页"_s.arg(printed.pages.size()))) << first.join(u" | "_s).toStdString();
    int codes = 0;
    for (const report::PreparedPage& page : printed.pages) {
      for (const report::PlacedObject& o : page.objects) {
        if (o.object.field != p.codeField || o.text.isEmpty()) continue;
        ++codes;
        EXPECT_LE(report::textWidthMm(o.object.font, o.text), o.object.rect.width() + 0.01) << o.text.toStdString();
      }
    }
    EXPECT_GT(codes, 3);
  }
}

}  // namespace
}  // namespace sd::document::firm_report_prints_test
