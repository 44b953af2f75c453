/*
 * Runs the purchase receipt list window against a test database and checks what it lists, which
 * commands it offers or refuses, and what it colours, hides and prints. The tests insert receipts
 * by SQL, open the window through the fixture's open() or the window registry, and drive it by
 * commands, row changes and emitted signals. Expected messages are scripted before the command
 * that raises them, and the fixture's entry form only records its mode and number in opened().
 * Several tests change rows by SQL after the window has read them, so that the list and the
 * database disagree. SetUp resets user and settings, but a test that replaces the report viewer or
 * the goods services puts them back itself.
 */
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "core/dictionary/FilterDialog.h"
#include "core/kinds/DocumentState.h"
#include "core/dictionary/GoodsServices.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/report/ReportActions.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/PurchaseWindows.h"
#include "tests/purchase/receipt_list_fixture.h"
#include "tests/support/ModalDriver.h"

namespace sd::purchase::test {
namespace {

using document::DocumentListWindow;
using document::DocumentOperation;
using ui::Answer;
using ui::ListCommand;

// Keeps the order of the rows, so first() and last() on the result also check how the list is
// sorted.
QStringList numbers(const data::RecordSet& rows) {
  QStringList list;
  for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, u"djbh"_s).toString();
  return list;
}

// 100 receipts of 1 March plus one of 2 March make 101, so the opening list has to drop exactly
// one: the oldest date with the lowest number, CJ2603000001. The return is dated 10 March, later
// than all of them, and would stand first if the list took it in.
TEST_F(ReceiptListTest, OpensOnTheNewestHundredReceiptsAndAllListsEveryOne) {
  conn().exec(
      u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) select 'CJ26030' || lpad(i::text, 5, '0'), "
      "'2026-03-01', '01', '总仓' from generate_series(1, 100) i"_s);
  receipt(u"CJ2603100001"_s);
  // A return shares the tables and stays out of the list.
  conn().exec(u"insert into sp_cgjhb (djbh, kdrq) values ('CT2603100001', '2026-03-10')"_s);

  registerPurchaseWindows();
  // Held in the fixture's pointer, so TearDown deletes the window even when an assertion ends the
  // test early. The cast gives null for a window of another type, which the next line checks
  // before any use.
  window = qobject_cast<DocumentListWindow*>(ui::createWindow(u"Tsp_cgjhgl_frm"_s));
  ASSERT_TRUE(window && window->isReady());
  EXPECT_EQ(window->openWindowText(), u"采购进货管理=Tsp_cgjhgl_frm|sp_cgjhgl_frm"_s);
  data::RecordSet& rows = window->headerRows();
  ASSERT_EQ(rows.rowCount(), 100);
  EXPECT_EQ(numbers(rows).first(), u"CJ2603100001"_s);
  EXPECT_FALSE(numbers(rows).contains(u"CJ2603000001"_s));
  EXPECT_EQ(window->lines().rowCount(), 2);  // the newest receipt's lines
  EXPECT_EQ(window->loadedNumber(), u"CJ2603100001"_s);

  // 101 is the 100 seeded receipts and the later one; the return still does not count.
  window->showAll();
  EXPECT_EQ(rows.rowCount(), 101);
  EXPECT_FALSE(numbers(rows).contains(u"CT2603100001"_s));
  window->showRecent();
  EXPECT_EQ(rows.rowCount(), 100);
}

// "全部&A" over many receipts shows the newest thousand at once and reads the
// rest while the operator looks.
TEST_F(ReceiptListTest, AllShowsTheNewestThousandAtOnceAndReadsTheRestAfter) {
  // The numbers run from CJ2603000001 to CJ2603001500 on one date, so the number alone decides
  // which thousand are the newest.
  conn().exec(
      u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) select 'CJ2603' || lpad(i::text, 6, '0'), "
      "'2026-03-01', '01', '总仓' from generate_series(1, 1500) i"_s);
  registerPurchaseWindows();
  window = qobject_cast<DocumentListWindow*>(ui::createWindow(u"Tsp_cgjhgl_frm"_s));
  ASSERT_TRUE(window && window->isReady());
  window->showAll();
  data::RecordSet& rows = window->headerRows();
  EXPECT_EQ(rows.rowCount(), 1000);
  EXPECT_EQ(numbers(rows).first(), u"CJ2603001500"_s);
  // The remaining 500 rows arrive while events are processed. The limit of 100 passes ends the
  // loop if they do not come, and the assertion after it then reports the count.
  for (int i = 0; i < 100 && rows.rowCount() < 1500; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(rows.rowCount(), 1500);
  EXPECT_EQ(numbers(rows).last(), u"CJ2603000001"_s);
  // removeDuplicates returns how many entries it took out of this temporary list; 0 means the rows
  // read later do not repeat any of the first thousand.
  EXPECT_EQ(numbers(rows).removeDuplicates(), 0);
}

// Lines are changed in the database behind the window's back, so the row count tells whether they
// were read again: 2 is the copy already held, 0 the stored state.
TEST_F(ReceiptListTest, LinesAreReadOnlyForAnotherNumberOrAfterTheHeaderChanged) {
  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s);
  DocumentListWindow& w = open();
  ASSERT_EQ(w.lines().rowCount(), 2);
  conn().exec(u"delete from sp_cgjhjlb where djbh = 'CJ2603020002'"_s);
  // The same row again (print, export, posting): nothing is read.
  w.loadCurrentLines();
  EXPECT_EQ(w.lines().rowCount(), 2);
  // Moving to another number and back makes both lookups fresh: 2 lines for CJ2603020001, then 0
  // for CJ2603020002, whose lines were deleted above.
  select(u"CJ2603020001"_s);
  EXPECT_EQ(w.lines().rowCount(), 2);
  select(u"CJ2603020002"_s);
  EXPECT_EQ(w.lines().rowCount(), 0);

  // A header row read again (an entry form's save) reads its lines again.
  conn().exec(u"insert into sp_cgjhjlb (djbh, spbh, sl, je) values ('CJ2603020002', 'G1', 1, 1)"_s);
  // The current row and its number stay the same here, so only the header read again can take the
  // count from 0 to 1.
  w.headerRows().refreshRow(w.headerRows().value(w.headerRows().currentRow(), u"id"_s));
  EXPECT_EQ(w.lines().rowCount(), 1);

  // An empty list has no lines and reads none.
  clearDocuments();
  w.showAll();
  EXPECT_EQ(w.lines().rowCount(), 0);
  EXPECT_TRUE(w.loadedNumber().isEmpty());
}

// Each case opens a new window under one rights string and compares the commands, the menu entries
// and the effect of a double click. In the table an entry ending in _2 grants its right, while the
// same code ending in _1 does not. The administrator gets everything with an empty string, by the
// user code.
TEST_F(ReceiptListTest, ButtonsAndMenuEntriesFollowTheOperatorsRights) {
  // The offered commands are collected in this order and compared as ordered lists, so the
  // expected lists below must keep to it too.
  const QList<ListCommand> all = {ListCommand::Recent,   ListCommand::All,     ListCommand::Add,   ListCommand::Edit,
                                  ListCommand::Delete,   ListCommand::Find,    ListCommand::View,  ListCommand::Audit,
                                  ListCommand::Unaudit,  ListCommand::Void,    ListCommand::Print, ListCommand::Export,
                                  ListCommand::Settings, ListCommand::Columns, ListCommand::Help,  ListCommand::Quit};
  const struct {
    const char* name;
    QString code;
    QString rights;
    QList<ListCommand> shown;
    // The print command is offered for either the print or the design right; the entries beneath
    // it show which of the two was granted.
    QStringList printEntries;
    QStringList exportEntries;
  } cases[] = {
      {"nothing", u"0001"_s, {}, {ListCommand::Help, ListCommand::Quit}, {}, {}},
      {"browse",
       u"0001"_s,
       u"04a3f1k4z_2/"_s,
       {ListCommand::Recent, ListCommand::All, ListCommand::Find, ListCommand::View, ListCommand::Help,
        ListCommand::Quit},
       {},
       {}},
      {"denied browse", u"0001"_s, u"04a3f1k4z_1/"_s, {ListCommand::Help, ListCommand::Quit}, {}, {}},
      {"posting",
       u"0001"_s,
       u"04a3f1k5z_2/04a3f1k6z_2/04a3f1k7z_2/04a3f1k3z_2/"_s,
       {ListCommand::Delete, ListCommand::Audit, ListCommand::Unaudit, ListCommand::Void, ListCommand::Help,
        ListCommand::Quit},
       {},
       {}},
      {"print only",
       u"0001"_s,
       u"04a3f1k8z_2/"_s,
       {ListCommand::Print, ListCommand::Help, ListCommand::Quit},
       {u"采购进货打印"_s},
       {}},
      {"design only",
       u"0001"_s,
       u"04a3f1k9z_2/"_s,
       {ListCommand::Print, ListCommand::Help, ListCommand::Quit},
       {u"采购进货设计"_s, u"采购进货设计(恢复初始报表)"_s},
       {}},
      {"export with pictures",
       u"0001"_s,
       u"04a3f1l2z_2/"_s,
       {ListCommand::Export, ListCommand::Help, ListCommand::Quit},
       {},
       {u"采购进货商品信息(有默认图)"_s}},
      {"administrator",
       session::kAdministratorCode,
       {},
       all,
       {u"采购进货打印"_s, u"采购进货设计"_s, u"采购进货设计(恢复初始报表)"_s},
       {u"采购进货列表"_s, u"采购进货商品信息(无默认图)"_s, u"采购进货商品信息(有默认图)"_s}},
  };
  receipt(u"CJ2603020001"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session::curUser() = {c.code, u"操作员"_s, c.rights};
    DocumentListWindow& w = open();
    QList<ListCommand> shown;
    for (ListCommand command : all) {
      if (w.offers(command)) shown << command;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(w.printEntries(), c.printEntries);
    EXPECT_EQ(w.exportEntries(), c.exportEntries);
    // Without the browse right a double click views nothing.
    emit w.headerGrid().doubleClicked(w.headerGrid().model()->index(0, 0));
    EXPECT_EQ(opened(), c.shown.contains(ListCommand::View) ? QStringList{u"look:CJ2603020001"_s} : QStringList{});
    // The recorder is static and shared by all cases, so a view recorded in this one would
    // otherwise be counted in the next.
    opened().clear();
    // open() overwrites the pointer without deleting the window it pointed to, so each case has to
    // delete its own.
    delete window.data();
  }

  // With goods pictures off the lines export once, under the plain title.
  session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
  session::sysSettings().picturesEnabled = 0;
  // This window stays open until TearDown deletes it.
  DocumentListWindow& w = open();
  EXPECT_EQ(w.exportEntries(), (QStringList{u"采购进货列表"_s, u"采购进货商品信息"_s}));
  // Each menu under the toolbar parts its first entry from the rest.
  QStringList columns;
  // A separator is written as "-", so its place among the entries is compared as well as their
  // texts.
  for (const QAction* a : w.columnsMenu()->actions()) columns << (a->isSeparator() ? u"-"_s : a->text());
  EXPECT_EQ(columns, (QStringList{u"上面网格"_s, u"-"_s, u"下面网格"_s}));
}

// The commands are tried first on an empty list, then on receipts in different states, some of
// them altered after the list was read. A refusal must show its message and leave opened() empty.
TEST_F(ReceiptListTest, AddEditAndViewOpenTheEntryFormOnlyForADocumentThatMayBeChanged) {
  DocumentListWindow& w = open();
  const struct {
    void (DocumentListWindow::*run)();
    const char* empty;
  } empties[] = {
      {&DocumentListWindow::edit, "没有要修改的数据!"},
      {&DocumentListWindow::remove, "没有要删除的数据!"},
      {&DocumentListWindow::view, "没有要查看的数据!"},
      {&DocumentListWindow::auditDocument, "没有要审核的数据!"},
      {&DocumentListWindow::unauditDocument, "没有要反审的数据!"},
      {&DocumentListWindow::voidDocument, "没有要作废的数据!"},
  };
  // The window was opened before any receipt was inserted, so no row is current and each command
  // has only its own message to give.
  for (const auto& e : empties) {
    messages->expectInformation(QString::fromUtf8(e.empty));
    (w.*e.run)();
  }
  // Adding needs no current row, so the form opens and the recorded number is empty.
  w.add();
  EXPECT_EQ(opened(), QStringList{u"add:"_s});
  opened().clear();

  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s, 0, u"Y"_s);
  receipt(u"CJ2603020003"_s, 0, u"Y"_s, u"Y"_s);
  receipt(u"CJ2603020004"_s);
  receipt(u"CJ2603020005"_s);
  receipt(u"CJ2603020006"_s);
  w.showAll();
  // Changed by other clients after the list was read.
  conn().exec(u"update sp_cgjhb set sfsh = 'Y' where djbh = 'CJ2603020004'"_s);
  conn().exec(u"delete from sp_cgjhb where djbh = 'CJ2603020005'"_s);
  // One line drawn on is enough to block the whole receipt, although the G1 line is untouched.
  conn().exec(u"update sp_cgjhjlb set thsl = 1 where djbh = 'CJ2603020006' and spbh = 'G2'"_s);
  const struct {
    const char* number;
    const char* refusal;  // empty: the form opens
  } cases[] = {
      {"CJ2603020001", ""},
      {"CJ2603020002", "审核过的单据不能修改!"},
      {"CJ2603020003", "审核过的单据不能修改!"},  // void counts as audited
      {"CJ2603020004", "审核过的单据不能修改!"},
      {"CJ2603020005", "没有要修改的数据!"},
      {"CJ2603020006", "此单据已经被后续单据引用了,不能修改!"},
  };
  // CJ2603020004 still stands as unaudited in the list and CJ2603020005 is still listed, so their
  // refusals can only come from the stored state, looked up when edit is pressed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    select(QString::fromLatin1(c.number));
    if (*c.refusal) messages->expectInformation(QString::fromUtf8(c.refusal));
    w.edit();
    EXPECT_EQ(opened(), *c.refusal ? QStringList{} : QStringList{u"update:"_s + QString::fromLatin1(c.number)});
    opened().clear();
  }
  // Viewing is open to a document in any of these states: the void receipt that edit refused opens
  // in look mode.
  select(u"CJ2603020003"_s);
  w.view();
  EXPECT_EQ(opened(), QStringList{u"look:CJ2603020003"_s});
}

// Covers refusals from the listed state, refusals from the stored state after the question, the
// answer No, and one real deletion.
TEST_F(ReceiptListTest, DeleteRemovesHeaderAndLinesOfAnUnauditedReceiptOnly) {
  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s, 0, u"Y"_s);
  receipt(u"CJ2603020004"_s);
  receipt(u"CJ2603020005"_s);
  receipt(u"CJ2603020006"_s);
  receipt(u"CJ2603020007"_s);
  DocumentListWindow& w = open();
  // These changes come after open(), so the list still shows all three receipts as they were:
  // unaudited, stored and not drawn on.
  conn().exec(u"update sp_cgjhb set sfsh = 'Y' where djbh = 'CJ2603020004'"_s);
  conn().exec(u"delete from sp_cgjhjlb where djbh = 'CJ2603020005'"_s);
  conn().exec(u"delete from sp_cgjhb where djbh = 'CJ2603020005'"_s);
  conn().exec(u"update sp_cgjhjlb set thsl = 2 where djbh = 'CJ2603020006' and spbh = 'G1'"_s);
  const struct {
    const char* number;
    // False where the list itself already shows the receipt as audited: CJ2603020002 is refused
    // without a question. CJ2603020004 looks unaudited in the list, so the operator is asked first
    // and the stored state refuses it afterwards.
    bool asked;
    Answer answer;
    const char* refusal;
    // CJ2603020005 leaves the list although nothing was deleted by this command, because it is no
    // longer stored.
    bool listed;  // still in the list afterwards
    int headers;  // of the number in the database afterwards
  } cases[] = {
      {"CJ2603020002", false, Answer::Yes, "审核过的单据不能删除!", true, 1},
      {"CJ2603020004", true, Answer::Yes, "审核过的单据不能删除!", true, 1},
      {"CJ2603020005", true, Answer::Yes, "没有要删除的数据!", false, 0},
      {"CJ2603020006", true, Answer::Yes, "此单据已经被后续单据引用了,不能删除!", true, 1},
      {"CJ2603020007", true, Answer::No, "", true, 1},
      {"CJ2603020001", true, Answer::Yes, "", false, 0},
  };
  // The real deletion of CJ2603020001 comes last, so the checks after the loop see the row that
  // became current through it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const QString number = QString::fromLatin1(c.number);
    select(number);
    if (c.asked) messages->expectQuestion(u"真的要删除这条数据吗?"_s, c.answer);
    if (*c.refusal) messages->expectInformation(QString::fromUtf8(c.refusal));
    w.remove();
    EXPECT_EQ(numbers(w.headerRows()).contains(number), c.listed);
    EXPECT_EQ(scalar(u"select count(*) from sp_cgjhb where djbh = ?"_s, {number}).toInt(), c.headers);
    // Every receipt here was made with two lines, so lines must stay or go with their header: 2
    // for one header, 0 for none.
    EXPECT_EQ(scalar(u"select count(*) from sp_cgjhjlb where djbh = ?"_s, {number}).toInt(), 2 * c.headers);
  }
  // The row shown after the deletion has its own lines.
  EXPECT_EQ(w.loadedNumber(), shown(u"djbh"_s));
  // Each receipt still listed has two lines, so this holds whichever row became current; the
  // number compared above shows that they belong to it.
  EXPECT_EQ(w.lines().rowCount(), 2);
}

// The void receipt is audited as well, so red has to win over blue.
TEST_F(ReceiptListTest, AuditedRowsAreBlueVoidRowsRed) {
  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s, 0, u"Y"_s);
  receipt(u"CJ2603020003"_s, 0, u"Y"_s, u"Y"_s);
  DocumentListWindow& w = open();
  const grid::RowColorFunction& colors = w.headerGrid().rowColors();
  const data::RecordSet& rows = w.headerRows();
  const auto colorOf = [&](const char* number) {
    return colors(rows, rows.findRow(u"djbh"_s, QString::fromLatin1(number))).text;
  };
  // An invalid colour means that the row keeps the grid's own text colour.
  EXPECT_FALSE(colorOf("CJ2603020001").isValid());
  EXPECT_EQ(colorOf("CJ2603020002"), QColor(Qt::blue));
  EXPECT_EQ(colorOf("CJ2603020003"), QColor(Qt::red));
}

// The discount columns are hidden only by a stored "N"; without a row they are shown, just as with
// "Y". The currency column depends on the session setting alone, so the two rules are varied
// separately.
TEST_F(ReceiptListTest, DiscountAndCurrencyRulesHideTheirColumns) {
  const struct {
    const char* discountRow;  // bt of cgjhgl_zk; null: no row
    int currencies;
    bool discountsShown;
    bool currencyShown;
  } cases[] = {
      {nullptr, 1, true, true},
      {"Y", 1, true, true},
      {"N", 1, false, true},
      {nullptr, 0, true, false},
  };
  receipt(u"CJ2603020001"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.discountRow ? c.discountRow : "-") << c.currencies);
    // Clears the row of the previous case, since the cases with null rely on there being none.
    conn().exec(u"delete from sp_kdszb"_s);
    if (c.discountRow) {
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('cgjhgl_zk', '折扣', ?, '1', '1')"_s,
                  {QString::fromLatin1(c.discountRow)});
    }
    session::sysSettings().multiCurrencyEnabled = c.currencies;
    DocumentListWindow& w = open();
    EXPECT_EQ(w.headerGrid().isColumnShown(u"zk"_s), c.discountsShown);
    EXPECT_EQ(w.linesGrid().isColumnShown(u"zk"_s), c.discountsShown);
    EXPECT_EQ(w.headerGrid().isColumnShown(u"bbmc"_s), c.currencyShown);
    // The count of frozen columns stays 2 in every case, whether or not columns are hidden.
    EXPECT_EQ(w.headerGrid().frozenColumns(), 2);
    // The settings dialog's save shows the discounts again.
    w.setDiscountsShown(true);
    // In the "N" case the stored row still says "N", so the column comes back through the call
    // alone.
    EXPECT_TRUE(w.linesGrid().isColumnShown(u"zk"_s));
    delete window.data();
  }
}

// The second receipt is of the right kind but has another supplier, while the return has the right
// supplier but is of another kind. Only CJ2603020001 meets both conditions.
TEST_F(ReceiptListTest, TheFilterListsTheKindsMatchingReceiptsAndTheColumnDialogKeepsTheRules) {
  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s);
  conn().exec(u"update sp_cgjhb set wldwmc = '其他' where djbh = 'CJ2603020002'"_s);
  conn().exec(u"insert into sp_cgjhb (djbh, kdrq, wldwmc) values ('CT2603020001', '2026-03-02', '华联商行')"_s);
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('cgjhgl_zk', '折扣', 'N', '1', '1')"_s);
  DocumentListWindow& w = open();
  sd::test::ModalDriver driver;
  // Set up before find(), because the dialog is modal and the call does not return until it has
  // been closed.
  driver.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& f) {
    // Only the beginning of 华联商行 is entered, so the filter has to match part of a name.
    f.textBox(u"wldwmc"_s)->setText(u"华联"_s);
    f.apply();
  });
  w.find();
  EXPECT_EQ(numbers(w.headerRows()), QStringList{u"CJ2603020001"_s});
  EXPECT_EQ(w.loadedNumber(), u"CJ2603020001"_s);

  // The dialog shows every column; the discount rule hides zk again.
  driver.whenShown<grid::GridColumnsDialog>([](grid::GridColumnsDialog& d) {
    d.selectAll();
    d.confirm();
  });
  w.editColumns(true);
  // zk was ticked by selectAll(), so the rule must be applied after the dialog's choice; bz, which
  // no rule touches, stays shown.
  EXPECT_FALSE(w.linesGrid().isColumnShown(u"zk"_s));
  EXPECT_TRUE(w.linesGrid().isColumnShown(u"bz"_s));
}

TEST_F(ReceiptListTest, PrintShowsTheLinesUnderTheHeaderWithTheAmountInWords) {
  receipt(u"CJ2603020001"_s);
  QStringList texts;
  QString title;
  // The viewer is shared by the whole process and the replacement refers to this test's local
  // variables, so the saved one must be back before the test ends.
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&](const report::PreparedReport& r, const QString& t, QWidget*) {
    title = t;
    for (const report::PreparedPage& page : r.pages) texts << page.texts();
  };
  DocumentListWindow& w = open();
  w.printDocument();
  EXPECT_EQ(title, u"采购进货管理"_s);
  // The texts come from different sources: the company from the session, supplier and remark from
  // the header, 一号 and 苹果 from the first line, and 壹佰元 is the total of 100 in words.
  for (const char* expected : {"测试公司", "采购进货", "华联商行", "整车到货", "一号", "苹果", "壹佰元"}) {
    EXPECT_TRUE(texts.filter(QString::fromUtf8(expected)).size() > 0) << expected;
  }
  // The header's remark does not stand in for the lines' remarks.
  EXPECT_EQ(texts.filter(u"整车到货"_s).size(), 1);

  // Without the print right nothing is printed.
  texts.clear();
  // These are the rights of the "design only" case above. The window was opened as administrator,
  // so the print right has to be checked when printing is asked for, not just at opening.
  session::curUser() = {u"0001"_s, u"操作员"_s, u"04a3f1k9z_2/"_s};
  w.printDocument();
  EXPECT_TRUE(texts.isEmpty());
  report::reportViewer() = saved;
}

// The panel needs both the setting and registered services; the three cases turn on both, then
// leave out one at a time.
TEST_F(ReceiptListTest, GoodsPanelShowsTheClickedLinesGoodsWhenPanelsAreOn) {
  // Static, so the registered functions can use it without capturing a local. It keeps its
  // contents between runs and is therefore cleared first.
  static QStringList shownCodes;
  shownCodes.clear();
  dictionary::GoodsServices services;
  services.createPanel = [](QWidget* parent) -> QWidget* { return new QLabel(parent); };
  services.showInPanel = [](QWidget*, const QString& code) { shownCodes << code; };
  dictionary::registerGoodsServices(services);
  receipt(u"CJ2603020001"_s);

  const struct {
    int enabled;
    bool registered;
    bool panel;
  } cases[] = {{1, true, true}, {0, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.enabled << c.registered);
    session::sysSettings().goodsPanelEnabled = c.enabled;
    // Registered before open(), since the window has its panel, or none, as soon as it is open.
    // Empty services stand for none registered.
    dictionary::registerGoodsServices(c.registered ? services : dictionary::GoodsServices{});
    DocumentListWindow& w = open();
    EXPECT_EQ(w.goodsPanel() != nullptr, c.panel);
    // Rows count from 0, so row 1 is the G2 line. Making it current adds no code of its own: two
    // clicks follow, and G2 is expected once.
    w.lines().setCurrentRow(1);
    emit w.linesGrid().clicked(w.lines().index(1, 0));
    emit w.linesGrid().clicked(w.lines().index(1, 0));  // the same goods: shown once
    // Nothing is shown until a line is clicked.
    EXPECT_EQ(shownCodes, c.panel ? QStringList{u"G2"_s} : QStringList{});
    shownCodes.clear();
    delete window.data();
  }
  // The registration outlives the test, so empty services are put back for the tests that follow.
  dictionary::registerGoodsServices({});
}

// The toolbar's buttons are drawn at their designed widths at least: 50
// pixels, "设置&H" and "网格列&T" 60, "帮助&K" 42.
TEST_F(ReceiptListTest, ToolbarButtonsHaveTheirDesignedWidths) {
  DocumentListWindow& w = open();
  w.resize(1366, 700);
  // The buttons get their widths from the layout once the window is shown and its events are
  // processed, so both come before measuring.
  w.show();
  QApplication::processEvents();
  const struct {
    const char* caption;
    int width;
  } buttons[] = {{"添加&N", 50}, {"删除&D", 50}, {"审核&W", 50}, {"设置&H", 60}, {"网格列&T", 60}, {"帮助&K", 42},
                 {"退出&Q", 50}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.caption);
    QToolButton* found = nullptr;
    // Buttons are found by their full caption, including the "&" and its letter.
    for (QToolButton* t : w.findChildren<QToolButton*>()) {
      if (t->text() == QString::fromUtf8(b.caption)) found = t;
    }
    ASSERT_NE(found, nullptr);
    // Only a lower bound, as a wider font may stretch a button beyond its designed width.
    EXPECT_GE(found->width(), b.width);
  }
  delete window.data();
}

// The list's goods panel shows the goods of the line last clicked: a key
// that moves to another line and the lines of another document leave them.
TEST_F(ReceiptListTest, GoodsPanelKeepsTheClickedLinesGoodsWhileKeysAndDocumentsMove) {
  static QStringList shownCodes;
  shownCodes.clear();
  dictionary::GoodsServices services;
  services.createPanel = [](QWidget* parent) -> QWidget* { return new QLabel(parent); };
  services.showInPanel = [](QWidget*, const QString& code) { shownCodes << code; };
  dictionary::registerGoodsServices(services);
  session::sysSettings().goodsPanelEnabled = 1;
  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s);
  // The second receipt keeps its header but has no lines, so moving to it empties the lines grid.
  conn().exec(u"delete from sp_cgjhjlb where djbh = 'CJ2603020002'"_s);
  DocumentListWindow& w = open();
  w.show();
  select(u"CJ2603020001"_s);
  grid::DataGrid& grid = w.linesGrid();
  grid.setCurrentIndex(w.lines().index(0, 0));
  emit grid.clicked(w.lines().index(0, 0));
  // The key moves the current line from G1 to G2. The recorded list stays at G1, which shows that
  // the panel follows clicks and not the current row.
  sd::test::pressKey(&grid, Qt::Key_Down);
  EXPECT_EQ(w.lines().currentRow(), 1);
  EXPECT_EQ(shownCodes, QStringList{u"G1"_s});
  // Even with no lines left to show, nothing further is sent to the panel.
  select(u"CJ2603020002"_s);
  EXPECT_EQ(w.lines().rowCount(), 0);
  EXPECT_EQ(shownCodes, QStringList{u"G1"_s});
  // The window goes first, so that it is not left open with its panel when the services are
  // withdrawn.
  delete window.data();
  dictionary::registerGoodsServices({});
}

}  // namespace
}  // namespace sd::purchase::test
