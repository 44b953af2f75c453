// The structure windows: a structure typed into the entry form and saved
// with its components, a refused save that writes nothing and puts the focus
// into the box at fault, an edit that removes a component, and the list
// window narrowed by its quick find and its category tree, opening the
// structure form from "添加&N".

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <optional>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/GoodsPanel.h"
#include "stock/StructureEntryForm.h"
#include "stock/StructureList.h"
#include "stock/StructurePicker.h"
#include "stock/StockWindows.h"
#include "tests/support/KeyGestures.h"
#include "core/ui/MainWindow.h"
#include "tests/support/OperatorScreen.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ui::Answer;

// Goods P (the parent, category 灯具), Q (its subcategory 台灯), C1 and C2
// (sold by the piece only), X stopped; the units 个 and 箱.
class StructureWindowsTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    for (const char* table : {"sp_spgzb", "sp_spgzjlb", "sp_lsh", "sp_sp_dwb", "sp_dwb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(u"delete from sp_szb where gjz = 'gzbh'"_s);
    conn().exec(u"insert into sp_dwb (dwmc) values ('个'), ('箱')"_s);
    category(u"00000001"_s, u"灯具"_s);
    category(u"000000010001"_s, u"台灯"_s);
    category(u"00000002"_s, u"配件"_s);
    goodsItem({u"P"_s, u"台灯"_s, u"00000001"_s});
    goodsItem({u"Q"_s, u"护眼台灯"_s, u"000000010001"_s});
    goodsItem({u"C1"_s, u"灯罩"_s, u"00000002"_s});
    goodsItem({u"C2"_s, u"灯泡"_s, u"00000002"_s});
    goodsItem({.code = u"X"_s, .name = u"旧灯座"_s, .stopped = true});
    caller.setQuery(conn(), structureDescriptor().recentSql());
    caller.open();
  }
  void TearDown() override { delete window.data(); }

  std::unique_ptr<StructureEntryForm> openForm(const QString& mode) {
    auto form = std::make_unique<StructureEntryForm>(mode, caller);
    EXPECT_TRUE(form->prepare());
    form->show();
    return form;
  }
  // The header as the operator types it: leaving the goods box fills the
  // goods' boxes and its unit.
  static void typeHeader(StructureEntryForm& form, const QString& goods, const QString& quantity) {
    form.goodsBox()->setText(goods);
    form.lookUpParent();
    if (!quantity.isEmpty()) form.quantityBox()->setText(quantity);
  }
  // A component added from the code box, then its quantity and unit typed
  // into the grid as the operator does.
  static bool addComponent(StructureEntryForm& form, const QString& code, const QVariant& quantity,
                           const QString& unit = {}) {
    document::LineEditor& editor = *form.lineEditor();
    editor.codeBox()->setText(code);
    editor.addLine();
    data::RecordSet& l = form.lines();
    const int row = l.rowCount() - 1;
    if (row < 0 || l.value(row, u"spbh"_s).toString() != code) return false;
    l.setData(l.index(row, l.fieldIndex(u"sl"_s)), quantity, Qt::EditRole);
    if (!unit.isEmpty()) l.setData(l.index(row, l.fieldIndex(u"spdwmc"_s)), unit, Qt::EditRole);
    return editor.postLine();
  }
  static int count(const char* sql) { return conn().scalar(QString::fromLatin1(sql)).toInt(); }
  // The stored components of a structure: "spbh unit quantity", in order.
  static QStringList storedLines(const QString& code) {
    QStringList out;
    for (const auto& r : conn().query(u"select spbh, spdwmc, sl from sp_spgzjlb where gzbh = ? order by id"_s, {code}))
      out << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + QString::number(r.value(2).toDouble());
    return out;
  }
  QStringList listed() const {
    QStringList out;
    data::RecordSet& rows = window->browser().rows();
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, u"gzbh"_s).toString();
    return out;
  }
  static void storeStructure(const QString& code, const QString& parent) {
    conn().exec(u"insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values (?, ?, '个', 1)"_s, {code, parent});
    conn().exec(u"insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values (?, 'C1', '个', 2), (?, 'C2', '箱', 1)"_s,
                {code, code});
  }

  sd::test::ScriptedMessagesScope messages;
  data::RecordSet caller;
  QPointer<dictionary::MasterListWindow> window;
};

TEST_F(StructureWindowsTest, ATypedStructureIsSavedWithItsComponentsAndListed) {
  auto form = openForm(dictionary::kAddMode);
  EXPECT_TRUE(form->codeBox()->isReadOnly());  // generated codes
  EXPECT_FALSE(form->saveButton()->isEnabled());
  typeHeader(*form, u"p"_s, {});
  EXPECT_EQ(form->goodsBox()->text(), u"P"_s);
  EXPECT_EQ(form->nameBox()->text(), u"台灯"_s);
  EXPECT_EQ(form->unitBox()->currentText(), u"个"_s);
  EXPECT_EQ(form->quantityBox()->text(), u"1"_s);
  form->quantityBox()->setText(u"2.346"_s);
  form->remarkBox()->setText(u"桌面款"_s);

  // Units are names only: a unit the goods have not is taken; a negative
  // quantity and stopped goods are refused in the grid.
  ASSERT_TRUE(addComponent(*form, u"C1"_s, 2));
  ASSERT_TRUE(addComponent(*form, u"C2"_s, 0.5, u"箱"_s));
  EXPECT_TRUE(form->saveButton()->isEnabled());
  messages->expectInformation(document::kNegativeQuantity);
  EXPECT_FALSE(addComponent(*form, u"C1"_s, -1));
  form->lineEditor()->lines().removeRows(2, 1);
  messages->expectInformation(document::kGoodsStopped);
  form->lineEditor()->codeBox()->setText(u"X"_s);
  form->lineEditor()->addLine();
  EXPECT_EQ(form->lines().rowCount(), 2);

  messages->expectQuestion(u"还要添加数据吗?"_s, Answer::No);
  ASSERT_TRUE(form->save());
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(form->codeBox()->text(), u"00001"_s);
  const auto stored = conn().queryOne(u"select spbh, spdwmc, sl, bz, cj_rbh from sp_spgzb where gzbh = '00001'"_s);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->value(0).toString() + stored->value(1).toString(), u"P个"_s);
  EXPECT_DOUBLE_EQ(stored->value(2).toDouble(), 2.35);
  EXPECT_EQ(stored->value(3).toString(), u"桌面款"_s);
  EXPECT_EQ(stored->value(4).toString(), session::kAdministratorCode);
  EXPECT_EQ(storedLines(u"00001"_s), (QStringList{u"C1 个 2"_s, u"C2 箱 0.5"_s}));
  // The opener lists it at once, standing on it.
  ASSERT_GE(caller.currentRow(), 0);
  EXPECT_EQ(caller.value(caller.currentRow(), u"gzbh"_s).toString(), u"00001"_s);
  EXPECT_EQ(caller.value(caller.currentRow(), u"spmc"_s).toString(), u"台灯"_s);
}

TEST_F(StructureWindowsTest, ARefusedSaveFocusesItsBoxAndWritesNothing) {
  session::sysSettings().structureAutoNumber = 0;
  storeStructure(u"GZ1"_s, u"Q"_s);
  const struct {
    const char* name;
    QString code;
    QString goods;
    QString quantity;
    QString unit;
    bool lines;
    QString message;
    QString box;  // object name of the widget that takes the focus
  } cases[] = {
      {"code taken", u"gz1"_s, u"P"_s, u"1"_s, u"个"_s, true, u"已经存在这个构造编号,请输入另外一个!"_s, u"codeBox"_s},
      {"stopped parent", u"GZ2"_s, u"X"_s, u"1"_s, u"个"_s, true, u"这个商品编号已经被停用,不能再用!"_s, u"goodsBox"_s},
      {"rounds to zero", u"GZ2"_s, u"P"_s, u"0.004"_s, u"个"_s, true, u"数量要大于零!"_s, u"quantityBox"_s},
      {"unknown unit", u"GZ2"_s, u"P"_s, u"1"_s, u"桶"_s, true, u"没有这个单位,请从下拉框中选择!"_s, u"unitBox"_s},
      {"no lines", u"GZ2"_s, u"P"_s, u"1"_s, u"个"_s, false, u"网格中没有商品信息!"_s, u"DBGridEh1"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = openForm(dictionary::kAddMode);
    EXPECT_FALSE(form->codeBox()->isReadOnly());  // typed codes
    form->codeBox()->setText(c.code);
    form->goodsBox()->setText(c.goods);
    form->quantityBox()->setText(c.quantity);
    form->unitBox()->setEditText(c.unit);
    if (c.lines) {
      ASSERT_TRUE(addComponent(*form, u"C1"_s, 1));
    }
    messages->expectInformation(c.message);
    EXPECT_FALSE(form->save());
    ASSERT_TRUE(form->focusWidget());
    EXPECT_EQ(form->focusWidget()->objectName(), c.box);
    EXPECT_EQ(form->lines().rowCount(), c.lines ? 1 : 0);  // the lines stay as typed
    if (c.box == u"quantityBox"_s) {
      EXPECT_EQ(form->quantityBox()->text(), u"0"_s);
    }
  }
  EXPECT_EQ(count("select count(*) from sp_spgzb"), 1);
  EXPECT_EQ(count("select count(*) from sp_spgzjlb"), 2);
}

// A structure with several faults at once: the parent's boxes are refilled
// as soon as the parent passes, whatever a later check says, and the
// question about zero quantities comes before a line naming the parent is
// refused.
TEST_F(StructureWindowsTest, SaveRefillsTheParentAtOnceAndAsksBeforeRefusingTheParentAsAComponent) {
  struct Line {
    QString goods;
    double quantity;
  };
  const struct {
    const char* what;
    QString unit;
    QList<Line> lines;
    std::optional<Answer> zeroQuestion;  // the answer; none: not asked
    QString refusal;                     // none: the save stops without one
  } cases[] = {
      {"a zero line and the parent as a component, answered No", u"个"_s, {{u"C1"_s, 0}, {u"P"_s, 12345.5}},
       Answer::No, {}},
      {"a zero line and the parent as a component, answered Yes", u"个"_s, {{u"C1"_s, 0}, {u"P"_s, 12345.5}},
       Answer::Yes, u"商品编号P不应出现在商品构造明细里面!"_s},
      {"an unknown unit, a zero line and the parent as a component", u"桶"_s, {{u"C1"_s, 0}, {u"P"_s, 2}},
       std::nullopt, u"没有这个单位,请从下拉框中选择!"_s},
      {"the parent as a component, no zero line", u"个"_s, {{u"C2"_s, 3}, {u"P"_s, 1}}, std::nullopt,
       u"商品编号P不应出现在商品构造明细里面!"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = openForm(dictionary::kAddMode);
    // Typed in small letters and not looked up: the name box stays empty
    // until the save finds the parent.
    form->goodsBox()->setText(u"p"_s);
    form->quantityBox()->setText(u"1"_s);
    form->unitBox()->setEditText(c.unit);
    for (const Line& l : c.lines) ASSERT_TRUE(addComponent(*form, l.goods, l.quantity));
    ASSERT_TRUE(form->nameBox()->text().isEmpty());
    if (c.zeroQuestion) messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, *c.zeroQuestion);
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_FALSE(form->save());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(form->goodsBox()->text(), u"P"_s);
    EXPECT_EQ(form->nameBox()->text(), u"台灯"_s);
  }
  EXPECT_EQ(count("select count(*) from sp_spgzb"), 0);
}

TEST_F(StructureWindowsTest, AnEditRemovesAComponentAndAsksAboutAnotherStructureOfTheParent) {
  storeStructure(u"GZ1"_s, u"P"_s);
  storeStructure(u"GZ2"_s, u"P"_s);
  caller.requery();
  caller.setCurrentRow(caller.findRow(u"gzbh"_s, u"GZ1"_s));
  auto form = openForm(dictionary::kUpdateMode);
  EXPECT_FALSE(form->codeBox()->isEnabled());
  EXPECT_TRUE(form->saveButton()->isEnabled());
  EXPECT_EQ(form->codeBox()->text(), u"GZ1"_s);
  ASSERT_EQ(form->lines().rowCount(), 2);
  form->lines().setCurrentRow(0);
  messages->expectQuestion(u"真的要删除这条数据吗?"_s, Answer::Yes);
  form->lineEditor()->deleteLine();
  ASSERT_TRUE(addComponent(*form, u"C1"_s, 0));

  // Nothing is written while a question is answered No.
  messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, Answer::Yes);
  messages->expectQuestion(u"已经存在商品编号P的构造明细了,是否真的要保存?"_s, Answer::No);
  EXPECT_FALSE(form->save());
  EXPECT_EQ(storedLines(u"GZ1"_s), (QStringList{u"C1 个 2"_s, u"C2 箱 1"_s}));

  messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, Answer::Yes);
  messages->expectQuestion(u"已经存在商品编号P的构造明细了,是否真的要保存?"_s, Answer::Yes);
  ASSERT_TRUE(form->save());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(storedLines(u"GZ1"_s), (QStringList{u"C2 箱 1"_s, u"C1 个 0"_s}));
  EXPECT_EQ(storedLines(u"GZ2"_s), (QStringList{u"C1 个 2"_s, u"C2 箱 1"_s}));
  EXPECT_EQ(count("select count(*) from sp_spgzb where gzbh = 'GZ1' and xg_rq is not null"), 1);
}

// The form goes with the focus in its goods box: leaving the box reaches no
// handler of the form already gone.
TEST_F(StructureWindowsTest, AFormClosedWithTheFocusInTheGoodsBoxGoesQuietly) {
  auto form = openForm(dictionary::kAddMode);
  form->activateWindow();
  QApplication::processEvents();
  form->goodsBox()->setFocus();
  form->goodsBox()->setText(u"P"_s);
  ASSERT_EQ(QApplication::focusWidget(), form->goodsBox());
  form.reset();
}

// With typed codes the operator types the structure code and the parent's
// code and goes on with Tab: the header boxes take the focus in their order
// (the goods' own boxes filled from the code just typed) and no "▼" button
// ever takes it.
TEST_F(StructureWindowsTest, TabGoesThroughTheHeaderBoxesInTheirOrderAndNeverOntoAPickerButton) {
  session::sysSettings().structureAutoNumber = 0;
  auto form = openForm(dictionary::kAddMode);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_EQ(QApplication::focusWidget(), form->codeBox());
  QTest::keyClicks(form->codeBox(), u"GZ-2024-0000001"_s);
  const QStringList order{u"goodsBox"_s,   u"nameBox"_s,     u"specBox"_s, u"categoryBox"_s,
                          u"barcodeBox"_s, u"quantityBox"_s, u"unitBox"_s, u"remarkBox"_s};
  for (const QString& name : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* expected = form->findChild<QWidget*>(name);
    ASSERT_NE(expected, nullptr) << name.toStdString();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == expected || expected->isAncestorOf(focused))
        << name.toStdString() << " expected, focus on " << (focused ? focused->objectName().toStdString() : "none");
    if (name == u"goodsBox"_s) QTest::keyClicks(QApplication::focusWidget(), u"P"_s);
  }
  EXPECT_EQ(form->codeBox()->text(), u"GZ-2024-0000001"_s);
  EXPECT_EQ(form->goodsBox()->text(), u"P"_s);
  EXPECT_EQ(form->nameBox()->text(), u"台灯"_s);
  EXPECT_EQ(form->quantityBox()->text(), u"1"_s);
  EXPECT_EQ(form->unitBox()->currentText(), u"个"_s);
}

TEST_F(StructureWindowsTest, LookIsReadOnlyAndStepsThroughTheOpenersRows) {
  storeStructure(u"GZ1"_s, u"P"_s);
  storeStructure(u"GZ2"_s, u"Q"_s);
  caller.requery();  // newest first: GZ2, GZ1
  caller.setCurrentRow(0);
  auto form = openForm(dictionary::kLookMode);
  EXPECT_EQ(form->windowTitle(), u"查看商品构造表"_s);
  EXPECT_FALSE(form->saveButton()->isVisible());
  EXPECT_TRUE(form->goodsBox()->isReadOnly());
  EXPECT_FALSE(form->lineEditor()->codeBox()->isEnabled());
  EXPECT_EQ(form->nameBox()->text(), u"护眼台灯"_s);
  EXPECT_FALSE(form->previousButton()->isEnabled());
  ASSERT_TRUE(form->nextButton()->isEnabled());
  form->next();
  EXPECT_EQ(form->codeBox()->text(), u"GZ1"_s);
  EXPECT_EQ(form->nameBox()->text(), u"台灯"_s);
  EXPECT_EQ(form->lines().rowCount(), 2);
  EXPECT_TRUE(form->previousButton()->isEnabled());
  EXPECT_FALSE(form->nextButton()->isEnabled());
}

TEST_F(StructureWindowsTest, TheListNarrowsByQuickFindAndCategoryAndAddsThroughTheStructureForm) {
  storeStructure(u"GZ1"_s, u"P"_s);
  storeStructure(u"GZ2"_s, u"Q"_s);
  storeStructure(u"AB3"_s, u"C1"_s);
  session::sysSettings().picturesEnabled = 0;
  window = new dictionary::MasterListWindow(structureMember());
  ASSERT_TRUE(window->isReady());
  dictionary::MasterBrowser& b = window->browser();
  EXPECT_FALSE(b.button(ui::ListCommand::Recent));
  EXPECT_FALSE(b.button(ui::ListCommand::Import));
  EXPECT_EQ(b.exportEntries(), (QStringList{u"商品构造表"_s, u"商品构造明细表"_s}));
  EXPECT_EQ(listed(), (QStringList{u"AB3"_s, u"GZ2"_s, u"GZ1"_s}));
  // The components of the current structure, with their goods names.
  b.rows().setCurrentRow(b.rows().findRow(u"gzbh"_s, u"GZ1"_s));
  ASSERT_EQ(b.lines().rowCount(), 2);
  EXPECT_EQ(b.lines().value(0, u"spmc"_s).toString(), u"灯罩"_s);

  // The quick find: each filled box as part of its column, joined by "and".
  b.quickFindBox(0)->setText(u"gz"_s);
  b.quickFind();
  EXPECT_EQ(listed(), (QStringList{u"GZ2"_s, u"GZ1"_s}));
  b.quickFindBox(2)->setText(u"护眼"_s);
  b.quickFind();
  EXPECT_EQ(listed(), (QStringList{u"GZ2"_s}));

  // A category lists the structures of its parent goods and of those below.
  QTreeWidgetItem* root = b.tree().topLevelItem(0);
  QTreeWidgetItem* lamps = nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    if (root->child(i)->text(0).contains(u"灯具"_s)) lamps = root->child(i);
  }
  ASSERT_TRUE(lamps);
  b.showSubtree(lamps);
  EXPECT_EQ(listed(), (QStringList{u"GZ2"_s, u"GZ1"_s}));
  b.showSubtree(root);
  EXPECT_EQ(listed().size(), 3);

  // "添加&N" opens the structure form over the list's rows.
  sd::test::ModalDriver modals;
  modals.whenShown<StructureEntryForm>([this](StructureEntryForm& form) {
    typeHeader(form, u"Q"_s, u"1"_s);
    ASSERT_TRUE(addComponent(form, u"C2"_s, 3));
    messages->expectQuestion(u"已经存在商品编号Q的构造明细了,是否真的要保存?"_s, Answer::Yes);
    messages->expectQuestion(u"还要添加数据吗?"_s, Answer::No);
    form.save();
  });
  b.add();
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(storedLines(u"00001"_s), (QStringList{u"C2 个 3"_s}));
  EXPECT_TRUE(listed().contains(u"00001"_s));

  // "删除&D" takes the components with the structure.
  b.rows().setCurrentRow(b.rows().findRow(u"gzbh"_s, u"GZ1"_s));
  messages->expectQuestion(u"真的要删除这条数据吗?"_s, Answer::Yes);
  b.remove();
  EXPECT_FALSE(listed().contains(u"GZ1"_s));
  EXPECT_EQ(count("select count(*) from sp_spgzb where gzbh = 'GZ1'"), 0);
  EXPECT_EQ(storedLines(u"GZ1"_s), QStringList{});
  EXPECT_EQ(storedLines(u"GZ2"_s).size(), 2);
}

// 商品构造表 › 添加&N, on the operator's screen, by keys: a component entered
// by its code, then a line added in the grid (Down on the last line) with
// the same code typed into it. The new line is completed from the goods
// like any other, and the structure saves both.
TEST_F(StructureWindowsTest, ALineAddedInTheGridWithTheCodeAboveIsCompletedAndSaved) {
  const QString code = u"A001-2026-00017"_s;
  const QString name = u"不锈钢六角螺栓 M8×40 每盒500只 A级品"_s;
  conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values (?, ?, '箱')"_s, {code, name});
  registerStockWindows();
  sd::test::OperatorScreen screen;
  QWidget* list = screen.open(u"kcgl_spgzb"_s);
  ASSERT_NE(list, nullptr);
  QApplication::setActiveWindow(&screen.main());
  list->setFocus();
  if (!list->isAncestorOf(QApplication::focusWidget())) list->nextInFocusChain()->setFocus();
  sd::test::ModalDriver modals;
  modals.whenShown<StructureEntryForm>([&](StructureEntryForm& form) {
    QApplication::setActiveWindow(&form);
    form.goodsBox()->setFocus();
    sd::test::typeText(u"P"_s);
    sd::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(form.nameBox()->text(), u"台灯"_s);
    document::LineEditor& editor = *form.lineEditor();
    editor.codeBox()->setFocus();
    sd::test::typeText(code);
    sd::test::pressKey(Qt::Key_Return);
    data::RecordSet& lines = form.lines();
    ASSERT_EQ(lines.rowCount(), 1);
    ASSERT_EQ(lines.value(0, u"spmc"_s).toString(), name);
    grid::DataGrid& grid = editor.grid();
    grid.setFocus();
    grid.setCurrentIndex(lines.index(0, lines.fieldIndex(u"spbh"_s)));
    sd::test::pressKey(Qt::Key_Down);
    ASSERT_EQ(lines.rowCount(), 2);
    sd::test::typeText(code);
    sd::test::pressKey(Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(lines.value(1, u"spbh"_s).toString(), code);
    EXPECT_EQ(lines.value(1, u"spmc"_s).toString(), name);
    EXPECT_EQ(lines.value(1, u"spdwmc"_s).toString(), u"箱"_s);
    messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, Answer::Yes);
    messages->expectQuestion(u"还要添加数据吗?"_s, Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(250);  // a button clicks a moment after its letter
    EXPECT_EQ(messages->pending(), 0);
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
  QTest::qWait(250);
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(storedLines(u"00001"_s), (QStringList{code + u" 箱 0"_s, code + u" 箱 0"_s}));
}

// "网格列&T" offers "上面网格" for the structures and "下面网格" for the
// components, each opening the columns of its own grid.
TEST_F(StructureWindowsTest, TheColumnsMenuOffersTheUpperAndTheLowerGrid) {
  window = new dictionary::MasterListWindow(structureMember());
  ASSERT_TRUE(window->isReady());
  dictionary::MasterBrowser& b = window->browser();
  ASSERT_TRUE(b.columnsMenu());
  const QList<QAction*> entries = b.columnsMenu()->actions();
  QStringList captions;
  for (const QAction* a : entries) captions << (a->isSeparator() ? u"-"_s : a->text());
  EXPECT_EQ(captions, (QStringList{u"上面网格"_s, u"下面网格"_s}));
  QStringList keys;
  sd::test::ModalDriver modals;
  for (QAction* a : entries) {
    modals.whenShown<grid::GridColumnsDialog>([&keys](grid::GridColumnsDialog& dialog) {
      keys << dialog.layoutKey();
      EXPECT_EQ(dialog.layoutTitle(), u"商品构造表"_s);
      dialog.reject();
    });
    a->trigger();
  }
  EXPECT_EQ(keys, (QStringList{u"sp_spgz_frm"_s, u"sp_spgz_frmmx"_s}));
}

// The rights of 06b8f4 show the buttons and the menu entries they name.
TEST_F(StructureWindowsTest, RightsShowTheButtonsAndEntriesTheyName) {
  session::sysSettings().picturesEnabled = 1;
  const struct {
    QString rights;
    QStringList print;
    QStringList exports;
    bool add;
  } cases[] = {
      {u"06b8f4k5z_2/"_s, {u"商品构造表打印"_s}, {}, false},
      {u"06b8f4k1z_2/06b8f4k7z_2/"_s, {}, {u"商品构造表(无默认图)"_s, u"商品构造明细表(无默认图)"_s}, true},
      {u"06b8f4k8z_2/06b8f4k1z_1/"_s, {}, {u"商品构造表(有默认图)"_s, u"商品构造明细表(有默认图)"_s}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights.toStdString());
    session::curUser() = {u"00001"_s, u"张三"_s, c.rights};
    window = new dictionary::MasterListWindow(structureMember());
    ASSERT_TRUE(window->isReady());
    dictionary::MasterBrowser& b = window->browser();
    EXPECT_EQ(b.printEntries(), c.print);
    EXPECT_EQ(b.offers(ui::ListCommand::Print), !c.print.isEmpty());
    EXPECT_EQ(b.exportEntries(), c.exports);
    EXPECT_EQ(b.offers(ui::ListCommand::Add), c.add);
    for (ui::ListCommand hidden : {ui::ListCommand::All, ui::ListCommand::Edit, ui::ListCommand::Delete,
                                   ui::ListCommand::Settings, ui::ListCommand::Columns}) {
      EXPECT_FALSE(b.offers(hidden));
    }
    delete window.data();
  }
}

// The structure picker offers the list's buttons under the list's rights,
// and none of its print, export, column, settings or help buttons; its
// "添加&N" opens the structure form over the picker's own rows.
TEST_F(StructureWindowsTest, ThePickersButtonsFollowTheListsRightsAndAddThroughTheStructureForm) {
  using ui::ListCommand;
  storeStructure(u"GZ1"_s, u"P"_s);
  const struct {
    QString rights;
    QList<ListCommand> offered;
  } cases[] = {
      {u"06b8f4k1z_2/"_s, {ListCommand::Add}},
      {u"06b8f4k2z_2/06b8f4k3z_2/"_s, {ListCommand::Edit, ListCommand::Delete}},
      {u"06b8f4k4z_2/"_s, {ListCommand::All, ListCommand::Find, ListCommand::View}},
      {u"06b8f4k5z_2/06b8f4k7z_2/06b8f4k8z_2/"_s, {}},
  };
  const QList<ListCommand> underRights{ListCommand::All,  ListCommand::Add,  ListCommand::Edit,
                                       ListCommand::Delete, ListCommand::Find, ListCommand::View};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights.toStdString());
    session::curUser() = {u"00001"_s, u"张三"_s, c.rights};
    StructurePicker picker;
    ASSERT_TRUE(picker.isReady());
    dictionary::MasterBrowser& b = picker.browser();
    for (ListCommand command : underRights) {
      EXPECT_EQ(b.offers(command), c.offered.contains(command)) << ui::commandCaption(command).toStdString();
    }
    EXPECT_TRUE(b.offers(ListCommand::Pick));
    EXPECT_TRUE(b.offers(ListCommand::Quit));
    for (ListCommand never : {ListCommand::Recent, ListCommand::Import, ListCommand::Print, ListCommand::Export,
                              ListCommand::Settings, ListCommand::Columns, ListCommand::Help}) {
      EXPECT_FALSE(b.offers(never)) << ui::commandCaption(never).toStdString();
    }
  }

  session::curUser() = {u"00001"_s, u"张三"_s, u"06b8f4k1z_2/"_s};
  StructurePicker picker;
  dictionary::MasterBrowser& b = picker.browser();
  sd::test::ModalDriver modals;
  modals.whenShown<StructureEntryForm>([](StructureEntryForm& form) {
    typeHeader(form, u"Q"_s, u"1"_s);
    ASSERT_TRUE(addComponent(form, u"C2"_s, 2));
    form.save();
  });
  messages->expectQuestion(u"还要添加数据吗?"_s, Answer::No);
  b.add();
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(storedLines(u"00001"_s), (QStringList{u"C2 个 2"_s}));
  const int row = b.rows().findRow(u"gzbh"_s, u"00001"_s);
  ASSERT_GE(row, 0) << "the new structure is listed in the picker";
  EXPECT_EQ(b.rows().value(row, u"spbh"_s).toString(), u"Q"_s);
  EXPECT_EQ(messages->pending(), 0);
}

// A click on a row of either grid shows its goods in the panel on the right,
// in the list and in the picker alike; with panels off there is none.
TEST_F(StructureWindowsTest, TheGoodsPanelShowsTheGoodsOfTheRowClickedInEitherGrid) {
  storeStructure(u"GZ1"_s, u"P"_s);
  const auto click = [](grid::DataGrid& grid, int row) {
    const QModelIndex cell = grid.model()->index(row, 0);
    grid.setCurrentIndex(cell);
    Q_EMIT grid.clicked(cell);
  };
  const auto check = [&click](dictionary::MasterBrowser& b) {
    auto* panel = qobject_cast<goods::GoodsPanel*>(b.goodsPanel());
    ASSERT_TRUE(panel);
    click(b.grid(), 0);
    EXPECT_EQ(panel->code(), u"P"_s);
    ASSERT_EQ(b.lines().rowCount(), 2);
    click(*b.pageGrid(0), 1);
    EXPECT_EQ(panel->code(), u"C2"_s);
  };
  goods::registerDocumentGoodsServices();
  session::sysSettings().goodsPanelEnabled = 1;
  window = new dictionary::MasterListWindow(structureMember());
  ASSERT_TRUE(window->isReady());
  check(window->browser());
  {
    StructurePicker picker;
    check(picker.browser());
  }
  delete window.data();

  session::sysSettings().goodsPanelEnabled = 0;
  window = new dictionary::MasterListWindow(structureMember());
  EXPECT_FALSE(window->browser().goodsPanel());
}

}  // namespace
}  // namespace sd::stock::test
