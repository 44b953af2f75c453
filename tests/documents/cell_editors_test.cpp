// The cell editors of an entry form's line grid, in its frozen columns and
// in the others: each is committed and closed by the view that opened it,
// and no view hears of an editor of the other one (Qt says "commitData
// called with an editor that does not belong to this view" when one does).

#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <memory>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/ui/MainWindow.h"
#include "finance/VoucherDocument.h"
#include "purchase/PurchaseWindows.h"
#include "sales/SalesWindows.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/GridGestures.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownCells.h"

namespace sd::document::cell_editors_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The warnings Qt logs while it lives.
class QtWarnings {
 public:
  QtWarnings() {
    all().clear();
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg) all() << text;
    });
  }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  QtWarnings(const QtWarnings&) = delete;
  QtWarnings& operator=(const QtWarnings&) = delete;

  static QStringList& all() {
    static QStringList warnings;
    return warnings;
  }
  // The warnings of a view told of an editor it did not open.
  static QStringList foreignEditors() { return all().filter(u"does not belong to this view"_s); }

 private:
  QtMessageHandler previous_;
};

class CellEditorsTest : public purchase::test::ReceiptFixture {
 protected:
  // The voucher's pickers list the kinds registered when it is first built.
  static void SetUpTestSuite() {
    ReceiptFixture::SetUpTestSuite();
    sales::registerSalesWindows();
    purchase::registerPurchaseWindows();
  }

  void SetUp() override {
    ReceiptFixture::SetUp();
    for (const char* table : {"sp_xschb", "sp_skdb", "sp_skdjlb"}) conn().exec(u"delete from "_s + QLatin1String(table));
    exec(
        "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) "
        "values ('XC1', '2026-03-01', 'V1', 1000, 300, 'N', 'Y', 'N')");
  }

  // The entry form of a new document of `kind`, shown and active; null when
  // it did not become the active window. Over `main`, it has the size the
  // main window gives it.
  std::unique_ptr<DocumentEntryForm> openAddForm(const DocumentDescriptor& kind, ui::MainWindow* main = nullptr) {
    host.rows.setQuery(conn(), kind.headerSql());
    host.rows.open();
    auto form = std::make_unique<DocumentEntryForm>(kind, host, dictionary::kAddMode, main);
    form->resize(main ? entryFormSize(dictionary::kAddMode, main->mdiArea()->size()) : QSize(1000, 700));
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
  }

  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

// How the operator leaves a cell editor.
enum class Leave { Enter, Tab, Elsewhere };

TEST_F(CellEditorsTest, EachEditorIsCommittedByItsOwnView) {
  struct Edit {
    const char* field;
    const char* typed;
    Leave leave;
  };
  const struct {
    const DocumentDescriptor& kind;
    const char* firstLine;  // typed into the number box and added
    QList<Edit> edits;
    const char* field;  // where the last edit shows
    double value;
  } cases[] = {
      {purchase::purchaseReceipts(),
       "G1",
       {{"spbh", "G2", Leave::Enter},
        {"sl", "3", Leave::Enter},
        {"bz", "note", Leave::Tab},
        {"spbh", "G1", Leave::Elsewhere},
        {"sl", "4", Leave::Elsewhere}},
       "sl",
       4},
      {finance::receiptVouchers(),
       "XC1",
       {{"bckje", "100", Leave::Enter},
        {"bz", "note", Leave::Tab},
        {"dh", "XC1", Leave::Enter},
        {"bckje", "200", Leave::Elsewhere}},
       "bckje",
       200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name.toStdString());
    const auto form = openAddForm(c.kind);
    ASSERT_TRUE(form);
    LineEditor& editor = *form->lineEditor();
    editor.codeBox()->setText(QString::fromLatin1(c.firstLine));
    editor.addLine();
    ASSERT_EQ(editor.lines().rowCount(), 1);
    grid::DataGrid& grid = editor.grid();
    ASSERT_GT(grid.frozenColumns(), 0);

    QtWarnings warnings;
    for (const Edit& e : c.edits) {
      SCOPED_TRACE(e.field);
      sd::test::doubleClickCell(grid, 0, QString::fromLatin1(e.field));
      auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(cell, nullptr);
      cell->selectAll();
      QTest::keyClicks(cell, QString::fromLatin1(e.typed));
      switch (e.leave) {
        case Leave::Enter: QTest::keyClick(cell, Qt::Key_Return); break;
        case Leave::Tab: QTest::keyClick(cell, Qt::Key_Tab); break;
        case Leave::Elsewhere: editor.codeBox()->setFocus(); break;
      }
      QApplication::processEvents();
    }
    ASSERT_TRUE(editor.postLine());
    EXPECT_DOUBLE_EQ(editor.lines().value(0, QString::fromLatin1(c.field)).toDouble(), c.value);
    EXPECT_EQ(QtWarnings::foreignEditors().join(u"\n"_s).toStdString(), "");
  }
}

// Opens the editor of a line cell from the keyboard as the operator does:
// the first character typed into the grid, or F2 when `typed` replaces the
// cell's text; returns the editor, wherever it opened.
QLineEdit* typeIntoCell(grid::DataGrid& grid, int row, const QString& field, const QString& typed, bool f2) {
  grid.setFocus();
  grid.setCurrentIndex(grid.model()->index(row, grid.modelColumn(field)));
  if (f2) {
    QTest::keyClick(&grid, Qt::Key_F2);
  } else {
    QTest::keyClick(&grid, typed.at(0).toLatin1());
  }
  auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!cell || !cell->isVisible()) return nullptr;
  if (f2) {
    cell->selectAll();
    QTest::keyClicks(cell, typed);
  } else {
    QTest::keyClicks(cell, typed.mid(1));
  }
  return cell;
}

// Runs what the keys set going: the cell's commit follows Enter as an event
// of its own, and the line's post follows the commit.
void settle() {
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
}

// What leaving a cell sets shows as soon as the cell is left with Enter,
// while the line stays current: a goods code typed into a new line brings
// the goods, a quantity the amount and both footers, a voucher's amount
// what is left of the document.
TEST_F(CellEditorsTest, LeavingACellWithEnterSetsTheLineAtOnce) {
  exec("insert into sp_spb (spbh, spmc, spdwmc, spjj) values "
       "('SP-20261201-849', '不锈钢 六角螺栓 M12x80 镀锌', '个', 123456.78)");
  {
    const auto form = openAddForm(purchase::purchaseReceipts());
    ASSERT_TRUE(form);
    LineEditor& editor = *form->lineEditor();
    grid::DataGrid& grid = editor.grid();
    editor.codeBox()->setText(u"G1"_s);
    editor.addLine();
    ASSERT_EQ(editor.lines().rowCount(), 1);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, grid.modelColumn(u"spbh"_s)));
    QTest::keyClick(&grid, Qt::Key_Down);  // a new line below the last
    ASSERT_EQ(editor.lines().rowCount(), 2);

    QLineEdit* cell = typeIntoCell(grid, 1, u"spbh"_s, u"SP-20261201-849"_s, false);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), u"SP-20261201-849"_s);
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(editor.lines().value(1, u"spmc"_s).toString(), u"不锈钢 六角螺栓 M12x80 镀锌"_s);
    EXPECT_EQ(editor.lines().value(1, u"spdwmc"_s).toString(), u"个"_s);

    cell = typeIntoCell(grid, 1, u"sl"_s, u"2"_s, true);
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid.currentRow(), 1);
    const double price = editor.lines().value(1, u"dj"_s).toDouble();
    ASSERT_GT(price, 0);
    EXPECT_NEAR(editor.lines().value(1, u"je"_s).toDouble(), 2 * price, 0.01);
    double amounts = 0;
    for (int r = 0; r < editor.lines().rowCount(); ++r) amounts += editor.lines().value(r, u"je"_s).toDouble();
    QStringList footers;
    for (int f = 0; f < grid.footerRowCount(); ++f) footers << grid.footerText(u"je"_s, f).remove(u',');
    EXPECT_THAT(footers, ::testing::Contains(QString::number(amounts, 'f', 2)));
  }
  {
    const auto form = openAddForm(finance::receiptVouchers());
    ASSERT_TRUE(form);
    LineEditor& editor = *form->lineEditor();
    grid::DataGrid& grid = editor.grid();
    editor.codeBox()->setText(u"XC1"_s);
    editor.addLine();
    ASSERT_EQ(editor.lines().rowCount(), 1);
    ASSERT_DOUBLE_EQ(editor.lines().value(0, u"hsje"_s).toDouble(), 0);
    QLineEdit* cell = typeIntoCell(grid, 0, u"bckje"_s, u"50"_s, true);
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_DOUBLE_EQ(editor.lines().value(0, u"hsje"_s).toDouble(), 650);
  }
}

// What the operator types into a line cell shows whole as it is typed, in
// the main window at 1366×768: a goods code of 16 characters in the frozen
// code column, a document number in a voucher's frozen number column and a
// quantity of twelve digits in an ordinary column. After each character
// the whole editor is in sight, over the frozen columns or beside them, and
// the text begins where an unscrolled text begins: no character has gone
// out of sight at its start.
TEST_F(CellEditorsTest, TypedTextShowsWholeAsItIsTyped) {
  const QString name = u"不锈钢 六角螺栓 M12x80 镀锌 全牙 A2"_s;
  exec("insert into sp_spb (spbh, spmc, spdwmc, spjj) values ('SP-20261217-0001', ?, '个', 12.5)", {name});
  exec(
      "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) "
      "values ('XC2612170001', '2026-12-17', 'V1', 123456789.12, 0, 'N', 'Y', 'N')");
  sd::test::OperatorScreen screen;
  const struct {
    const DocumentDescriptor& kind;
    const char* firstLine;  // added through the number box before a new line is typed
    const char* field;
    bool frozen;
    Qt::Key start;  // Key_unknown: the first character typed on the cell opens its editor
    const char* typed;
    const char* filled;  // a field the posted line shows, and its text
    QString shows;
  } cases[] = {
      {purchase::purchaseReceipts(), "G1", "spbh", true, Qt::Key_unknown, "SP-20261217-0001", "spmc", name},
      {purchase::purchaseReceipts(), "G1", "sl", false, Qt::Key_unknown, "123456789012", "sl", u"123456789012"_s},
      {finance::receiptVouchers(), "XC1", "dh", true, Qt::Key_F2, "XC2612170001", "dh", u"XC2612170001"_s},
  };
  std::unique_ptr<DocumentEntryForm> form;
  const DocumentDescriptor* formKind = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const QString field = QString::fromLatin1(c.field);
    const QString typed = QString::fromLatin1(c.typed);
    // The quantity goes into the line whose code was typed before it.
    if (formKind != &c.kind) {
      form = openAddForm(c.kind, &screen.main());
      ASSERT_TRUE(form);
      formKind = &c.kind;
      LineEditor& editor = *form->lineEditor();
      editor.codeBox()->setText(QString::fromLatin1(c.firstLine));
      editor.addLine();
      ASSERT_EQ(editor.lines().rowCount(), 1);
      editor.grid().setFocus();
      editor.grid().setCurrentIndex(editor.grid().model()->index(0, editor.grid().modelColumn(field)));
      QTest::keyClick(&editor.grid(), Qt::Key_Down);  // a new line below the last
      ASSERT_EQ(editor.lines().rowCount(), 2);
    }
    LineEditor& editor = *form->lineEditor();
    grid::DataGrid& grid = editor.grid();
    QTableView* frozen = nullptr;
    for (QTableView* v : grid.findChildren<QTableView*>()) {
      if (v != &grid) frozen = v;
    }
    ASSERT_NE(frozen, nullptr);

    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, grid.modelColumn(field)));
    if (c.start == Qt::Key_unknown) {
      QTest::keyClick(&grid, typed.at(0).toLatin1());
    } else {
      QTest::keyClick(&grid, c.start);
    }
    QLineEdit* cell = nullptr;  // the editor open in either view
    for (QLineEdit* box : grid.findChildren<QLineEdit*>()) {
      const QWidget* view = box->parentWidget();
      if (box->isVisible() && (view == grid.viewport() || view == frozen->viewport())) cell = box;
    }
    ASSERT_TRUE(cell && cell->isVisible());
    EXPECT_EQ(frozen->isAncestorOf(cell), c.frozen);
    if (c.start != Qt::Key_unknown) {
      EXPECT_EQ(cell->text(), QString());
      QTest::keyClick(cell, typed.at(0).toLatin1());
    }
    ASSERT_EQ(cell->text(), typed.left(1));
    EXPECT_EQ(sd::test::typeSeeingWhole(cell, grid, typed.mid(1)).join(u'\n').toStdString(), "");
    ASSERT_EQ(cell->text(), typed);
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_EQ(editor.lines().value(1, QString::fromLatin1(c.filled)).toString(), c.shows);
    // Closed, the editor leaves the frozen columns' view as wide as they are.
    EXPECT_TRUE(frozen->mask().isEmpty());
  }
  EXPECT_EQ(messages->pending(), 0);
}

// The unit cell's list opens on the units that begin with what the operator
// types, twenty rows at a time (all thirty that begin with 包 are offered),
// none when no unit begins so, and the goods' own unit picked from it is the
// line's.
TEST_F(CellEditorsTest, TheUnitCellsListOpensOnTheUnitsBeginningWithWhatIsTyped) {
  exec("insert into sp_dwb (dwmc) values ('箱'), ('箱 24只装'), ('盒'), ('千克'), ('米')");
  for (int n = 1; n <= 30; ++n) exec("insert into sp_dwb (dwmc) values (?)", {u"包%1"_s.arg(n, 2, 10, QChar(u'0'))});
  exec("insert into sp_sp_dwb (spbh, snone, dwmc, sntwo) values ('G1', 1, '盒', 12)");
  sd::test::OperatorScreen screen;
  const auto form = openAddForm(purchase::purchaseReceipts());
  ASSERT_TRUE(form);
  LineEditor& editor = *form->lineEditor();
  grid::DataGrid& grid = editor.grid();
  editor.codeBox()->setText(u"G1"_s);
  editor.addLine();
  ASSERT_EQ(editor.lines().rowCount(), 1);

  grid.setFocus();
  grid.setCurrentIndex(grid.model()->index(0, grid.modelColumn(u"spdwmc"_s)));
  QTest::keyClick(&grid, Qt::Key_F2);
  auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
  if (!box && QApplication::focusWidget()) box = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget());
  ASSERT_NE(box, nullptr);
  box->lineEdit()->selectAll();
  EXPECT_EQ(sd::test::typeIntoList(box, u"箱"_s), (QStringList{u"箱"_s, u"箱 24只装"_s}));
  EXPECT_EQ(box->completer()->maxVisibleItems(), 20);
  EXPECT_EQ(box->maxVisibleItems(), 20);

  ASSERT_TRUE(box->isVisible());
  box->lineEdit()->selectAll();
  const QStringList bags = sd::test::typeIntoList(box, u"包"_s);
  EXPECT_EQ(bags.size(), 30);
  box->lineEdit()->selectAll();
  EXPECT_THAT(sd::test::typeIntoList(box, u"桶"_s), ::testing::IsEmpty());

  box->lineEdit()->selectAll();
  sd::test::typeIntoList(box, u"盒"_s);
  QTest::keyClick(box->completer()->popup(), Qt::Key_Down);
  QTest::keyClick(box->completer()->popup(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle();
  EXPECT_EQ(editor.lines().value(0, u"spdwmc"_s).toString(), u"盒"_s);
}

}  // namespace
}  // namespace sd::document::cell_editors_test
