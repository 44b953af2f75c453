// The wide detail reports printed over a firm of long names and codes (a
// warehouse of 19 characters, customers of 23 to 26, codes of 15 to 18):
// every column on the sheet of its row's keys and figures, no further
// sheet that repeats the keys to add a column or two, names given the room
// codes do not need, so that the rows take few lines and few pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <iostream>

#include "analysis/AnalysisWindows.h"
#include "basic/BasicWindows.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportActions.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "finance/FinanceWindows.h"
#include "sales/SalesWindows.h"
#include "tests/documents/print_capture.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::firm_wide_prints_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// What the print entry of the window of `action` shows after every row
// is listed, the window open in a 1366×768 main window.
report::PreparedReport printOf(const QString& action) {
  test::OperatorScreen screen;
  auto* window = screen.openAs<ReportWindow>(action);
  EXPECT_TRUE(window) << action.toStdString();
  if (!window) return {};
  return test::capturedPrint([&] {
    ReportPage& page = window->page(0);
    page.list({}, {});
    QApplication::processEvents();
    page.print();
  });
}

// The administrator with the default settings, the windows whose reports
// are printed registered; each suite seeds its firm.
class PrintsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    signIn();
    basic::registerBasicWindows();
    sales::registerSalesWindows();
    analysis::registerAnalysisWindows();
    finance::registerFinanceWindows();
  }
  static void signIn() {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  void SetUp() override { signIn(); }

  test::ScriptedMessagesScope messages;
};

class FirmWidePrintsTest : public PrintsTest {
 protected:
  static void SetUpTestSuite() {
    PrintsTest::SetUpTestSuite();
    firm_ = test::seedFirm(conn());
    test::seedLongCodeMonth(conn(), firm_);
    test::seedLongNameMonth(conn(), firm_);
  }

  static test::FirmData firm_;
};

test::FirmData FirmWidePrintsTest::firm_;

// The fields of the rows printed on a page, left to right.
QStringList fieldsOn(const report::PreparedPage& page) {
  QStringList fields;
  for (const report::PlacedObject& p : page.objects) {
    if (!p.object.field.isEmpty() && !fields.contains(p.object.field)) fields << p.object.field;
  }
  return fields;
}

int rowsOn(const report::PreparedPage& page) {
  int rows = 0;
  for (const report::PlacedBand& b : page.bands) rows += b.type == report::BandType::MasterData;
  return rows;
}

// The detail reports print no sheet that repeats the row's keys to add a
// column or two, and wrap no name past three lines: the shipment
// fulfilment and the goods sales detail, too wide for one sheet at that,
// share their columns evenly between two, each led by the keys and holding
// more of its own, their names given the room the codes do not need, so
// that the goods sales detail takes at most half the 34 pages it took with
// a second sheet of three short columns and names on four and five lines
// (to the next pair of sheets: 18), and the fulfilment no more.
TEST_F(FirmWidePrintsTest, SheetsAcrossAreFilledEvenlyAndNamesTakeTheSpareWidth) {
  const QStringList keys{u"spbh"_s, u"spmc"_s, u"djbh"_s, u"wldwmc"_s};
  const struct {
    const char* action;
    int sheets;          // across
    QStringList fields;  // on every sheet of rows: what names the row, its figures
    int pages;           // at most
    int lines;           // the most a name wraps to
    int own;             // the columns a further sheet holds of its own, at least
  } reports[] = {
      {"xsgl_xschzxmx", 2, keys, 18, 3, 6},
      {"xsgl_spxsmx", 2, keys, 18, 2, 2 * static_cast<int>(keys.size())},
  };
  const bool tell = qEnvironmentVariableIsSet("STOCKDESK_REPORT_SAMPLES");
  for (const auto& r : reports) {
    SCOPED_TRACE(r.action);
    const report::PreparedReport printed = printOf(QString::fromUtf8(r.action));
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, u"wide-"_s + QString::fromUtf8(r.action) + u".pdf"_s);
    if (tell) std::cout << r.action << ": " << printed.pages.size() << " pages\n";
    QList<QStringList> sheets;  // the columns of each sheet, as the first pages print them
    for (int n = 0; n < printed.pages.size(); ++n) {
      SCOPED_TRACE(n + 1);
      const report::PreparedPage& page = printed.pages[n];
      const QStringList fields = fieldsOn(page);
      if (tell) std::cout << "  page " << n + 1 << ": " << rowsOn(page) << " rows, " << fields.join(u' ').toStdString() << '\n';
      if (fields.isEmpty()) continue;
      if (n < r.sheets) sheets << fields;
      EXPECT_EQ(fields, sheets.value(n % r.sheets));
      for (const QString& field : r.fields) EXPECT_TRUE(fields.contains(field)) << field.toStdString();
      QString most = u"字"_s;
      for (int line = 1; line < r.lines; ++line) most += u"\n字"_s;
      for (const report::PlacedObject& p : page.objects) {
        const report::ReportObject& o = p.object;
        if (o.field.isEmpty() || !o.wordWrap || p.text.isEmpty()) continue;
        EXPECT_LE(report::textHeightMm(o, p.text), report::textHeightMm(o, most) + 0.01)
            << p.text.toStdString() << " at " << o.font.size << " pt";
      }
    }
    ASSERT_EQ(sheets.size(), r.sheets);
    // Every sheet after the first holds more of its own than the keys it repeats.
    for (qsizetype k = 1; k < sheets.size(); ++k) {
      QStringList own = sheets[k];
      for (const QString& key : keys) own.removeAll(key);
      EXPECT_GE(own.size(), r.own) << own.join(u' ').toStdString();
    }
    EXPECT_LE(printed.pages.size(), r.pages);
  }
}

// The collection analysis ends with its last rows and their totals, never
// with a page of the column titles and the signature alone; the customer
// sales detail prints the customer's code that leads its rows.
TEST_F(FirmWidePrintsTest, TotalsKeepTheLastRowsAndTheLeadingCodePrints) {
  const report::PreparedReport collections = printOf(u"cwgl_xsdjskfxb"_s);
  ASSERT_FALSE(collections.pages.isEmpty());
  test::keepSample(collections, u"wide-collections.pdf"_s);
  for (int n = 0; n < collections.pages.size(); ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_GT(rowsOn(collections.pages[n]), 0);
  }
  const report::PreparedReport customers = printOf(u"xsgl_khxsmx"_s);
  ASSERT_FALSE(customers.pages.isEmpty());
  test::keepSample(customers, u"wide-customer-sales-detail.pdf"_s);
  EXPECT_TRUE(fieldsOn(customers.pages.first()).contains(u"wldwbh"_s));
  EXPECT_TRUE(customers.pages.first().texts().contains(firm_.customers.first()));
}

// A firm whose every row is of the long shape: a 19-character warehouse,
// customers of 23 to 26 characters, codes of 15 to 18, 9-digit amounts
// with decimals, 126 lines.
class LongShapedFirmPrintsTest : public PrintsTest {
 protected:
  static void SetUpTestSuite() {
    PrintsTest::SetUpTestSuite();
    shaped_ = test::seedLongShapedFirm(conn());
  }

  static test::LongShapedFirm shaped_;
};

test::LongShapedFirm LongShapedFirmPrintsTest::shaped_;

// The shipment fulfilment and the goods sales detail of the 126 lines each
// print on at most 14 landscape pages (nine rows a page over two sheets
// across took 26); a sheet that repeats the row's keys carries at least
// three columns of its own beside them; codes, dates, numbers, amounts and
// their totals print whole in their cells, and the long names, the
// warehouse and every goods code print.
TEST_F(LongShapedFirmPrintsTest, RowsOfLongNamesAndCodesFillFewSheets) {
  const QStringList keys{u"spbh"_s, u"spmc"_s, u"djbh"_s, u"wldwmc"_s};
  const struct {
    const char* action;
    QStringList fields;  // printed somewhere
  } reports[] = {
      {"xsgl_xschzxmx", {u"djbh"_s, u"kdrq"_s, u"ckmc"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sl"_s, u"je"_s,
                         u"wldwmc"_s, u"bmmc"_s, u"jbrxm"_s}},
      {"xsgl_spxsmx", {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sl"_s, u"je"_s, u"djbh"_s, u"kdrq"_s, u"ckmc"_s,
                       u"wldwmc"_s}},
  };
  const bool tell = qEnvironmentVariableIsSet("STOCKDESK_REPORT_SAMPLES");
  for (const auto& r : reports) {
    SCOPED_TRACE(r.action);
    const report::PreparedReport printed = printOf(QString::fromUtf8(r.action));
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, u"long-shaped-"_s + QString::fromUtf8(r.action) + u".pdf"_s);
    if (tell) std::cout << r.action << ": " << printed.pages.size() << " pages\n";
    EXPECT_LE(printed.pages.size(), 14);
    QStringList printedFields;
    QStringList texts;
    int rows = 0;
    int totals = 0;  // totals printed
    QList<QStringList> sheets;  // the columns of each sheet, in the order the pages first print them
    for (int n = 0; n < printed.pages.size(); ++n) {
      SCOPED_TRACE(n + 1);
      const report::PreparedPage& page = printed.pages[n];
      EXPECT_TRUE(printed.paperOf(n).landscape);
      const QStringList fields = fieldsOn(page);
      if (tell) std::cout << "  page " << n + 1 << ": " << rowsOn(page) << " rows, " << fields.join(u' ').toStdString() << '\n';
      texts += page.texts();
      if (fields.isEmpty()) continue;
      if (!sheets.contains(fields)) sheets << fields;
      if (fields == sheets.first()) rows += rowsOn(page);
      for (const QString& field : fields) {
        if (!printedFields.contains(field)) printedFields << field;
      }
      // The values and their totals.
      for (const report::PlacedObject& p : page.objects) {
        const report::ReportObject& o = p.object;
        if ((o.field.isEmpty() && !o.text.startsWith(u"[SUM("_s)) || o.wordWrap || p.text.isEmpty()) continue;
        EXPECT_LE(report::textWidthMm(o.font, p.text), o.rect.width() + 0.01)
            << (o.field + o.text).toStdString() << ": " << p.text.toStdString() << " does not fit its cell";
        totals += o.text.startsWith(u"[SUM("_s);
      }
    }
    EXPECT_EQ(rows, shaped_.lines);
    EXPECT_GE(totals, 2);
    for (const QString& field : r.fields) EXPECT_TRUE(printedFields.contains(field)) << field.toStdString();
    for (qsizetype k = 1; k < sheets.size(); ++k) {
      QStringList own = sheets[k];
      for (const QString& key : keys) own.removeAll(key);
      EXPECT_GE(own.size(), 3) << own.join(u' ').toStdString();
    }
    for (const QString& name : shaped_.names + QStringList{shaped_.warehouse}) {
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [&](const QString& t) { return QString(t).remove(u'\n') == name; }))
          << name.toStdString();
    }
    for (const QString& code : shaped_.goods) EXPECT_TRUE(texts.contains(code)) << code.toStdString();
  }
}

}  // namespace
}  // namespace sd::document::firm_wide_prints_test
