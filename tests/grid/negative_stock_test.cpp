/*
 * Runs checkNegativeStock() on one stored document and checks which goods it lists, what it
 * returns and what negativeStockAnswer() holds afterwards. The check blocks in a modal dialog when
 * stock would fall below zero, so a test first queues its reaction with whenShown() and then calls
 * check(). The dialog's event loop runs that reaction, which copies rows and footers before it
 * closes the dialog. Stock and document are written once for the suite; the settings and the
 * answer live outside the fixture and are reset before each test.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/grid/DataGrid.h"
#include "core/grid/NegativeStockCheck.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::grid {
namespace {

const QString kHeader = QStringLiteral("sp_tstb");
const QString kLines = QStringLiteral("sp_tstjlb");

// Goods in two units, lines in warehouse 01, stock in 01 and 02.
class NegativeStockTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral(
        "select sp_create_document_tables('sp_tstb', 'sp_tstjlb', array['warehouse'], '{}')"));
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')"));
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values "
                               "('G1', '螺丝', '个'), ('G2', '螺母', '个'), ('G3', '垫片', '个')"));
    // A box of G1 holds twelve; two packs of G2 hold three.
    conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values "
                               "('G1', '箱', 1, 12), ('G2', '包', 2, 3)"));
    // Counting warehouse 02 as well would give G1 120 and G2 50, enough for the document, and hide
    // both shortages. G3 keeps 50 - 10 = 40 and stays off the list.
    conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values "
                               "('01', 'G1', 20), ('02', 'G1', 100), ('02', 'G2', 50), ('01', 'G3', 50)"));
    conn().exec(QStringLiteral("insert into sp_tstb (djbh, ckbh, ckmc) values ('D1', '01', '总仓')"));
    // G1: 2 boxes and 3 pieces = 27; G2: 2 packs = 3 (none in 01); G3: 10.
    conn().exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spdwmc, sl) values "
                               "('D1', 'G2', '包', 2), ('D1', 'G1', '箱', 2), ('D1', 'G3', '个', 10), "
                               "('D1', 'G1', '个', 3)"));
  }

  void SetUp() override {
    // One test switches the reminder off in these shared settings; without the reset a later test
    // would get true and no dialog.
    session::sysSettings() = session::defaultSystemSettings();
    negativeStockAnswer() = QStringLiteral("Y");
  }

  static bool check(StockSign sign, const QString& header = kHeader) {
    return checkNegativeStock(conn(), header, kLines, QStringLiteral("D1"), QStringLiteral("ckbh"),
                              QStringLiteral("ckmc"), QStringLiteral("sl"), sign);
  }

  // Runs `act` on the warning dialog once it is shown; records what it listed.
  void whenShown(std::function<void(NegativeStockDialog&)> act) {
    // Must be queued before check(), which does not return while the dialog is open. With guard as
    // context, a call still pending when the fixture goes is dropped.
    QTimer::singleShot(0, &guard, [this, act] {
      auto* dialog = qobject_cast<NegativeStockDialog*>(QApplication::activeModalWidget());
      // A failure leaves just this lambda; shown then stays false, which the test body can see.
      ASSERT_NE(dialog, nullptr);
      shown = true;
      listed.clear();
      for (int row = 0; row < dialog->list().rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < dialog->list().fieldCount(); ++c) cells << dialog->list().text(row, c);
        listed << cells.join(QLatin1Char('|'));
      }
      footers = {dialog->grid().footerText(QStringLiteral("ckmc"), 1),
                 dialog->grid().footerText(QStringLiteral("sumsl"), 1),
                 dialog->grid().footerText(QStringLiteral("hkcsl"), 1)};
      act(*dialog);
    });
  }

  static QPushButton* button(QDialog& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    return nullptr;
  }

  static void key(QWidget& target, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    // Delivered before the call returns, so the event may live on the stack.
    QApplication::sendEvent(&target, &press);
  }

  test::ScriptedMessagesScope messages;
  QObject guard;
  bool shown = false;
  QStringList listed;
  QStringList footers;
};

TEST_F(NegativeStockTest, ListsTheGoodsThatWouldFallBelowZero) {
  whenShown([](NegativeStockDialog& d) { button(d, QStringLiteral("是(&Y)"))->click(); });
  // G1 needs 2 * 12 / 1 + 3 = 27 of 20, which leaves -7; G2 needs 2 * 3 / 2 = 3, and its missing
  // stock row in 01 counts as 0, which leaves -3.
  EXPECT_TRUE(check(StockSign::Minus));
  ASSERT_TRUE(shown);
  // Stock of the header's warehouse only; units converted; lines of one goods summed.
  EXPECT_EQ(listed, QStringList({"总仓|G1|螺丝|个|20|27|-7", "总仓|G2|螺母|个|0|3|-3"}));
  EXPECT_EQ(footers, QStringList({"2", "30", "-10"}));
  EXPECT_EQ(negativeStockAnswer(), QStringLiteral("Y"));
}

TEST_F(NegativeStockTest, OnlyYesGoesOn) {
  const struct {
    const char* name;
    std::function<void(NegativeStockDialog&)> act;
    bool goOn;
  } cases[] = {
      {"是", [](NegativeStockDialog& d) { button(d, QStringLiteral("是(&Y)"))->click(); }, true},
      {"Enter in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_Return); }, true},
      {"否", [](NegativeStockDialog& d) { button(d, QStringLiteral("否(&N)"))->click(); }, false},
      {"Escape in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_Escape); }, false},
      {"close box", [](NegativeStockDialog& d) { d.close(); }, false},
  };
  for (const auto& c : cases) {
    // One fixture serves all the cases, so a true left by the previous one would hide a dialog
    // that did not appear.
    shown = false;
    whenShown(c.act);
    EXPECT_EQ(check(StockSign::Minus), c.goOn) << c.name;
    EXPECT_TRUE(shown) << c.name;
    EXPECT_EQ(negativeStockAnswer(), c.goOn ? QStringLiteral("Y") : QStringLiteral("N")) << c.name;
  }
}

TEST_F(NegativeStockTest, NoWarningWhenNothingGoesNegativeOrTheReminderIsOff) {
  // Adding to stock: nothing below zero, no dialog.
  EXPECT_TRUE(check(StockSign::Plus));
  // Starting from N proves that the check itself writes the Y.
  negativeStockAnswer() = QStringLiteral("N");
  EXPECT_TRUE(check(StockSign::Plus));
  EXPECT_EQ(negativeStockAnswer(), QStringLiteral("Y"));

  // Reminder off: true without reading anything (the table does not even exist).
  session::sysSettings().negativeStockReminder = 0;
  // With the reminder on, this table name makes the check return false, as the next test shows.
  EXPECT_TRUE(check(StockSign::Minus, QStringLiteral("sp_no_such_table")));
}

TEST_F(NegativeStockTest, AFailingCheckIsReportedAndStopsTheOperation) {
  // Expected before the call, because the message comes up inside check().
  messages->expectInformation(kNegativeStockCheckFailed);
  EXPECT_FALSE(check(StockSign::Minus, QStringLiteral("sp_no_such_table")));
  messages->expectInformation(kNegativeStockCheckFailed);
  EXPECT_FALSE(check(StockSign::Minus, QStringLiteral("sp_tstb a; --")));
  EXPECT_EQ(messages->titles(), QStringList({"信息框", "信息框"}));
}

}  // namespace
}  // namespace sd::grid
