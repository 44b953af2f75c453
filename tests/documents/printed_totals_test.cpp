// The line-level reports printed over a firm that trades in yuan, dollars
// (7.1234) and euros (7.8567), with 9-digit amounts with decimals and names
// of 24 characters: every total printed under a column is the sum of the
// figures printed above it, each as it stands on the paper; the statements
// print their totals in the size of their rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>

#include "core/report/ObjectPainter.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "tests/documents/print_capture.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/FirmScreens.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::printed_totals_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using report::BandType;
using report::PlacedBand;
using report::PlacedObject;
using report::PreparedPage;
using report::PreparedReport;

class PrintedTotalsTest : public test::FirmSuite {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    firm_ = seedFirmSuite();
    month_ = test::seedForeignMonth(conn(), firm_);
  }

  static test::FirmData firm_;
  static test::ForeignMonth month_;
  test::ScriptedMessagesScope messages;
};

test::FirmData PrintedTotalsTest::firm_;
test::ForeignMonth PrintedTotalsTest::month_;

// The print of every page of the report window the menu action opens, over
// every row it lists.
QList<PreparedReport> printsOf(const QString& action) {
  QList<PreparedReport> prints;
  test::OperatorScreen screen;
  auto* window = screen.openAs<ReportWindow>(action);
  EXPECT_NE(window, nullptr) << action.toStdString();
  if (!window) return prints;
  for (int n = 0; n < window->pageCount(); ++n) {
    ReportPage& page = window->page(n);
    window->showPage(n);
    page.list({}, {});
    test::settle(page);
    EXPECT_GT(page.rows().rowCount(), 0) << action.toStdString();
    prints << test::capturedPrint([&page] { page.print(); });
    test::keepSample(prints.last(), action + u'_' + QString::number(n) + u".pdf"_s);
  }
  return prints;
}

// The objects printed within a band.
QList<const PlacedObject*> objectsOf(const PreparedPage& page, const PlacedBand& band) {
  QList<const PlacedObject*> found;
  for (const PlacedObject& o : page.objects) {
    const QPointF middle = o.object.rect.center();
    if (middle.y() > band.rect.top() && middle.y() < band.rect.bottom() && middle.x() > band.rect.left() &&
        middle.x() < band.rect.right()) {
      found << &o;
    }
  }
  return found;
}

double figure(const QString& text) { return QString(text).remove(u',').toDouble(); }

// The field a total sums: "[SUM(wqsje)]" → wqsje.
QString summedField(const PlacedObject& o) {
  static const QRegularExpression sum(u"^\\[SUM\\(([a-z_0-9]+)\\)\\]$"_s);
  const QRegularExpressionMatch m = sum.match(o.object.text);
  return m.hasMatch() ? m.captured(1) : QString();
}

struct Checked {
  int totals = 0;  // totals compared
  int foreign = 0;  // of them over rows in dollars or euros
  bool withCurrency = false;  // the rows print their currency
};

// Compares each total under a column with the figures printed in that column
// above it: all rows under "合计", the rows of one currency under "合计 美元".
Checked compareTotals(const PreparedReport& printed, const QString& currencyField) {
  Checked checked;
  // Each row's printed figures by field, and its currency.
  struct Row {
    QHash<QString, QString> cells;
    QString currency;
  };
  QList<Row> rows;
  for (const PreparedPage& page : printed.pages) {
    for (const PlacedBand& band : page.bands) {
      if (band.type == BandType::MasterData) {
        Row row;
        for (const PlacedObject* o : objectsOf(page, band)) {
          if (!o->object.field.isEmpty()) row.cells.insert(o->object.field, o->text);
        }
        if (row.cells.isEmpty()) continue;
        row.currency = row.cells.value(currencyField);
        checked.withCurrency = checked.withCurrency || !row.currency.isEmpty();
        rows << row;
      }
    }
  }
  for (const PreparedPage& page : printed.pages) {
    for (const PlacedBand& band : page.bands) {
      if (band.type != BandType::Summary) continue;
      const QList<const PlacedObject*> objects = objectsOf(page, band);
      QString currency;  // the label "合计 美元" names it
      for (const PlacedObject* o : objects) {
        if (o->text.startsWith(u"合计 "_s)) currency = o->text.mid(3).trimmed();
      }
      for (const PlacedObject* o : objects) {
        const QString field = summedField(*o);
        if (field.isEmpty() || o->text.isEmpty()) continue;
        double added = 0;
        int counted = 0;
        bool foreign = false;
        for (const Row& row : std::as_const(rows)) {
          if (!currency.isEmpty() && !row.currency.isEmpty() && row.currency != currency) continue;
          if (!row.cells.contains(field)) continue;
          added += figure(row.cells.value(field));
          foreign = foreign || row.currency == u"美元"_s || row.currency == u"欧元"_s;
          ++counted;
        }
        if (counted == 0) continue;
        ++checked.totals;
        if (foreign) ++checked.foreign;
        EXPECT_NEAR(figure(o->text), added, 0.004)
            << field.toStdString() << " " << currency.toStdString() << ": printed " << o->text.toStdString()
            << ", its " << counted << " rows add to " << QString::number(added, 'f', 2).toStdString();
      }
    }
  }
  return checked;
}

class LineReportTotals : public PrintedTotalsTest, public ::testing::WithParamInterface<const char*> {};

// The line-level reports of sales and purchases, their fulfilment details
// and monthly reports: one design, one rule for the totals.
TEST_P(LineReportTotals, EachTotalIsTheSumOfTheFiguresPrintedAboveIt) {
  const QString action = QString::fromUtf8(GetParam());
  Checked checked;
  for (const PreparedReport& printed : printsOf(action)) {
    ASSERT_FALSE(printed.pages.isEmpty());
    const Checked one = compareTotals(printed, u"bbmc"_s);
    checked.totals += one.totals;
    checked.foreign += one.foreign;
    checked.withCurrency = checked.withCurrency || one.withCurrency;
  }
  // Every sheet that prints prices or amounts in the rows' own currency
  // prints the currency beside them.
  const QString caption = action;
  for (const PreparedReport& printed : printsOf(action)) {
    QSet<QString> fieldsOfReport;
    for (const PreparedPage& page : printed.pages) {
      for (const PlacedObject& o : page.objects) fieldsOfReport << o.object.field;
    }
    if (!fieldsOfReport.contains(u"bbmc"_s)) continue;
    for (int n = 0; n < printed.pages.size(); ++n) {
      QSet<QString> fields;
      for (const PlacedObject& o : printed.pages[n].objects) fields << o.object.field;
      if (fields.contains(u"dj"_s) || fields.contains(u"je"_s)) {
        EXPECT_TRUE(fields.contains(u"bbmc"_s)) << caption.toStdString() << " page " << n + 1;
      }
    }
  }
  // The base-currency totals at least; where the rows print their
  // currency, over rows in dollars and euros.
  EXPECT_GE(checked.totals, 2) << action.toStdString();
  if (checked.withCurrency) { EXPECT_GE(checked.foreign, 1) << action.toStdString(); }
}

INSTANTIATE_TEST_SUITE_P(Reports, LineReportTotals,
                         ::testing::Values("xsgl_spxsmx", "xsgl_khxsmx", "xsgl_xschzxmx", "xsgl_xschybb",
                                           "xsgl_xschmx", "xsgl_xscthhmx", "xsgl_xscthhybb", "cggl_cgjhmx",
                                           "cggl_cgjhzxmx", "cggl_cgjhybb", "cggl_cgjthhmx", "cggl_cgjthhybb",
                                           "cwgl_xsdjskfxb", "cwgl_cgdjfkfxb"));

// A foreign customer's or supplier's statement prints what is owed, paid and
// open under its documents ("出货金额：… 美元") in the size of its rows,
// whole in its room, so that the painter never shrinks it.
TEST_F(PrintedTotalsTest, AStatementsTotalsPrintInTheSizeOfItsRows) {
  for (const char* action : {"cwgl_khdzmx", "cwgl_gysdzmx"}) {
    SCOPED_TRACE(action);
    int checked = 0;
    QSet<QString> currencies;
    for (const PreparedReport& printed : printsOf(QString::fromUtf8(action))) {
      for (const PreparedPage& page : printed.pages) {
        double body = 0;  // the size of the rows' cells
        for (const PlacedBand& band : page.bands) {
          if (band.type != BandType::MasterData || body > 0) continue;
          for (const PlacedObject* o : objectsOf(page, band)) {
            if (!o->object.field.isEmpty()) body = o->object.font.size;
          }
        }
        for (const PlacedBand& band : page.bands) {
          if (band.type != BandType::Summary && band.type != BandType::GroupFooter) continue;
          for (const PlacedObject* o : objectsOf(page, band)) {
            // "出货金额：123456789.12 美元"
            static const QRegularExpression owed(u"^[^：]+金额：-?[0-9.,]+ (\\S+)$"_s);
            const QRegularExpressionMatch m = owed.match(o->text);
            if (!m.hasMatch()) continue;
            ++checked;
            currencies << m.captured(1);
            if (body > 0) { EXPECT_EQ(o->object.font.size, body) << o->text.toStdString(); }
            EXPECT_LE(report::textWidthMm(o->object.font, o->text), o->object.rect.width() + 0.01)
                << o->text.toStdString() << " is shrunk to fit";
          }
        }
      }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(currencies.contains(u"美元"_s));
    EXPECT_TRUE(currencies.contains(u"欧元"_s));
  }
}

}  // namespace
}  // namespace sd::document::printed_totals_test
