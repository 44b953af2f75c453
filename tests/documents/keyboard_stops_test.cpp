// Where Tab takes the operator in the filter dialogs and the entry headers:
// from box to box in the dialogs' own order, never onto a picker's button, a
// date's tick or the dialog's buttons; a date box is one stop whose parts the
// arrow keys move between.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/ui/MainWindow.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/grid/DataGrid.h"
#include "purchase/PurchaseWindows.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/OperatorScreen.h"
#include "goods/DocumentGoodsServices.h"
#include "purchase/ReceiptDocument.h"
#include "requisitions/RequisitionDocuments.h"
#include "stock/PartnerStockDocuments.h"
#include "stock/PartnerStockReports.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::keyboard_stops_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class KeyboardStopsTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    session::sysSettings().multiCurrencyEnabled = 1;
    goods::registerDocumentGoodsServices();
    main.resize(1366, 768);
    main.show();
    QApplication::processEvents();
  }

  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
  ui::MainWindow main;
};

// Whether the focus widget `w` is the box `box` (or its edit part).
bool isIn(const QWidget* w, const QWidget* box) {
  return w && box && (w == box || box->isAncestorOf(w) || w->isAncestorOf(box));
}

// The box of a filter item by key: its text box, its date or its drop-down.
QWidget* filterBox(const dictionary::FilterDialog& d, const QString& key) {
  if (QDateEdit* date = d.dateBox(key)) return date;
  if (QDateEdit* period = d.periodBox(key)) return period;
  if (QComboBox* combo = d.comboBox(key)) return combo;
  return d.textBox(key);
}

// Presses Tab from the first box on and answers the keys of the boxes the
// focus reaches, typing "k" into each plain text box on the way and moving
// right once inside each date box before Tab leaves it. A stop on anything
// that is none of the boxes reads as its class name.
QStringList tabThrough(dictionary::FilterDialog& d, const QStringList& keys) {
  QStringList reached;
  filterBox(d, keys.first())->setFocus();
  QApplication::processEvents();
  for (qsizetype step = 0; step < keys.size(); ++step) {
    QWidget* focus = QApplication::focusWidget();
    QString key = focus ? QString::fromLatin1(focus->metaObject()->className()) : u"nothing"_s;
    for (const QString& k : keys) {
      if (isIn(focus, filterBox(d, k))) key = k;
    }
    reached << key;
    if (auto* date = qobject_cast<QDateEdit*>(focus)) {
      const int part = date->currentSectionIndex();
      sd::test::pressKey(Qt::Key_Right);
      sd::test::pressKey(Qt::Key_Right);
      sd::test::pressKey(Qt::Key_Right);
      sd::test::pressKey(Qt::Key_Right);
      sd::test::pressKey(Qt::Key_Right);
      EXPECT_EQ(QApplication::focusWidget(), date) << key.toStdString();
      EXPECT_NE(date->currentSectionIndex(), part) << key.toStdString();
    } else if (auto* line = qobject_cast<QLineEdit*>(focus);
               line && !line->isReadOnly() && !qobject_cast<QComboBox*>(line->parentWidget())) {
      sd::test::typeText(u"k"_s);
    }
    sd::test::pressKey(Qt::Key_Tab);
  }
  return reached;
}

// Typed letters and Tab through the filter dialogs: each Tab reaches the
// next box in the dialog's own order, each letter lands in its box, a date
// takes one Tab however far the arrow keys moved inside it; the "▼" and
// "多仓库" buttons, the dates' ticks and "确定&Y"/"退出&Q" take no focus.
TEST_F(KeyboardStopsTest, TabGoesFromBoxToBoxThroughTheFilterDialogs) {
  const auto& lendings = stock::partnerStockDetailReport<&stock::lendings>();
  const struct {
    const char* what;
    std::function<dictionary::FilterDialog*()> open;
    QStringList order;  // the keyboard's order over the boxes
  } cases[] = {
      {"借出单明细表",
       [&] {
         return new dictionary::FilterDialog(lendings.filter, {u"sp_jcdmxfind_frm"_s, u"查询"_s, {}, {}}, &main);
       },
       {u"b.spbh"_s, u"b.spmc"_s, u"b.spflbh"_s, u"b.spdwmc"_s, u"b.spgg"_s, u"b.sptxm"_s, u"a.djbh"_s,
        u"a.jzfs"_s, u"a.jbrbh"_s, u"a.jbrxm"_s, u"a.wldwbh"_s, u"a.wldwmc"_s, u"a.ckmc"_s, u"a.bbmc"_s,
        u"a.sfsh"_s, u"a.sfzf"_s, u"a.kdrq"_s, u"a.kdrq_to"_s}},
      {"领料单 查询",
       [&] { return createDocumentFilter(requisitions::materialRequisitions(), [](const QStringList&, const QVariantList&) {}); },
       {u"djbh"_s, u"bz"_s, u"bmbh"_s, u"ckmc"_s, u"jbrbh"_s, u"jbrxm"_s, u"sfsh"_s, u"sfzf"_s, u"kdrq"_s,
        u"kdrq_to"_s}},
      {"采购进货 查询",
       [&] { return createDocumentFilter(purchase::purchaseReceipts(), [](const QStringList&, const QVariantList&) {}); },
       {u"djbh"_s, u"bz"_s, u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s, u"jzfs"_s, u"bbmc"_s, u"sfsh"_s,
        u"sfzf"_s, u"ckmc"_s, u"wldwdh"_s, u"kdrq"_s, u"kdrq_to"_s, u"fkqx"_s, u"fkqx_to"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<dictionary::FilterDialog> dialog(c.open());
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
      if (qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b)) {
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->text().toStdString();
      }
    }
    // Round once: the last box leads back to the first.
    QStringList expected = c.order;
    expected << c.order.first();
    EXPECT_EQ(tabThrough(*dialog, expected), expected);
    // Every plain text box holds the one letter typed into it (a capital
    // where the box forces capitals).
    for (const QString& key : c.order) {
      QLineEdit* box = dialog->textBox(key);
      if (!box || box->isReadOnly() || qobject_cast<QComboBox*>(box->parentWidget())) continue;
      EXPECT_EQ(box->text().toLower(), u"k"_s) << key.toStdString();
    }
    // Space in a date box turns its tick on and off; a date stepped with the
    // arrow keys counts at once.
    const QString dateKey = c.order.at(c.order.size() - 2);
    QDateEdit* date = dialog->dateBox(dateKey);
    QCheckBox* tick = dialog->dateTick(dateKey);
    ASSERT_TRUE(date && tick);
    date->setFocus();
    tick->setChecked(false);
    sd::test::pressKey(Qt::Key_Space);
    EXPECT_TRUE(tick->isChecked());
    sd::test::pressKey(Qt::Key_Space);
    EXPECT_FALSE(tick->isChecked());
    const QDate before = date->date();
    sd::test::pressKey(Qt::Key_Up);
    EXPECT_NE(date->date(), before);
    EXPECT_TRUE(tick->isChecked());
    dialog->reject();
  }
}

// Tab through an entry header: from the handler's code to the remark the
// keyboard takes each box once, in the header's order, and never a "▼" or
// the due date's tick; the due date is one stop.
TEST_F(KeyboardStopsTest, TabGoesFromBoxToBoxThroughTheEntryHeaders) {
  const struct {
    const DocumentDescriptor& kind;
    QStringList order;  // from the handler's code to the remark
  } cases[] = {
      {requisitions::materialRequisitions(),
       {u"jbrbh"_s, u"jbrxm"_s, u"ckmc"_s, u"bmmc"_s, u"djbh"_s, u"bz"_s}},
      {purchase::purchaseReceipts(),
       {u"jbrbh"_s, u"jbrxm"_s, u"ckmc"_s, u"wldwdh"_s, u"fkqx"_s, u"djbh"_s, u"wldwbh"_s, u"wldwmc"_s, u"dz"_s,
        u"yb"_s, u"dh"_s, u"shouji"_s, u"cz"_s, u"zk"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s,
        u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"bz"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name.toStdString());
    host.rows.setQuery(conn(), c.kind.headerSql());
    host.rows.open();
    DocumentEntryForm form(c.kind, host, dictionary::kAddMode, &main);
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    const DocumentHeaderPanel& header = *form.header();
    for (const HeaderBox& b : c.kind.header) {
      if (QPushButton* button = header.pickButton(b.column)) { EXPECT_EQ(button->focusPolicy(), Qt::NoFocus); }
    }
    if (QCheckBox* tick = header.dueDateTick()) { EXPECT_EQ(tick->focusPolicy(), Qt::NoFocus); }
    header.box(c.order.first())->setFocus();
    QApplication::processEvents();
    QStringList reached;
    for (qsizetype step = 0; step < c.order.size(); ++step) {
      QWidget* focus = QApplication::focusWidget();
      QString column = focus ? QString::fromLatin1(focus->metaObject()->className()) : u"nothing"_s;
      for (const QString& k : c.order) {
        if (isIn(focus, header.box(k))) column = k;
      }
      reached << column;
      if (auto* date = qobject_cast<QDateEdit*>(focus)) {
        sd::test::pressKey(Qt::Key_Right);
        sd::test::pressKey(Qt::Key_Right);
        sd::test::pressKey(Qt::Key_Right);
        sd::test::pressKey(Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), date);
      }
      if (step + 1 < c.order.size()) sd::test::pressKey(Qt::Key_Tab);
    }
    EXPECT_EQ(reached, c.order);
    form.close();
  }
}

// Tab round a whole entry form: the header's boxes, the goods code and
// barcode boxes and the grid take the focus; the toolbar's commands (保存&S,
// 开新单&N, …) and the line commands (增行&Y, 删行&D, …) never do.
TEST_F(KeyboardStopsTest, TabGoesRoundAnEntryFormWithoutStoppingOnItsCommands) {
  for (const DocumentDescriptor* kind :
       {&requisitions::materialRequisitions(), &purchase::purchaseReceipts(), &stock::borrowings()}) {
    SCOPED_TRACE(kind->name.toStdString());
    host.rows.setQuery(conn(), kind->headerSql());
    host.rows.open();
    DocumentEntryForm form(*kind, host, dictionary::kAddMode, &main);
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    const DocumentHeaderPanel& header = *form.header();
    QWidget* first = header.box(u"jbrbh"_s);
    first->setFocus();
    QApplication::processEvents();
    QStringList buttons;
    bool lineBox = false;
    bool grid = false;
    for (int step = 0; step < 60; ++step) {
      sd::test::pressKey(Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      if (auto* b = qobject_cast<QAbstractButton*>(focus)) buttons << b->text();
      lineBox = lineBox || focus->objectName() == u"Edit5"_s;
      grid = grid || focus->inherits("QAbstractItemView") || qobject_cast<QAbstractItemView*>(focus->parentWidget());
      if (isIn(focus, first)) break;
    }
    EXPECT_TRUE(isIn(QApplication::focusWidget(), first)) << "Tab never came round to the handler's code";
    EXPECT_EQ(buttons.join(u" "_s).toStdString(), "") << "Tab stopped on these commands";
    EXPECT_TRUE(lineBox) << "Tab never reached the goods code box";
    EXPECT_TRUE(grid) << "Tab never reached the line grid";

    form.close();
  }
}

// The toolbars of the lists, the reports and the purchase plan are clicked
// or reached by their letters: Tab stops on none of their commands, and a
// click on one leaves the focus in the grid the operator was in.
TEST_F(KeyboardStopsTest, ListAndReportCommandsTakeNoTabStop) {
  purchase::registerPurchaseWindows();
  for (const char* action : {"cggl_cgjhgl", "cggl_cgsqgl", "cggl_cgddgl", "cggl_cgjhmx", "cggl_cgddzxmx", "cggl_cgjhrbb",
                             "cggl_cgjhfxb"}) {
    SCOPED_TRACE(action);
    sd::test::OperatorScreen screen;
    QWidget* window = screen.open(QString::fromUtf8(action));
    ASSERT_TRUE(window);
    QApplication::processEvents();
    // The widgets Tab goes to: those of the window's focus chain that take
    // Tab, shown and enabled.
    QStringList commands;
    int commandsSeen = 0;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
      if (!window->isAncestorOf(w) || !w->isVisibleTo(window)) continue;
      auto* b = qobject_cast<QToolButton*>(w);
      if (b && b->text().contains(u'&')) ++commandsSeen;
      if (b && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) commands << b->text();
    }
    EXPECT_GE(commandsSeen, 6) << "the window's commands were not found";
    EXPECT_EQ(commands.join(u" "_s).toStdString(), "") << "Tab stops on these commands";

    if (auto* list = qobject_cast<DocumentListWindow*>(window)) {
      list->headerGrid().setFocus();
      QApplication::processEvents();
      QToolButton* recent = list->button(ui::ListCommand::Recent);
      sd::test::click(recent, recent->rect().center());
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), &list->headerGrid()) << "最近&U took the focus from the grid";
    }
  }
}

// Escape in a list's grid, upper or lower, or in a report's grid closes the
// window.
TEST_F(KeyboardStopsTest, EscapeInTheGridsClosesListsAndReports) {
  purchase::registerPurchaseWindows();
  const struct {
    const char* action;
    const char* grid;
  } cases[] = {{"cggl_cgjhgl", "DBGridEh1"}, {"cggl_cgjhgl", "DBGridEh2"}, {"cggl_cgsqgl", "DBGridEh2"},
               {"cggl_cgddgl", "DBGridEh1"}, {"cggl_cgjhmx", "DBGridEh1"}, {"cggl_cgddzxmx", "DBGridEh1"},
               {"cggl_cgjhybb", "DBGridEh1"}, {"cggl_cgjhfxb", "DBGridEh1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.grid);
    sd::test::OperatorScreen screen;
    QPointer<QWidget> window = screen.open(QString::fromUtf8(c.action));
    ASSERT_TRUE(window);
    QApplication::processEvents();
    QWidget* grid = window->findChild<QWidget*>(QString::fromUtf8(c.grid));
    ASSERT_TRUE(grid);
    grid->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window stayed open";
  }
}

// A header's drop-down opens while the operator types, on the names that
// begin with what he typed, twenty at a time, in their order; Tab closes it,
// takes the name it offered first and goes on to the next box.
TEST_F(KeyboardStopsTest, AnEntryHeadersListOpensWhileTheOperatorTypes) {
  exec("insert into sp_ckb (ckbh, ckmc) values ('02', '总部仓库 二号 东区'), ('03', '分仓')");
  const DocumentDescriptor& kind = requisitions::materialRequisitions();
  host.rows.setQuery(conn(), kind.headerSql());
  host.rows.open();
  DocumentEntryForm form(kind, host, dictionary::kAddMode, &main);
  form.show();
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  auto* warehouse = qobject_cast<QComboBox*>(form.header()->box(u"ckmc"_s));
  ASSERT_NE(warehouse, nullptr);
  EXPECT_EQ(warehouse->maxVisibleItems(), 20);
  warehouse->setFocus();
  warehouse->setEditText({});
  QApplication::processEvents();
  QStringList offered = sd::test::typeIntoList(warehouse, u"总"_s);
  const QAbstractItemView* popup = warehouse->completer()->popup();
  ASSERT_TRUE(popup->isVisible());
  offered.sort();
  EXPECT_EQ(offered, (QStringList{u"总仓"_s, u"总部仓库 二号 东区"_s}));

  sd::test::pressKey(Qt::Key_Tab);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(warehouse->currentText(), u"总部仓库 二号 东区"_s);
  EXPECT_TRUE(isIn(QApplication::focusWidget(), form.header()->box(u"bmmc"_s)));
  form.close();
}

}  // namespace
}  // namespace sd::document::keyboard_stops_test
