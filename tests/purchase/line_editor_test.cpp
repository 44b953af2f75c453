#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/GoodsServices.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/platform/DataFolder.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/Goods.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPicker.h"
#include "goods/LinePicker.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/PurchasePicks.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document {
namespace {

using namespace Qt::StringLiterals;
using sd::test::pressKey;

// The receipt's line editor in a window of its own, over the receipt's
// lines, with the goods area's panel and pickers.
class TradeLineEditorTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    for (const char* sql :
         {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_spkcb", "delete from sp_dwb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    conn().exec(
        u"insert into sp_spb (spbh, spmc, spdwmc, sptxm, spjj, spzk, spbdz, spty, spkcxx) values "
        "('G1', '苹果', '个', '690', 10.456, null, 'N', 'N', 0), ('G2', '旧梨', '个', '691', 2, null, 'N', 'Y', 0), "
        "('G3', '白菜', '棵', '692', 4, null, 'N', 'N', 5), ('G4', '盐', '袋', 'SHARED', 3, null, 'N', 'N', 0), "
        "('H1', '葱', '把', '694', 1, null, 'N', 'N', 0)"_s);
    conn().exec(u"insert into sp_sp_txmb (spbh, sptxm) values ('G1', 'EXTRA1'), ('G1', 'SHARED')"_s);
    conn().exec(u"insert into sp_dwb (dwmc) values ('个'), ('箱')"_s);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    goods::forgetCustomColumns();
    QFile::remove(platform::dataFolder() + u"/ZuzAD.ini"_s);
    goods::registerDocumentGoodsServices();
    editor = new LineEditor(purchase::purchaseReceipts(), &window);
    ASSERT_TRUE(editor->setUp());
    EntrySettings settings;
    settings.defaultQuantity = u"1"_s;
    editor->setSettings(settings);
    editor->setDocumentNumber([] { return u"CJ2501010001"_s; });
    editor->setWarehouseName([] { return u"A仓"_s; });
    editor->lines().setQuery(conn(), purchase::purchaseReceipts().linesSql(true));
    editor->lines().open();
    QObject::connect(editor, &LineEditor::linesChanged, [this] { ++changes; });
    window.resize(900, 500);
    window.show();
  }
  void TearDown() override { dictionary::goodsServices().releasePickers(); }

  data::LineSet& lines() { return editor->lines(); }
  QModelIndex at(int row, const QString& field) { return lines().index(row, lines().fieldIndex(field)); }
  QString value(int row, const QString& field) { return lines().value(row, field).toString(); }
  QToolButton* button(const QString& name) { return editor->findChild<QToolButton*>(name); }

  void addByCode(const QString& code, const QString& barcode = {}) {
    editor->codeBox()->setText(code);
    editor->barcodeBox()->setText(barcode);
    editor->addLine();
  }
  // The rows the goods picker lists, by code.
  static QStringList listed(goods::GoodsPicker& picker) {
    QStringList codes;
    data::RecordSet& rows = picker.browser().rows();
    for (int r = 0; r < rows.rowCount(); ++r) codes << rows.value(r, u"spbh"_s).toString();
    return codes;
  }
  static void choose(goods::GoodsPicker& picker, const QString& code) {
    data::RecordSet& rows = picker.browser().rows();
    rows.setCurrentRow(rows.findRow(u"spbh"_s, code));
  }

  QWidget window;
  LineEditor* editor = nullptr;
  int changes = 0;
  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

// "增行&Y" looks up the code box, or the barcode box when the code box is
// empty; Enter in a box looks up that box alone, so that a barcode scanned
// while the code box still holds the last code adds the scanned goods.
TEST_F(TradeLineEditorTest, AddingByCodeOrBarcodeAppendsOneGoodsOrSaysWhy) {
  enum class By { Button, EnterInCode, EnterInBarcode };
  struct Case {
    QString code;
    QString barcode;
    QString message;  // empty: a line of `goods` with `lineBarcode`
    QString goods = {};
    QString lineBarcode = {};
    By by = By::Button;
  };
  const QList<Case> cases{
      {u"3"_s, {}, {}, u"G3"_s, u"692"_s},           // part of a code, the goods' barcode
      {{}, u"EXTRA1"_s, {}, u"G1"_s, u"EXTRA1"_s},   // an extra barcode, kept on the line
      {{}, u"692"_s, {}, u"G3"_s, u"692"_s},         // the main barcode
      {u"3"_s, u"EXTRA1"_s, {}, u"G3"_s, u"692"_s},  // the code wins
      {u"2"_s, {}, u"此商品信息已停用!"_s},
      {{}, u"691"_s, u"此条码的商品信息已停用!"_s},
      {u"ZZ"_s, {}, u"没有这个商品编号!"_s},
      {{}, u"69"_s, u"没有这个条码的商品信息!"_s},  // a barcode is matched whole
      {{}, {}, u"请输入商品编号或条码!"_s},
      {u"G1"_s, u"692"_s, {}, u"G3"_s, u"692"_s, By::EnterInBarcode},
      {u"G1"_s, u"EXTRA1"_s, {}, u"G1"_s, u"EXTRA1"_s, By::EnterInBarcode},
      {u"H1"_s, u"692"_s, {}, u"H1"_s, u"694"_s, By::EnterInCode},
      {u"G1"_s, u"691"_s, u"此条码的商品信息已停用!"_s, {}, {}, By::EnterInBarcode},
      {u"G1"_s, u"NOSUCH"_s, u"没有这个条码的商品信息!"_s, {}, {}, By::EnterInBarcode},
      {u"G1"_s, {}, u"请输入商品编号或条码!"_s, {}, {}, By::EnterInBarcode},
      {{}, u"692"_s, u"请输入商品编号或条码!"_s, {}, {}, By::EnterInCode},
  };
  EXPECT_FALSE(button(u"SpeedButton10"_s)->isEnabled());
  for (const Case& c : cases) {
    SCOPED_TRACE((c.code + u"|"_s + c.barcode).toStdString());
    const int before = lines().rowCount();
    if (!c.message.isEmpty()) messages->expectInformation(c.message);
    QLineEdit* box = c.by == By::EnterInBarcode || (c.by == By::Button && c.code.isEmpty()) ? editor->barcodeBox()
                                                                                            : editor->codeBox();
    if (c.by == By::Button) {
      addByCode(c.code, c.barcode);
    } else {
      editor->codeBox()->setText(c.code);
      editor->barcodeBox()->setText(c.barcode);
      pressKey(box, Qt::Key_Return);
    }
    if (!c.message.isEmpty()) {
      EXPECT_EQ(lines().rowCount(), before);
      continue;
    }
    ASSERT_EQ(lines().rowCount(), before + 1);
    EXPECT_EQ(value(before, u"spbh"_s), c.goods);
    EXPECT_EQ(value(before, u"sptxm"_s), c.lineBarcode);
    EXPECT_EQ(value(before, u"djbh"_s), u"CJ2501010001"_s);  // posted
    // The box looked up keeps its text, selected for the next code or scan.
    EXPECT_EQ(box->selectedText(), box->text());
  }
  EXPECT_DOUBLE_EQ(lines().value(1, u"dj"_s).toDouble(), 10.46);  // G1's price, rounded by the post
  EXPECT_EQ(changes, 7);
  EXPECT_TRUE(button(u"SpeedButton10"_s)->isEnabled());
  EXPECT_TRUE(button(u"SpeedButton_delall"_s)->isEnabled());
}

TEST_F(TradeLineEditorTest, SeveralMatchesOpenTheGoodsPickerOnThemOnly) {
  modals.whenShown<goods::GoodsPicker>([](goods::GoodsPicker& picker) {
    EXPECT_EQ(listed(picker), (QStringList{"G1", "G2", "G3", "G4"}));
    EXPECT_FALSE(picker.continuousBox()->isVisible());  // one pick
    choose(picker, u"G3"_s);
    picker.pickGoods();
  });
  addByCode(u"g"_s);
  ASSERT_EQ(lines().rowCount(), 1);
  EXPECT_EQ(value(0, u"spbh"_s), u"G3"_s);
  EXPECT_EQ(value(0, u"sptxm"_s), u"692"_s);
  // The restricted picker is not kept for the next caller.
  EXPECT_EQ(dictionary::globalForm(goods::goodsDescriptor().pickerClass()), nullptr);

  modals.whenShown<goods::GoodsPicker>([](goods::GoodsPicker& picker) {
    EXPECT_EQ(listed(picker), (QStringList{"G1", "G4"}));  // an extra and a main barcode
    choose(picker, u"G1"_s);
    picker.pickGoods();
  });
  addByCode({}, u"SHARED"_s);
  ASSERT_EQ(lines().rowCount(), 2);
  EXPECT_EQ(value(1, u"spbh"_s), u"G1"_s);
  EXPECT_EQ(value(1, u"sptxm"_s), u"SHARED"_s);
  EXPECT_DOUBLE_EQ(lines().value(1, u"je"_s).toDouble(), 10.46);
}

TEST_F(TradeLineEditorTest, TypedLinesArePostedWhenTheCursorLeavesTheColumn) {
  grid::DataGrid& grid = editor->grid();
  pressKey(&grid, Qt::Key_Down);  // an empty grid: a new line
  ASSERT_EQ(lines().rowCount(), 1);
  ASSERT_TRUE(lines().setData(at(0, u"spbh"_s), u"G3"_s));
  grid.setCurrentIndex(at(0, u"sl"_s));
  EXPECT_EQ(value(0, u"spmc"_s), u"白菜"_s);
  EXPECT_DOUBLE_EQ(lines().value(0, u"je"_s).toDouble(), 4.0);

  // A changed quantity of a posted line: rounded, the amount again.
  lines().setData(at(0, u"sl"_s), u"2.345"_s);
  grid.setCurrentIndex(at(0, u"zk"_s));
  EXPECT_DOUBLE_EQ(lines().value(0, u"sl"_s).toDouble(), 2.35);
  EXPECT_DOUBLE_EQ(lines().value(0, u"je"_s).toDouble(), 9.4);

  // A refused discount keeps the cursor on the line until it is corrected.
  lines().setData(at(0, u"zk"_s), u"1.2"_s);
  messages->expectInformation(u"必须为不能大于1的小数类型的折扣!"_s);
  pressKey(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.currentIndex(), at(0, u"zk"_s));
  EXPECT_EQ(lines().rowCount(), 1);
  lines().setData(at(0, u"zk"_s), QString());
  EXPECT_TRUE(editor->postLine());
  EXPECT_DOUBLE_EQ(lines().value(0, u"zk"_s).toDouble(), 1.0);

  // Leaving the grid posts too.
  window.activateWindow();
  grid.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(grid.hasFocus());
  lines().setData(at(0, u"sl"_s), u"3"_s);
  editor->codeBox()->setFocus();
  EXPECT_DOUBLE_EQ(lines().value(0, u"je"_s).toDouble(), 12.0);

  // A new line left untouched goes again; Escape is the form's.
  pressKey(&grid, Qt::Key_Down);
  ASSERT_EQ(lines().rowCount(), 2);
  grid.setCurrentIndex(at(0, u"spbh"_s));
  EXPECT_EQ(lines().rowCount(), 1);
  int escapes = 0;
  QObject::connect(editor, &LineEditor::escapePressed, [&] { ++escapes; });
  pressKey(&grid, Qt::Key_Escape);
  pressKey(editor->codeBox(), Qt::Key_Escape);
  EXPECT_EQ(escapes, 2);
}

TEST_F(TradeLineEditorTest, DeletingAsksFirst) {
  messages->expectInformation(u"没有要删除的数据!"_s);
  editor->deleteLine();
  messages->expectInformation(u"没有要删除的数据!"_s);
  editor->deleteAllLines();
  addByCode(u"G1"_s);
  addByCode(u"G3"_s);
  addByCode(u"H1"_s);
  lines().setCurrentRow(1);
  messages->expectQuestion(u"真的要删除这条数据吗?"_s, ui::Answer::No);
  editor->deleteLine();
  messages->expectQuestion(u"真的要删除这条数据吗?"_s, ui::Answer::Yes);
  editor->deleteLine();
  ASSERT_EQ(lines().rowCount(), 2);
  EXPECT_EQ(value(1, u"spbh"_s), u"H1"_s);

  // A line that cannot be posted may still go.
  lines().setCurrentRow(1);
  lines().setData(at(1, u"spbh"_s), u"NONE"_s);
  messages->expectQuestion(u"真的要删除这条数据吗?"_s, ui::Answer::Yes);
  editor->deleteLine();
  EXPECT_EQ(lines().rowCount(), 1);

  messages->expectQuestion(u"真的要删除全部数据吗?"_s, ui::Answer::No);
  editor->deleteAllLines();
  messages->expectQuestion(u"真的要删除全部数据吗?"_s, ui::Answer::Yes);
  editor->deleteAllLines();
  EXPECT_EQ(lines().rowCount(), 0);
  EXPECT_FALSE(button(u"SpeedButton10"_s)->isEnabled());
  EXPECT_FALSE(button(u"SpeedButton_delall"_s)->isEnabled());
  // Messages and questions alike come in boxes titled "信息框".
  EXPECT_EQ(messages->titles(), QStringList(7, u"信息框"_s));
}

TEST_F(TradeLineEditorTest, TheEllipsisRewritesTheCurrentLineAndThePanelFollowsTheKeys) {
  addByCode(u"G1"_s);
  addByCode(u"H1"_s);
  grid::DataGrid& grid = editor->grid();
  grid.setCurrentIndex(at(0, u"spbh"_s));
  grid.edit(at(0, u"spbh"_s));
  QAction* ellipsis = nullptr;
  for (QLineEdit* box : grid.findChildren<QLineEdit*>()) {
    if (auto* a = box->findChild<QAction*>(u"ellipsis"_s)) ellipsis = a;
  }
  ASSERT_NE(ellipsis, nullptr);
  modals.whenShown<goods::GoodsPicker>([](goods::GoodsPicker& picker) {
    EXPECT_FALSE(picker.continuousBox()->isVisible());
    picker.browser().showAll();
    choose(picker, u"G3"_s);
    picker.pickGoods();
  });
  ellipsis->trigger();
  for (int i = 0; i < 20 && modals.pending() > 0; ++i) QApplication::processEvents();
  ASSERT_EQ(lines().rowCount(), 2);
  EXPECT_EQ(value(0, u"spbh"_s), u"G3"_s);
  EXPECT_EQ(value(0, u"spmc"_s), u"白菜"_s);

  auto* panel = qobject_cast<goods::GoodsPanel*>(editor->panel());
  ASSERT_NE(panel, nullptr);
  grid.setCurrentIndex(at(1, u"sl"_s));
  EXPECT_EQ(panel->code(), QString());  // a move of the program's own
  pressKey(&grid, Qt::Key_Up);
  EXPECT_EQ(panel->code(), u"G3"_s);
}

// The titles of the goods code and the unit, which every line must have,
// are red; the other titles keep the grid's colour.
TEST_F(TradeLineEditorTest, TheCodeAndUnitTitlesAreRed) {
  const struct {
    const char* field;
    bool red;
  } titles[] = {{"spbh", true}, {"spdwmc", true}, {"spmc", false}, {"sl", false}, {"sptxm", false}, {"bz", false}};
  for (const auto& t : titles) {
    SCOPED_TRACE(t.field);
    EXPECT_EQ(editor->grid().titleTextColor(QString::fromLatin1(t.field)) == QColor(Qt::red), t.red);
  }
}

// The panel shows the goods of the line the operator stands on: after a
// move by any cursor key, after the line it showed went, and with no lines
// of a former document left.
TEST_F(TradeLineEditorTest, ThePanelShowsTheCurrentLinesGoodsAfterMovesDeletionsAndNewLines) {
  const struct {
    const char* name;
    std::function<void(LineEditor&)> act;
    QString shown;
  } cases[] = {
      {"page down", [](LineEditor& e) { pressKey(&e.grid(), Qt::Key_PageDown); }, u"H1"_s},
      {"line deleted",
       [this](LineEditor& e) {
         messages->expectQuestion(u"真的要删除这条数据吗?"_s, ui::Answer::Yes);
         e.deleteLine();
       },
       u"G3"_s},
      {"all lines deleted",
       [this](LineEditor& e) {
         messages->expectQuestion(u"真的要删除全部数据吗?"_s, ui::Answer::Yes);
         e.deleteAllLines();
       },
       QString()},
      {"new document",
       [](LineEditor& e) {
         e.lines().setQuery(conn(), purchase::purchaseReceipts().linesSql(true));
         e.lines().open();
       },
       QString()},
  };
  auto* panel = qobject_cast<goods::GoodsPanel*>(editor->panel());
  ASSERT_NE(panel, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().setQuery(conn(), purchase::purchaseReceipts().linesSql(true));
    lines().open();
    for (const char* code : {"G1", "G3", "H1"}) addByCode(QString::fromLatin1(code));
    editor->grid().setCurrentIndex(at(0, u"sl"_s));
    Q_EMIT editor->grid().clicked(at(0, u"sl"_s));
    ASSERT_EQ(panel->code(), u"G1"_s);
    c.act(*editor);
    EXPECT_EQ(panel->code(), c.shown);
  }
}

TEST_F(TradeLineEditorTest, TheReceiptsOtherPicksAppendPostedLines) {
  // The form the menu's pickers write into: the editor and an empty supplier.
  struct Form : DocumentTarget {
    LineEditor* lines = nullptr;
    QString partnerCode() const override { return {}; }
    void takePartner(const QString&) override {}
    void setHeaderText(const QString&, const QString&) override {}
    QString warehouseName() const override { return {}; }
    LineTarget& lineTarget() override { return *lines; }
  } form;
  form.lines = editor;
  purchase::receiptOtherPicks(form);
  const QList<QAction*> entries = editor->otherMenu()->actions();
  ASSERT_EQ(entries.size(), 7);
  EXPECT_EQ(entries[0]->text(), u"采购订单"_s);
  EXPECT_EQ(entries[1]->text(), u"采购进货"_s);
  EXPECT_EQ(entries[2]->text(), u"供应商--商品关联"_s);
  EXPECT_EQ(entries[3]->text(), u"供应商--商品最近进货记录"_s);
  EXPECT_EQ(entries[4]->text(), u"库存报警信息"_s);
  EXPECT_EQ(entries[5]->text(), u"采购计划分析表"_s);
  EXPECT_EQ(entries[6]->text(), u"商品库存信息"_s);

  messages->expectInformation(u"供应商编号不能为空!"_s);
  entries[2]->trigger();

  modals.whenShown<goods::LinePicker>([](goods::LinePicker& picker) {
    ASSERT_EQ(picker.rows().rowCount(), 1);  // G3 is below its lower limit
    picker.pickRow();
    picker.reject();
  });
  entries[4]->trigger();
  ASSERT_EQ(lines().rowCount(), 1);
  EXPECT_EQ(value(0, u"spbh"_s), u"G3"_s);
  EXPECT_EQ(value(0, u"djbh"_s), u"CJ2501010001"_s);
  EXPECT_EQ(changes, 1);

  // The purchase plan without a supplier: every short goods item, its
  // shortage as the quantity; the form frees the picker when it closes.
  conn().exec(u"update sp_spb set sphlkcl = 7.5 where spbh = 'G1'"_s);
  modals.whenShown<goods::LinePicker>([](goods::LinePicker& picker) {
    EXPECT_EQ(picker.objectName(), u"sp_cgjhfxbselect_frm"_s);
    ASSERT_EQ(picker.rows().rowCount(), 1);
    picker.pickRow();
    picker.reject();
  });
  entries[5]->trigger();
  conn().exec(u"update sp_spb set sphlkcl = null"_s);
  ASSERT_EQ(lines().rowCount(), 2);
  EXPECT_EQ(value(1, u"spbh"_s), u"G1"_s);
  EXPECT_EQ(value(1, u"sl"_s), u"7.5"_s);
  EXPECT_EQ(value(1, u"djbh"_s), u"CJ2501010001"_s);
  EXPECT_NE(dictionary::globalForm(u"Tsp_cgjhfxbselect_frm"_s), nullptr);
  editor->releasePickers();
  EXPECT_EQ(dictionary::globalForm(u"Tsp_cgjhfxbselect_frm"_s), nullptr);
}

}  // namespace
}  // namespace sd::document
