// The lists that open while the operator types, in every kind of box that
// has one (an entry form's header box, a list's filter box, a box of the
// entry settings, the unit cell of a line), reached from the receipts' and
// the shipments' lists on the operator's screen: the first name offered is
// current as the list opens, the box keeping what was typed; Enter and Tab
// take that name and close the list; a text no name begins with opens none
// and stays as typed.

#include <gmock/gmock.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTest>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/ui/ListCommand.h"
#include "core/ui/MainWindow.h"
#include "purchase/PurchaseWindows.h"
#include "sales/SalesWindows.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::typed_lists_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Warehouses of a firm's long names, two beginning alike.
const QString kMainStore = u"主仓库"_s;
const QString kMainStoreEast = u"主仓库 二号 东区 五金配件专用库"_s;
// A unit of G1 besides its own 个, of a name wider than its cell.
const QString kCarton = u"箱 24只装 加厚瓦楞纸箱"_s;

class TypedListsTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    conn().exec(u"delete from sp_sp_dwb"_s);
    conn().exec(u"delete from sp_dwb"_s);
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('02', ?), ('03', ?)"_s, {kMainStore, kMainStoreEast});
    exec("insert into sp_jzfsb (jzfs) values ('月结三十天'), ('现结')");
    conn().exec(u"insert into sp_dwb (dwmc) values ('个'), (?)"_s, {kCarton});
    for (int n = 1; n <= 11; ++n) conn().exec(u"insert into sp_dwb (dwmc) values (?)"_s, {u"包%1"_s.arg(n)});
    conn().exec(u"insert into sp_sp_dwb (spbh, snone, dwmc, sntwo) values ('G1', 1, ?, 24)"_s, {kCarton});
  }

  sd::test::ScriptedMessagesScope messages;
};

enum class Box { Header, Filter, Settings, UnitCell };

// Whether the focus widget `w` is in `box` (or is its edit part).
bool isIn(const QWidget* w, const QWidget* box) {
  return w && box && (w == box || box->isAncestorOf(w) || w->isAncestorOf(box));
}

// The drop-down the operator types into now: the focus widget or the box
// whose edit part it is.
QComboBox* focusedList() {
  QWidget* focus = QApplication::focusWidget();
  if (auto* box = qobject_cast<QComboBox*>(focus)) return box;
  return focus ? qobject_cast<QComboBox*>(focus->parentWidget()) : nullptr;
}

// The box of the place in its window; the unit cell has none until a key
// opens its editor.
QComboBox* boxIn(Box place, QDialog& window) {
  switch (place) {
    case Box::Header:
      return static_cast<DocumentEntryForm&>(window).header()->comboBox(u"ckmc"_s);
    case Box::Filter:
      return static_cast<dictionary::FilterDialog&>(window).comboBox(u"jzfs"_s);
    case Box::Settings:
      return static_cast<EntrySettingsDialog&>(window).listBox(SettingKind::Warehouse);
    case Box::UnitCell:
      return nullptr;
  }
  return nullptr;
}

// What the place holds: the box's text, the unit of the line.
QString valueOf(Box place, QDialog& window) {
  if (place != Box::UnitCell) return boxIn(place, window)->currentText();
  return static_cast<DocumentEntryForm&>(window).lineEditor()->lines().value(0, u"spdwmc"_s).toString();
}

// Gives `w` the focus as a click would, its window the keys (a window
// manager may take a moment to give them back).
[[nodiscard]] bool focusOn(QWidget* w, Qt::FocusReason reason = Qt::OtherFocusReason) {
  w->window()->activateWindow();
  w->setFocus(reason);
  return QTest::qWaitFor([w] { return isIn(QApplication::focusWidget(), w); }, 3000);
}

// Readies the place for the operator's first key: the box with the focus
// and its text selected, or the unit cell of the line current, not in edit.
void reach(Box place, QDialog& window) {
  if (place != Box::UnitCell) {
    QComboBox* box = boxIn(place, window);
    EXPECT_TRUE(focusOn(box, Qt::TabFocusReason));
    box->lineEdit()->selectAll();
    QApplication::processEvents();
    return;
  }
  grid::DataGrid& grid = static_cast<DocumentEntryForm&>(window).lineEditor()->grid();
  EXPECT_TRUE(focusOn(&grid));
  grid.setCurrentIndex(grid.model()->index(0, grid.modelColumn(u"spdwmc"_s)));
  QApplication::processEvents();
}

enum class Typing { Keys, InputMethod };

void type(Typing typing, const QString& text) {
  if (typing == Typing::Keys) {
    sd::test::typeText(text);
  } else {
    sd::test::commitText(text);
  }
}

TEST_F(TypedListsTest, EnterAndTabTakeTheFirstOfferedNameInEveryKindOfBox) {
  const struct {
    Box place;
    const char* list;       // the list window's menu action
    ui::ListCommand opens;  // from the list
    const char* typed;      // what names begin with
    QString first;          // the name offered first
    const char* none;       // no name begins so (none: not tried)
  } places[] = {
      {Box::Header, "cggl_cgjhgl", ui::ListCommand::Add, "主", kMainStore, "副"},
      {Box::Filter, "xsgl_xschgl", ui::ListCommand::Find, "月", u"月结"_s, "季"},
      {Box::Settings, "cggl_cgjhgl", ui::ListCommand::Settings, "主", kMainStore, "副"},
      // The line's unit 个 is replaced, not added to.
      {Box::UnitCell, "cggl_cgjhgl", ui::ListCommand::Add, "箱", kCarton, nullptr},
  };
  const struct {
    Typing typing;
    Qt::Key leave;
  } gestures[] = {{Typing::Keys, Qt::Key_Return},
                  {Typing::InputMethod, Qt::Key_Tab},
                  {Typing::InputMethod, Qt::Key_Return},
                  {Typing::Keys, Qt::Key_Tab}};
  for (const auto& p : places) {
    SCOPED_TRACE(int(p.place));
    const QString typed = QString::fromUtf8(p.typed);
    sd::test::OperatorScreen screen;
    auto* list = screen.openAs<DocumentListWindow>(QString::fromLatin1(p.list));
    ASSERT_TRUE(list);
    sd::test::ModalDriver modals;
    modals.whenShown<QDialog>([&](QDialog& window) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      if (p.place == Box::UnitCell) {
        LineEditor& editor = *static_cast<DocumentEntryForm&>(window).lineEditor();
        QTest::keyClicks(editor.codeBox(), u"G1"_s);
        QTest::keyClick(editor.codeBox(), Qt::Key_Return);
        ASSERT_EQ(editor.lines().rowCount(), 1);
        ASSERT_EQ(valueOf(p.place, window), u"个"_s);
      }
      for (const auto& g : gestures) {
        SCOPED_TRACE(std::string(g.typing == Typing::Keys ? "keys, " : "input method, ") +
                     (g.leave == Qt::Key_Tab ? "Tab" : "Enter"));
        if (p.place == Box::UnitCell && valueOf(p.place, window) == p.first) {
          // Back to the goods' own unit, for the name to be taken again.
          reach(p.place, window);
          sd::test::typeText(u"个"_s);
          sd::test::pressKey(Qt::Key_Tab);
          ASSERT_EQ(valueOf(p.place, window), u"个"_s);
        }
        reach(p.place, window);
        type(g.typing, typed);
        const QPointer<QComboBox> box = focusedList();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->lineEdit()->text(), typed);
        // The list goes with the cell's editor when that closes.
        const QPointer<QAbstractItemView> offered = box->completer()->popup();
        ASSERT_TRUE(offered->isVisible());
        const QModelIndex current = offered->currentIndex();
        EXPECT_EQ(current.row(), 0);
        EXPECT_EQ(current.data().toString(), p.first);
        EXPECT_TRUE(offered->selectionModel()->isSelected(current));
        // Every name offered shows whole, however narrow the box.
        const int margins = 2 * (offered->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, offered) + 1);
        for (int row = 0; row < offered->model()->rowCount(); ++row) {
          const QString name = offered->model()->index(row, 0).data().toString();
          EXPECT_LE(offered->fontMetrics().horizontalAdvance(name) + margins, offered->viewport()->width())
              << name.toStdString();
        }

        sd::test::pressKey(g.leave);
        EXPECT_FALSE(offered && offered->isVisible());
        if (g.leave == Qt::Key_Return) {
          // The name is taken; the box keeps the focus.
          ASSERT_TRUE(box);
          EXPECT_EQ(box->currentText(), p.first);
          EXPECT_TRUE(isIn(QApplication::focusWidget(), box));
          if (p.place == Box::UnitCell) sd::test::pressKey(Qt::Key_Return);  // and stored in the line
        } else {
          EXPECT_FALSE(box && isIn(QApplication::focusWidget(), box)) << "the focus stayed in the box";
        }
        EXPECT_EQ(valueOf(p.place, window), p.first);
      }
      if (p.none) {
        const QString none = QString::fromUtf8(p.none);
        reach(p.place, window);
        sd::test::typeText(none);
        QComboBox* box = boxIn(p.place, window);
        EXPECT_FALSE(box->completer()->popup()->isVisible());
        sd::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(box->currentText(), none);
        EXPECT_FALSE(isIn(QApplication::focusWidget(), box));
      }
      // A form with lines entered asks before it closes unsaved.
      auto* form = qobject_cast<DocumentEntryForm*>(&window);
      if (form && form->saveButton()->isEnabled()) {
        messages->expectQuestion(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes);
      }
      window.reject();
    });
    list->run(p.opens);
    EXPECT_TRUE(QTest::qWaitFor([&modals] { return modals.pending() == 0 && !QApplication::activeModalWidget(); },
                                10000));
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The operator enters a receipt from the list, typing the beginning of its
// warehouse's name and Enter in 入库仓库, and saves: the receipt is stored
// with the warehouse offered. A name no warehouse begins with stays as
// typed and the save refuses it.
TEST_F(TypedListsTest, AReceiptTakesTheWarehouseItsListOffered) {
  const struct {
    const char* typed;
    const char* refusal;  // none: saved
    QString stored;
  } cases[] = {{"主", nullptr, kMainStore}, {"副", "入库仓库不存在!", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    conn().exec(u"delete from sp_cgjhjlb"_s);
    conn().exec(u"delete from sp_cgjhb"_s);
    sd::test::OperatorScreen screen;
    auto* list = screen.openAs<DocumentListWindow>(u"cggl_cgjhgl"_s);
    ASSERT_TRUE(list);
    sd::test::ModalDriver modals;
    bool saved = false;
    modals.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      form.header()->lineBox(u"jbrbh"_s)->setText(u"R1"_s);
      form.header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
      form.header()->partnerConfirmed();
      form.header()->comboBox(u"lxr_xm"_s)->setEditText(contactItem(u"李四"_s));
      LineEditor& editor = *form.lineEditor();
      QTest::keyClicks(editor.codeBox(), u"G1"_s);
      QTest::keyClick(editor.codeBox(), Qt::Key_Return);
      ASSERT_EQ(editor.lines().rowCount(), 1);

      QComboBox* warehouse = form.header()->comboBox(u"ckmc"_s);
      ASSERT_TRUE(focusOn(warehouse, Qt::TabFocusReason));
      warehouse->lineEdit()->selectAll();
      sd::test::typeText(QString::fromUtf8(c.typed));
      sd::test::pressKey(Qt::Key_Return);
      EXPECT_EQ(warehouse->currentText(), c.refusal ? QString::fromUtf8(c.typed) : c.stored);
      if (c.refusal) {
        messages->expectInformation(QString::fromUtf8(c.refusal));
      } else {
        messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, ui::Answer::Yes);
      }
      sd::test::click(form.saveButton(), form.saveButton()->rect().center());
      QApplication::processEvents();
      EXPECT_EQ(messages->pending(), 0);
      saved = conn().scalar(u"select count(*) from sp_cgjhb"_s).toInt() == 1;
      if (!saved) messages->expectQuestion(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes);
      form.reject();
    });
    list->run(ui::ListCommand::Add);
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_EQ(saved, c.refusal == nullptr);
    EXPECT_EQ(conn().scalar(u"select coalesce(string_agg(ckmc || '/' || ckbh, ','), '') from sp_cgjhb"_s).toString(),
              c.refusal ? QString() : c.stored + u"/02"_s);
  }
}

}  // namespace
}  // namespace sd::document::typed_lists_test
