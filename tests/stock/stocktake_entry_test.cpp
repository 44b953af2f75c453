// The stocktake entry form: a new stocktake takes no input until a scope is
// chosen, then holds the warehouse's stock rows as lines; goods added by
// hand read their book values in the counted warehouse; the save refuses a
// goods code met twice and asks about counts below 0.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "stock/StocktakeDocument.h"
#include "stock/StocktakeEntryForm.h"
#include "stock/StocktakeOpeningWindow.h"
#include "stock/StocktakeScopeDialog.h"
#include "tests/support/ModalDriver.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ui::Answer;

class StocktakeEntryTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    stocktakeWarehouses();
    for (const char* code : {"G1", "G2", "G3"}) {
      goodsItem({.code = QString::fromLatin1(code), .name = QString::fromLatin1(code), .purchase = 2.0});
    }
    stock(u"01"_s, u"G1"_s, 10);
    stock(u"01"_s, u"G2"_s, 4);
    stock(u"02"_s, u"G3"_s, 9);
    host.rows.setQuery(conn(), stocktakes().headerSql());
    host.rows.open();
    form = std::make_unique<StocktakeEntryForm>(stocktakes(), host, dictionary::kAddMode);
    form->show();
  }
  void TearDown() override { form.reset(); }

  int row(const QString& spbh) const { return form->lines().findRow(u"spbh"_s, spbh); }
  double value(const QString& spbh, const QString& field) const {
    return form->lines().value(row(spbh), field).toDouble();
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::RowsHost host;
  std::unique_ptr<StocktakeEntryForm> form;
};

TEST_F(StocktakeEntryTest, ANewStocktakeCountsItsScopeAndSavesItsCounts) {
  EXPECT_TRUE(form->newButton()->isEnabled());
  EXPECT_FALSE(form->saveButton()->isEnabled());
  EXPECT_FALSE(form->lineEditor()->codeBox()->isEnabled());
  ASSERT_EQ(form->lineEditor()->otherMenu()->actions().size(), 1);
  EXPECT_EQ(form->lineEditor()->otherMenu()->actions().first()->text(), u"商品库存信息"_s);

  form->startStocktake({u"01"_s, u"总仓"_s, {}, {}});
  EXPECT_TRUE(form->saveButton()->isEnabled());
  EXPECT_EQ(form->header()->lineBox(u"ckmc"_s)->text(), u"总仓"_s);
  ASSERT_EQ(form->lines().rowCount(), 2);
  EXPECT_DOUBLE_EQ(value(u"G1"_s, u"pdsl"_s), 10);

  // G3 is stocked in the other warehouse only: counted from 0 here.
  form->lineEditor()->codeBox()->setText(u"G3"_s);
  form->lineEditor()->addLine();
  ASSERT_GE(row(u"G3"_s), 0);
  EXPECT_DOUBLE_EQ(value(u"G3"_s, u"kcsl"_s), 0);
  EXPECT_DOUBLE_EQ(value(u"G3"_s, u"dj"_s), 2);

  // The same goods twice, whatever the case of the code.
  form->lines().appendRow({{"spbh", "g1"}, {"spmc", "G1"}, {"pdsl", 1.0}});
  messages->expectInformation(u"网格中存在商品编号g1重复,请删除后再保存!"_s);
  EXPECT_FALSE(form->saveDocument());
  form->lines().removeRows(row(u"g1"_s), 1);

  form->lines().setValue(row(u"G1"_s), u"pdsl"_s, 12.0);
  form->lines().setValue(row(u"G1"_s), u"pdje"_s, 24.0);
  form->lines().setValue(row(u"G2"_s), u"pdsl"_s, -1.0);
  form->lines().setValue(row(u"G2"_s), u"pdje"_s, -2.0);
  messages->expectQuestion(u"存在着一些商品的盘点数量小于零,是否真的要保存?"_s, Answer::No);
  EXPECT_FALSE(form->saveDocument());
  messages->expectQuestion(u"存在着一些商品的盘点数量小于零,是否真的要保存?"_s, Answer::Yes);
  ASSERT_TRUE(form->saveDocument());
  EXPECT_EQ(messages->pending(), 0);
  const auto stored =
      conn().queryOne(u"select ckbh, ckmc, coalesce(spflbh, ''), ze from sp_sppdb where djbh like 'KF%'"_s);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->value(0).toString() + stored->value(1).toString() + stored->value(2).toString(), u"01总仓"_s);
  EXPECT_DOUBLE_EQ(stored->value(3).toDouble(), 22);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_sppdjlb"_s).toInt(), 3);
  EXPECT_TRUE(form->newButton()->isEnabled());
}

// A line added in the grid under the last counted one, with that line's
// code typed into it, is completed like any other: the goods' name and the
// book values of the counted warehouse.
TEST_F(StocktakeEntryTest, ALineAddedInTheGridWithTheCodeAboveIsCompleted) {
  form->startStocktake({u"01"_s, u"总仓"_s, {}, {}});
  document::LineEditor& editor = *form->lineEditor();
  data::RecordSet& lines = editor.lines();
  grid::DataGrid& grid = editor.grid();
  const int spbh = lines.fieldIndex(u"spbh"_s);
  const int last = lines.rowCount() - 1;
  ASSERT_GE(last, 0);
  const QString above = lines.value(last, spbh).toString();
  const double book = above == u"G1"_s ? 10 : 4;  // the stock of G1 and G2 in 总仓
  grid.setFocus();
  grid.setCurrentIndex(lines.index(last, spbh));
  sd::test::pressKey(&grid, Qt::Key_Down);
  ASSERT_EQ(lines.rowCount(), last + 2);
  ASSERT_TRUE(lines.setData(lines.index(last + 1, spbh), above));
  grid.setCurrentIndex(lines.index(last + 1, lines.fieldIndex(u"pdsl"_s)));
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(lines.value(last + 1, u"spmc"_s).toString(), above);  // named as coded here
  EXPECT_DOUBLE_EQ(lines.value(last + 1, u"kcsl"_s).toDouble(), book);
}

// The completion list of the warehouse box is a window of its own: it goes
// when the picker closes, however the picker closes.
TEST_F(StocktakeEntryTest, TheScopePickerLeavesNoCompletionListOnScreen) {
  const auto visibleWindows = [this] {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w != form.get()) shown << QString::fromLatin1(w->metaObject()->className());
    }
    return shown;
  };
  conn().exec(u"update sp_ckb set sfpd = 'Y' where ckbh = '01'"_s);
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    sd::test::ModalDriver modals;
    modals.whenShown<StocktakeScopeDialog>([&](StocktakeScopeDialog& d) {
      d.warehouseBox()->setEditText({});
      d.warehouseBox()->setFocus();
      QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"总"_s);
      QApplication::sendEvent(d.warehouseBox()->lineEdit(), &typed);
      QApplication::processEvents();
      EXPECT_TRUE(d.warehouseBox()->completer()->popup()->isVisible());
      if (!confirmed) {
        d.reject();
        return;
      }
      d.warehouseBox()->setEditText(u"总仓"_s);
      d.confirm();
    });
    form->newDocument();
    QApplication::processEvents();
    EXPECT_EQ(visibleWindows(), QStringList());
  }
}

// The opening window writes the flag of its current warehouse after its
// question, and refuses a warehouse already so.
TEST_F(StocktakeEntryTest, TheOpeningWindowOpensAndClosesTheCurrentWarehouse) {
  StocktakeOpeningWindow window;
  ASSERT_TRUE(window.setUp());
  data::RecordSet& rows = window.warehouses();
  ASSERT_EQ(rows.rowCount(), 2);
  const int branch = rows.findRow(u"ckmc"_s, u"分仓"_s);
  rows.setCurrentRow(branch);
  messages->expectQuestion(u"真的要开启盘点吗?"_s, Answer::No);
  window.setOpen(true);
  EXPECT_EQ(conn().scalar(u"select sfpd from sp_ckb where ckbh = '02'"_s).toString(), u"N"_s);
  messages->expectQuestion(u"真的要开启盘点吗?"_s, Answer::Yes);
  window.setOpen(true);
  EXPECT_EQ(conn().scalar(u"select sfpd from sp_ckb where ckbh = '02'"_s).toString(), u"Y"_s);
  EXPECT_EQ(rows.value(rows.currentRow(), u"sfpd"_s).toString(), u"Y"_s);
  messages->expectInformation(u"分仓已经开启了盘点状态!"_s);
  window.setOpen(true);
  messages->expectQuestion(u"真的要关闭盘点吗?"_s, Answer::Yes);
  window.setOpen(false);
  EXPECT_EQ(conn().scalar(u"select sfpd from sp_ckb where ckbh = '02'"_s).toString(), u"N"_s);
  EXPECT_EQ(messages->pending(), 0);
}

// "look" walks the list's rows and stops at one of another kind.
TEST_F(StocktakeEntryTest, LookingStopsAtADocumentOfAnotherKind) {
  form.reset();
  conn().exec(u"insert into sp_sppdb (djbh, ckbh, ckmc) values ('KF2603010001', '01', '总仓')"_s);
  host.rows.setQuery(conn(), u"select * from sp_sppdb union all select * from sp_sppdb"_s);
  host.rows.open();
  host.rows.setValue(1, u"djbh"_s, u"KM2603010001"_s);
  host.rows.setCurrentRow(0);
  form = std::make_unique<StocktakeEntryForm>(stocktakes(), host, u"look"_s);
  form->show();
  EXPECT_TRUE(form->nextButton()->isEnabled());
  messages->expectInformation(u"下一笔不是商品盘点!"_s);
  form->next();
  EXPECT_EQ(messages->pending(), 0);
}

// The scope dialog's warehouse and category boxes show a name of ten
// Chinese characters.
TEST_F(StocktakeEntryTest, ScopeBoxesShowANameOfTenChineseCharacters) {
  StocktakeScopeDialog dialog{dictionary::FilterPicker{}};
  dialog.show();
  QApplication::processEvents();
  const QString name = QStringLiteral("华东区第一号中心仓库");
  for (const char* objectName : {"ComboBox1", "Edit23"}) {
    const QWidget* box = dialog.findChild<QWidget*>(QString::fromLatin1(objectName));
    ASSERT_TRUE(box) << objectName;
    EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(name) + 4) << objectName;
  }
}

}  // namespace
}  // namespace sd::stock::test

