/*
 * Checks the warning shown before a document is posted that would take stock below zero. The suite
 * creates document tables, kinds, goods and stock; a test then calls check(), which runs
 * checkNegativeStock() and may open a modal dialog. The dialog blocks that call, so whenShown()
 * has to be set up beforehand with the action that answers it; it first records the rows and
 * footers shown. The outcome is twofold, the returned bool and the shared negativeStockAnswer(),
 * and SetUp() resets the latter with the settings.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>
#include <optional>
#include <utility>

#include "core/grid/DataGrid.h"
#include "core/db/Transaction.h"
#include "core/document/windows/NegativeStockCheck.h"
#include "core/kinds/DocumentKinds.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document {
namespace {

// The parameters are what the tests vary; the other members are the same for each kind made here.
// The names of the header and line tables stand in sp_doc_kinds under the same code, so a kind
// made here needs its row there.
DocumentKind makeKind(QStringView code, QStringView prefix, StockShape shape, int sign,
                                NegativeCheck check) {
  return {.code = code, .prefix = prefix, .caption = u"测试", .clearingCaption = u"测试",
          .family = DocumentFamily::InternalStock, .headerTable = {}, .lineTable = {},
          .secondLineTable = {}, .listWindow = {}, .entryWindow = {}, .rightsPrefix = {}, .posts = true,
          .shape = shape, .sign = sign, .check = check, .costingOrder = 0, .recostsByDefault = false,
          .costColumn = {}, .sourceKind = {}, .executedColumn = {}, .completionFlag = {}};
}


// An issue, a receipt and a transfer of the tests' own.
const DocumentKind kIssue = makeKind(u"tsc", u"TC", StockShape::HeaderWarehouse, -1, NegativeCheck::Reminder);
// Same shape and tables as the issue, but with sign 1 its lines add to the stock.
const DocumentKind kReceipt = makeKind(u"tsr", u"TR", StockShape::HeaderWarehouse, 1, NegativeCheck::Reminder);
// Sign 0, because a transfer takes from one warehouse and adds to another. NegativeCheck::Always
// makes its check independent of the reminder setting.
const DocumentKind kTransfer = makeKind(u"tsb", u"TB", StockShape::Transfer, 0, NegativeCheck::Always);

// Goods in two units, lines in warehouse 01, stock in 01 and 02.
class NegativeStockTest : public test::DatabaseTest {
 protected:
  // The order matters: the tables come first, then the kind rows that name them, then the
  // functions generated from those rows.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral(
        "select sp_create_document_tables('sp_tstb', 'sp_tstjlb', array['warehouse'], '{}'), "
        "sp_create_document_tables('sp_tsbb', 'sp_tsbjlb', array['warehouse', 'receiving_warehouse'], '{}')"));
    conn().exec(QStringLiteral(
        "insert into sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, posts, shape, sign) values "
        "('tsc', 'TC', '测试出库', 'internal_stock', 'sp_tstb', 'sp_tstjlb', true, 'warehouse', -1), "
        "('tsr', 'TR', '测试入库', 'internal_stock', 'sp_tstb', 'sp_tstjlb', true, 'warehouse', 1), "
        "('tsb', 'TB', '测试调拨', 'internal_stock', 'sp_tsbb', 'sp_tsbjlb', true, 'transfer', 0), "
        "('tsz', 'TZ', '测试', 'internal_stock', 'sp_tstb', 'sp_tstjlb', true, 'warehouse', -1)"));
    // tsz is left out on purpose: it is registered but has no functions, so a check that really
    // reads its stock fails. Two tests below depend on that.
    conn().exec(QStringLiteral("select sp_doc_generate('tsc'), sp_doc_generate('tsr'), sp_doc_generate('tsb')"));
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')"));
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values "
                               "('G1', '螺丝', '个'), ('G2', '螺母', '个'), ('G3', '垫片', '个')"));
    // A box of G1 holds twelve; two packs of G2 hold three.
    conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values "
                               "('G1', '箱', 1, 12), ('G2', '包', 2, 3)"));
    // G2 has no row in 01, which must count as a stock of 0. The 100 of G1 in 02 would hide the
    // shortage in 01 if the warehouses were added together, and G3 has plenty, 50 against 10.
    conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values "
                               "('01', 'G1', 20), ('02', 'G1', 100), ('02', 'G2', -10), ('01', 'G3', 50)"));
    conn().exec(QStringLiteral("insert into sp_tstb (djbh, ckbh, ckmc) values ('TC1', '01', '总仓'), "
                               "('TR1', '01', '总仓')"));
    conn().exec(QStringLiteral("insert into sp_tsbb (djbh, ckbh, ckmc, rkckbh, rkckmc) "
                               "values ('TB1', '01', '总仓', '02', '门店')"));
    // G1: 2 boxes and 3 pieces = 27; G2: 2 packs = 3 (none in 01); G3: 10.
    for (const char* lines : {"sp_tstjlb", "sp_tsbjlb"}) {
      for (const char* djbh : {"TC1", "TR1", "TB1"}) {
        // A quantity converts to the stock unit as sl x sntwo / snone: 2 packs of G2 are 2 x 3 / 2
        // = 3 pieces. G1 comes in two lines of different units, so it is short only when both are
        // added up, 24 + 3 against 20.
        conn().exec(QStringLiteral("insert into ") + QString::fromLatin1(lines) +
                        QStringLiteral(" (djbh, spbh, spdwmc, sl) values "
                                       "(?, 'G2', '包', 2), (?, 'G1', '箱', 2), (?, 'G3', '个', 10), (?, 'G1', '个', 3)"),
                    {djbh, djbh, djbh, djbh});
      }
    }
  }

  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    // The answer is shared state that outlives a test, so each one starts from a known value.
    negativeStockAnswer() = QStringLiteral("Y");
  }

  static bool check(const DocumentKind& kind, const QString& djbh,
                    DocumentOperation op = DocumentOperation::Audit) {
    return checkNegativeStock(conn(), kind, djbh, op);
  }

  // Runs `act` on the warning dialog once it is shown; records what it listed.
  void whenShown(std::function<void(NegativeStockDialog&)> act) {
    // To be called before check(), which does not return while the dialog is open. The rows are
    // read before act runs, because act usually closes the dialog.
    modals.whenShown<NegativeStockDialog>([this, act](NegativeStockDialog& dialog) {
      shown = true;
      listed.clear();
      for (int row = 0; row < dialog.list().rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < dialog.list().fieldCount(); ++c) cells << dialog.list().text(row, c);
        listed << cells.join(QLatin1Char('|'));
      }
      footers = {dialog.grid().footerText(QStringLiteral("ckmc"), 1),
                 dialog.grid().footerText(QStringLiteral("sumsl"), 1),
                 dialog.grid().footerText(QStringLiteral("hkcsl"), 1)};
      act(dialog);
    });
  }

  // Compares the whole text, with the ampersand of the shortcut. Callers use the result unchecked,
  // so a changed caption ends in a null pointer, not in a failed expectation.
  static QPushButton* button(QDialog& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    return nullptr;
  }

  // Where a key goes in the dialog: the "是(&Y)" it opens with.
  static QWidget& focused(QDialog& dialog) {
    // QDialog::focusWidget() names the child that holds the focus within the dialog even when its
    // window is not the active one, as may happen in a test run.
    QWidget* w = dialog.focusWidget();
    EXPECT_EQ(w, button(dialog, QStringLiteral("是(&Y)")));
    return w ? *w : dialog;
  }

  static void key(QWidget& target, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    // sendEvent() delivers the press at once and straight to the target, so the event may live on
    // the stack and the window system has no part in it.
    QApplication::sendEvent(&target, &press);
  }

  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
  // Tells an operation allowed after a warning from one allowed without any, as both return true.
  bool shown = false;
  QStringList listed;
  QStringList footers;
};

TEST_F(NegativeStockTest, ListsTheGoodsThatWouldFallBelowZero) {
  whenShown([](NegativeStockDialog& d) { button(d, QStringLiteral("是(&Y)"))->click(); });
  // G3 stays out of the list, since 50 - 10 leaves 40.
  EXPECT_TRUE(check(kIssue, QStringLiteral("TC1")));
  ASSERT_TRUE(shown);
  // Stock of the header's warehouse only; units converted; lines of one goods summed.
  EXPECT_EQ(listed, QStringList({"总仓|G1|螺丝|个|20|27|-7", "总仓|G2|螺母|个|0|3|-3"}));
  // The number of rows, then the sums of the columns: 27 + 3 = 30 and -7 - 3 = -10.
  EXPECT_EQ(footers, QStringList({"2", "30", "-10"}));
  EXPECT_EQ(negativeStockAnswer(), QStringLiteral("Y"));
}

TEST_F(NegativeStockTest, ATransferJudgesEachWarehouseApartWhateverTheReminder) {
  session::sysSettings().negativeStockReminder = 0;
  whenShown([](NegativeStockDialog& d) { button(d, QStringLiteral("是(&Y)"))->click(); });
  // What is left is the stock minus the quantity shown, hence the negative sign for goods coming
  // in: -10 - (-3) = -7. G2 in 门店 is listed although the transfer improves it, because it stays
  // below zero; G1 there rises to 127 and is not.
  EXPECT_TRUE(check(kTransfer, QStringLiteral("TB1")));
  ASSERT_TRUE(shown);
  // Into 门店, which holds -10 of G2, shown negative; out of 总仓, shown
  // positive. Warehouses in pinyin order.
  EXPECT_EQ(listed, QStringList({"门店|G2|螺母|个|-10|-3|-7", "总仓|G1|螺丝|个|20|27|-7",
                                 "总仓|G2|螺母|个|0|3|-3"}));
}

TEST_F(NegativeStockTest, OnlyNoStopsTheOperation) {
  // Enter, Escape and the close box all let the operation go on; it takes the button 否 or the
  // plain letter N, in either case, to stop it. With Ctrl held the letter is no answer.
  const struct {
    const char* name;
    std::function<void(NegativeStockDialog&)> act;
    bool goOn;
  } cases[] = {
      {"是", [](NegativeStockDialog& d) { button(d, QStringLiteral("是(&Y)"))->click(); }, true},
      {"Enter in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_Return); }, true},
      {"否", [](NegativeStockDialog& d) { button(d, QStringLiteral("否(&N)"))->click(); }, false},
      {"Escape in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_Escape); }, true},
      {"close box", [](NegativeStockDialog& d) { d.close(); }, true},
      // The answer's letter alone, as in every question: on the focused
      // button, and in the grid, which would take it for a search.
      {"n", [](NegativeStockDialog& d) { key(focused(d), Qt::Key_N); }, false},
      {"n in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_N); }, false},
      {"N in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_N, Qt::ShiftModifier); }, false},
      {"y", [](NegativeStockDialog& d) { key(focused(d), Qt::Key_Y); }, true},
      {"y in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_Y); }, true},
      {"Ctrl+N in the grid", [](NegativeStockDialog& d) { key(d.grid(), Qt::Key_N, Qt::ControlModifier); }, true},
  };
  for (const auto& c : cases) {
    // All cases run in one test object, so a dialog seen in an earlier case must not count for
    // this one.
    shown = false;
    whenShown(c.act);
    EXPECT_EQ(check(kIssue, QStringLiteral("TC1")), c.goOn) << c.name;
    EXPECT_TRUE(shown) << c.name;
    EXPECT_EQ(negativeStockAnswer(), c.goOn ? QStringLiteral("Y") : QStringLiteral("N")) << c.name;
  }
}

TEST_F(NegativeStockTest, NoWarningWhenNothingGoesNegativeOrTheReminderIsOff) {
  // Adding to stock: nothing below zero, no dialog.
  negativeStockAnswer() = QStringLiteral("N");
  EXPECT_TRUE(check(kReceipt, QStringLiteral("TR1")));
  // The answer was set to N just before, so Y shows that the check writes it even when no dialog
  // opens.
  EXPECT_EQ(negativeStockAnswer(), QStringLiteral("Y"));
  // Undo of a document never audited moves nothing.
  EXPECT_TRUE(check(kIssue, QStringLiteral("TC1"), DocumentOperation::Unaudit));

  // Reminder off: true without reading anything (the kind has no functions).
  session::sysSettings().negativeStockReminder = 0;
  // The next test makes the same call with the reminder on and gets a failure, so true here means
  // the functions were not called.
  EXPECT_TRUE(check(makeKind(u"tsz", u"TZ", StockShape::HeaderWarehouse, -1, NegativeCheck::Reminder),
                    QStringLiteral("TZ1")));
}

TEST_F(NegativeStockTest, AFailingCheckIsReportedAndStopsTheOperation) {
  // The message has to be announced before the check, which shows it while running.
  messages->expectInformation(kNegativeStockCheckFailed);
  EXPECT_FALSE(check(makeKind(u"tsz", u"TZ", StockShape::HeaderWarehouse, -1, NegativeCheck::Reminder),
                     QStringLiteral("TZ1")));
  EXPECT_EQ(messages->titles(), QStringList({"信息框"}));
}

// However many stock rows of other warehouses and goods the account set
// holds, the check reads the stock rows of the document's own goods, looked
// up by their codes, not the whole stock table.
TEST_F(NegativeStockTest, ReadsOnlyTheStockRowsOfTheDocumentsOwnGoods) {
  // pg_stat_xact_user_tables counts what the current transaction has done, so the inserts, both
  // readings and the check must share one.
  db::Transaction tx(conn());
  // 20000 rows under codes the document does not use, each a different pair of warehouse and
  // goods: i = 12345 gives W12 and P345.
  conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) select 'W' || (i / 1000), 'P' || (i % 1000), 1 "
                             "from generate_series(1, 20000) i"));
  // Without fresh statistics the planner could still take the table for a tiny one and prefer to
  // scan it whole.
  conn().exec(QStringLiteral("analyze sp_spkcb"));
  const auto reads = [] {
    // The index count is null for a table without indexes, hence the coalesce; the first number
    // counts whole scans, the second the rows fetched through an index.
    const std::optional<db::Row> r = conn().queryOne(QStringLiteral(
        "select seq_scan, coalesce(idx_tup_fetch, 0) from pg_stat_xact_user_tables where relname = 'sp_spkcb'"));
    return r ? std::pair(r->value(0).toLongLong(), r->value(1).toLongLong()) : std::pair(qint64(0), qint64(0));
  };
  const auto before = reads();
  data::RecordSet below;
  // Reads the list without the dialog, so nothing but the query itself lies between the two
  // readings.
  readNegativeStock(below, conn(), kIssue, QStringLiteral("TC1"), DocumentOperation::Audit);
  const auto after = reads();
  EXPECT_EQ(below.rowCount(), 2);
  EXPECT_EQ(after.first - before.first, 0) << "the stock table was read whole";
  // The document's goods have four stock rows, two of G1 and one each of G2 and G3; the limit of 6
  // leaves a little room.
  EXPECT_LE(after.second - before.second, 6) << "stock rows read";
}

}  // namespace
}  // namespace sd::document
