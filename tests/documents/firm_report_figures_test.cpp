// Every report of the menu, printed in its default layout over a firm's real
// month, carries the quantities and amounts its screen shows: a summary's
// quantity as much as a detail's. A figure is left off the paper only where
// the print carries the same figure in another column.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <iostream>

#include "core/grid/DataGrid.h"
#include "core/report/ReportRenderer.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainWindow.h"
#include "requisitions/RequisitionDocuments.h"
#include "stock/OtherStockDocuments.h"
#include "stock/PartnerStockDocuments.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/FirmScreens.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::firm_report_figures_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FirmReportFiguresTest : public test::FirmSuite {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    firm_ = seedFirmSuite();
    // Beside the firm's trade, a few documents of the other stock kinds,
    // so that their reports have rows.
    for (const DocumentDescriptor* kind : {&stock::otherReceipts(), &stock::otherIssues(), &stock::borrowings(),
                                           &stock::giftsGiven(), &requisitions::materialRequisitions()}) {
      for (int k = 0; k < 2; ++k) test::seedLongDocument(conn(), firm_, *kind, firm_.customers.at(k), 3 + k);
    }
  }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData FirmReportFiguresTest::firm_;

// A column of quantities or amounts, by its caption: "数量", "转为库存数量",
// "本位币未去税|金额", "成本额", "总额".
bool figure(const QString& caption) {
  const QString last = caption.section(u'|', -1);
  return last.contains(u"数量"_s) || last.contains(u"金额"_s) || last.endsWith(u'额');
}

// The captions of the columns any one of which, printed, carries the figure
// of the column of `caption` left off the paper; none for a figure that
// must print itself.
QStringList standIns(const QString& caption) {
  const QString last = caption.section(u'|', -1);
  // The quantity in the stock unit, beside the line's own quantity.
  if (last == u"转为库存数量"_s) return {u"数量"_s};
  // The base-currency copy of the document's money beside its own: of the
  // total, paid and open amounts, and of the lines' amount, the sales value.
  if (caption.startsWith(u"本位币"_s) && last != u"成本额"_s) return {last, u"金额"_s};
  // The document's total on each of its lines, beside the lines' amounts.
  if (last == u"总额"_s) return {u"金额"_s};
  return {};
}

// The fields printed on any page: in a cell of their own, or named in a
// line of text ("出货金额：[ze]").
QStringList printedFields(const report::PreparedReport& printed) {
  static const QRegularExpression named(u"\\[([a-z_0-9]+)\\]"_s);
  QStringList fields;
  for (const report::PreparedPage& page : printed.pages) {
    for (const report::PlacedObject& p : page.objects) {
      if (!p.object.field.isEmpty()) fields << p.object.field;
      for (const QRegularExpressionMatch& m : named.globalMatch(p.object.text)) fields << m.captured(1);
    }
  }
  fields.removeDuplicates();
  return fields;
}

TEST_F(FirmReportFiguresTest, EveryReportPrintsTheFiguresItsScreenShows) {
  const bool tell = qEnvironmentVariableIsSet("STOCKDESK_REPORT_SAMPLES");
  int pages = 0;
  int figures = 0;
  QStringList withQuantity;  // the reports checked with a quantity on screen
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    if (action.mode != ui::OpenMode::Mdi) continue;
    ui::MainWindow main;
    main.resize(1366, 768);
    main.show();
    main.runAction(action.name);
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    auto* report = sub ? qobject_cast<ReportWindow*>(sub->widget()) : nullptr;
    if (!report) continue;
    for (int n = 0; n < report->pageCount(); ++n) {
      SCOPED_TRACE((action.name + u' ' + action.caption + u" page "_s + QString::number(n)).toStdString());
      ReportPage& page = report->page(n);
      report->showPage(n);
      page.list({}, {});
      test::settle(page);
      const data::RecordSet& rows = page.rows();
      const grid::DataGrid& grid = page.grid();
      // The figures the screen shows: columns in view holding a figure.
      QHash<QString, QString> shown;  // field: caption
      for (int c = 0; c < rows.fieldCount(); ++c) {
        if (grid.isColumnHidden(c) || grid.horizontalHeader()->isSectionHidden(c)) continue;
        const QString caption = grid.model()->headerData(c, Qt::Horizontal).toString();
        if (!figure(caption)) continue;
        for (int row = 0; row < rows.rowCount(); ++row) {
          if (rows.value(row, c).toDouble() != 0) {
            shown.insert(rows.fieldName(c), caption);
            break;
          }
        }
      }
      if (shown.isEmpty()) continue;
      ++pages;
      const report::PreparedReport printed = test::capturedPrint([&page] { page.print(); });
      ASSERT_FALSE(printed.pages.isEmpty());
      const QStringList fields = printedFields(printed);
      QStringList captions;
      for (int c = 0; c < rows.fieldCount(); ++c) {
        if (fields.contains(rows.fieldName(c))) captions << grid.model()->headerData(c, Qt::Horizontal).toString();
      }
      if (tell) {
        std::cout << action.name.toStdString() << ' ' << n << ": " << captions.join(u' ').toStdString() << '\n';
      }
      for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        ++figures;
        if (it.value().contains(u"数量"_s)) withQuantity << action.name;
        if (fields.contains(it.key())) continue;
        const QStringList instead = standIns(it.value());
        const bool carried = std::any_of(instead.cbegin(), instead.cend(),
                                         [&captions](const QString& c) { return captions.contains(c); });
        EXPECT_TRUE(carried) << it.key().toStdString() << " " << it.value().toStdString() << " is not printed";
      }
    }
  }
  // Every report of the menu with quantities or amounts, among them the
  // summaries, daily and monthly reports, whose only quantity is the one
  // in the stock unit.
  EXPECT_GE(pages, 55);
  EXPECT_GT(figures, 200);
  for (const char* summary : {"cggl_cgjhrbb", "cggl_cgjhybb", "cggl_cgjhhz", "cggl_cgjthhhz", "xsgl_xschrbb",
                              "xsgl_xschybb", "xsgl_xschhz", "xsgl_xsthhz", "xsgl_xscthhybb", "xsgl_spxshz",
                              "kcgl_sprkhzb", "kcgl_spckhzb", "kcgl_jrdhzb", "kcgl_zsdhzb", "kcgl_lldhzb"}) {
    EXPECT_TRUE(withQuantity.contains(QString::fromUtf8(summary))) << summary;
  }
}

}  // namespace
}  // namespace sd::document::firm_report_figures_test
