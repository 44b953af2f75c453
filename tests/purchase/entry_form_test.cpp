/*
 * Tests the purchase receipt entry form against a test database: what a save refuses and in which
 * order, what it writes, and what the form does to the list that opened it. The fixture gives the
 * tests one host with a record set of receipts, and a form opened in add, update or look mode
 * reads and moves that host's current row. Most tests fill a valid receipt, change something,
 * script the expected message boxes and then call the save, so a message must be scripted before
 * the step that raises it. Results are then checked in three places: the form's boxes, the host's
 * row and the database tables.
 */
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/grid/DataGrid.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/dictionary/MasterBrowser.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/GoodsPicker.h"
#include "purchase/PurchaseWindows.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecondClient.h"

namespace sd::purchase::test {
namespace {

using document::DocumentEntryForm;
using ui::Answer;

// The window that opens the form: its header rows, print and audit counted.
class TestHost : public document::DocumentHost {
 public:
  // Tests set the current row here before opening a form in update or look mode, and read it
  // afterwards to see which document the form left current.
  data::RecordSet rows;
  int printed = 0;
  int audited = 0;

  // Replaces the query as well as the rows, so a test can change at any time which documents the
  // host lists while a form is open.
  void show(const db::Connection& conn, const QString& sql) {
    rows.setQuery(conn, sql);
    rows.open();
  }
  data::RecordSet& headerRows() override { return rows; }
  // This host has no line list of its own, so code that asks it for the current lines has to cope
  // with null.
  data::RecordSet* currentLines() override { return nullptr; }
  void printDocument() override { ++printed; }
  void auditDocument() override { ++audited; }
};

// Keeps the host and the scripted messages as members, so both outlive the forms, which the tests
// hold in local variables.
class TradeEntryFormTest : public ReceiptFixture {
 protected:
  // The base set-up runs first because the host's query uses the connection and the receipt kind
  // that the base class supplies.
  void SetUp() override {
    ReceiptFixture::SetUp();
    host.show(conn(), receipts().headerSql());
  }

  // Shows the form without running it modally, so control returns at once and the test can drive
  // it. The caller owns the form, and letting the pointer go out of scope destroys it.
  std::unique_ptr<DocumentEntryForm> open(const QString& mode) {
    auto form = std::make_unique<DocumentEntryForm>(receipts(), host, mode);
    form->show();
    return form;
  }
  // Finds a box by its database column. Callers use the result without a null check, so the column
  // must be one the header really has a line box for.
  static QLineEdit* line(DocumentEntryForm& f, const char* column) { return f.header()->lineBox(column); }
  static QComboBox* combo(DocumentEntryForm& f, const char* column) { return f.header()->comboBox(column); }

  // A receipt every check accepts: handler, warehouse, supplier with its
  // contact and terms, one line of 100.
  static void fill(DocumentEntryForm& f) {
    line(f, "jbrbh")->setText("R1");
    combo(f, "ckmc")->setEditText("总仓");
    line(f, "wldwbh")->setText("V1");
    // Setting the text from code is not an operator's confirmation, so it is made explicitly here.
    // The supplier's name, its tax rate of 13 and the settlement method 月结 are expected in their
    // boxes after it.
    f.header()->partnerConfirmed();
    // The contact comes after the supplier it belongs to, and in the full form contactItem builds.
    // The bare name 李四 is refused at the save as a contact that is not in the list.
    combo(f, "lxr_xm")->setEditText(contactItem("李四"));
    f.lines().appendRow(
        {{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 100.0}, {"zk", 1.0}, {"je", 100.0}});
  }
  // Writes one field of the first line. Tests that need a consistent amount set quantity, price
  // and amount themselves, as the update test does with 3 at a price of 10 and 30.
  static void setLine(DocumentEntryForm& f, const char* field, const QVariant& value) {
    f.lines().setValue(0, field, value);
  }
  // Stores a receipt with one line directly.
  static void storeReceipt(const QString& djbh) {
    // Bypasses the form and its checks. The header is selected from the contact table to get the
    // contact's id, so it is written once per contact named 李四, and not at all if there is none.
    exec(
        "insert into sp_cgjhb (djbh, kdrq, jbrbh, jbrxm, ckbh, ckmc, wldwbh, wldwmc, lxr_xm, lxr_bh, hsl, jzfs, bz) "
        "select ?, '2026-03-05', 'R1', '张三', '01', '总仓', 'V1', '甲公司', '李四', id, 13, '月结', '原备注' "
        "from sp_wldw_lxrb where xm = '李四'",
        {djbh});
    // The line's numbers agree, 2 × 10 = 20, but the header insert gives no total. The update test
    // therefore sees a total that the save worked out.
    exec("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values (?, 'G1', '螺丝', '个', 2, 10, 20)",
         {djbh});
  }

  TestHost host;
  // Stands in for the operator at message boxes. Expected messages are queued with their answers,
  // and pending() being 0 afterwards shows that each queued one really appeared.
  sd::test::ScriptedMessagesScope messages;
};

// Each case starts from an accepted receipt and makes one change, so a refusal can only come from
// that change. Cases without a refusal mark the allowed side of a limit.
TEST_F(TradeEntryFormTest, SaveRefusesInTheChecksOrder) {
  // Builds a change to be run later. The lambda copies the two pointers, which stay valid because
  // they point to string literals.
  const auto text = [](const char* column, const char* value) {
    return [=](DocumentEntryForm& f) { line(f, column)->setText(QString::fromUtf8(value)); };
  };
  // Uses the edit text and not an index, so a case can enter a value the drop-down list does not
  // contain.
  const auto choice = [](const char* column, const char* value) {
    return [=](DocumentEntryForm& f) { combo(f, column)->setEditText(QString::fromUtf8(value)); };
  };
  // Makes a line whose sign sits in the quantity while the price stays positive: -50 becomes
  // quantity -1, price 50 and amount -50. The paid-now text is set last and is judged against that
  // total.
  const auto total = [](double je, const char* paid) {
    return [=](DocumentEntryForm& f) {
      setLine(f, "sl", je < 0 ? -1.0 : 1.0);
      setLine(f, "dj", std::abs(je));
      setLine(f, "je", je);
      line(f, "cxyje")->setText(QString::fromUtf8(paid));
    };
  };
  const QString notAbove = QStringLiteral("付款金额不正常,付款金额应为不大于单据总额的正数或零!");
  const QString notBelow = QStringLiteral("付款金额不正常,付款金额应为不小于单据总额的负数或零!");
  struct Case {
    const char* what;
    // Only the end of the settings key; the loop puts cgjhgl_ in front of it, so "lxr" becomes
    // cgjhgl_lxr.
    const char* required;  // the settings item that is required, or none
    std::function<void(DocumentEntryForm&)> change;
    QString refusal;  // none: the receipt is saved
    // Set where a negative line is to be saved, which brings two questions before the save. A
    // negative case that is refused leaves it false, because the refusal must come before either
    // question.
    bool negative = false;
  };
  // The paid-now amount must lie between zero and the total, both ends included: 0 to 100 for a
  // total of 100, so 100.01 is refused, and -50 to 0 for -50, so 10 is refused. An empty box
  // counts as nothing paid. For the tax rate 1000 is still allowed and 1000.5 is not. The "nan"
  // cases matter because Qt converts that text to a double without an error.
  const Case cases[] = {
      {"required handler", "jbr", text("jbrbh", ""), "经办人编号不能为空!"},
      {"required supplier", "wldw", text("wldwbh", ""), "供应商编号不能为空!"},
      {"required contact", "lxr", choice("lxr_xm", ""), "联系人不能为空!"},
      {"required tax rate", "hsl", text("hsl", ""), "税率(%)不能为空!"},
      {"required settlement", "jzfs", choice("jzfs", ""), "结帐方式不能为空!"},
      {"required currency", "bbmc", choice("bbmc", ""), "交易币别不能为空!"},
      {"unknown handler", nullptr, text("jbrbh", "R9"), "人员信息中没有这个人员编号!"},
      {"stopped handler", nullptr, text("jbrbh", "R2"), "这个人员信息已经被停用,不能再用!"},
      {"paid-now not a number", nullptr, text("cxyje", "abc"), "您输入的不是小数类型的付款金额!"},
      {"paid-now NaN", nullptr, text("cxyje", "nan"), "您输入的不是小数类型的付款金额!"},
      {"paid-now beyond the numbers kept", nullptr, text("cxyje", "1e16"), "您输入的不是小数类型的付款金额!"},
      {"payment method not listed", nullptr, choice("zffs", "支票"), "没有这个支付方式,请从下拉框中选择!"},
      {"empty warehouse", nullptr, choice("ckmc", ""), "入库仓库不能为空!"},
      {"unknown warehouse", nullptr, choice("ckmc", "分仓"), "入库仓库不存在!"},
      {"unknown supplier", nullptr, text("wldwbh", "V9"), "供应商信息中没有这个供应商编号!"},
      {"stopped supplier", nullptr, text("wldwbh", "V2"), "这个供应商编号已经被停用,不能再用!"},
      {"contact of another supplier", nullptr, text("wldwbh", "V3"), "没有这个联系人,请从下拉框中选择!"},
      {"contact typed by hand", nullptr, choice("lxr_xm", "李四"), "没有这个联系人,请从下拉框中选择!"},
      {"tax rate 1000", nullptr, text("hsl", "1000"), {}},
      {"tax rate 1000.5", nullptr, text("hsl", "1000.5"), "税率(%)不能大于1000!"},
      {"tax rate below zero", nullptr, text("hsl", "-1"), "税率(%)不能小于零!"},
      {"tax rate as text", nullptr, text("hsl", "abc"), "您输入的不是小数类型的税率(%)!"},
      {"tax rate NaN", nullptr, text("hsl", "NaN"), "您输入的不是小数类型的税率(%)!"},
      {"settlement not listed", nullptr, choice("jzfs", "季结"), "没有这个结帐方式,请从下拉框中选择!"},
      {"currency not listed", nullptr, choice("bbmc", "美元"), "没有这个交易币别,请从下拉框中选择!"},
      {"empty goods code", nullptr, [](DocumentEntryForm& f) { setLine(f, "spbh", ""); }, "网格中的商品编号不能为空!"},
      {"empty unit", nullptr, [](DocumentEntryForm& f) { setLine(f, "spdwmc", QVariant()); }, "商品编号G1的单位不能为空!"},
      {"a unit the goods do not have (a picked or copied line)", nullptr,
       [](DocumentEntryForm& f) { setLine(f, "spdwmc", QStringLiteral("包")); },
       document::unknownUnitMessage(QStringLiteral("G1"), QStringLiteral("包"))},
      {"paid all of 100", nullptr, total(100, "100"), {}},
      {"paid nothing of 100", nullptr, total(100, ""), {}},
      {"paid 100.01 of 100", nullptr, total(100, "100.01"), notAbove},
      {"paid back -50 of -50", nullptr, total(-50, "-50"), {}, true},
      {"paid 0 of -50", nullptr, total(-50, "0"), {}, true},
      {"paid 10 of -50", nullptr, total(-50, "10"), notBelow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count at the end covers the whole header table, so a receipt saved by an earlier case
    // would spoil it. Clearing the settings likewise stops one case's required box from applying
    // to the next.
    for (const char* table : {"sp_cgjhjlb", "sp_cgjhb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    if (c.required) {
      // Written before the form is opened, so the requirement is in place for the form's whole
      // life.
      exec("insert into sp_kdszb (gjz, bt, sz) values (?, 'Y', '')", {QStringLiteral("cgjhgl_") + c.required});
    }
    auto form = open(dictionary::kAddMode);
    fill(*form);
    c.change(*form);
    // Both questions are answered with yes, the one about the quantity first and the one about the
    // amount second.
    if (c.negative) {
      messages->expectQuestion("存在着一些商品的数量为负数,代表商品出库的意思,是否真的要保存?", Answer::Yes);
      messages->expectQuestion("存在着一些商品的金额为负数,代表收款的意思,是否真的要保存?", Answer::Yes);
    }
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(count("select count(*) from sp_cgjhb"), c.refusal.isEmpty() ? 1 : 0);
  }
}

// Several faults at once: the save reports the first in the order of its
// checks (the required boxes, the handler, the payment group, the
// warehouse, the supplier, the contact, the tax rate, the settlement
// method, the currency, the lines, the paid-now amount) and writes nothing.
TEST_F(TradeEntryFormTest, SaveReportsTheFirstOfSeveralFaultsInTheChecksOrder) {
  using Change = std::function<void(DocumentEntryForm&)>;
  // The declared return type gives all three builders the same result type, though each inner
  // lambda has a type of its own.
  const auto text = [](const char* column, const char* value) -> Change {
    return [=](DocumentEntryForm& f) { line(f, column)->setText(QString::fromUtf8(value)); };
  };
  const auto choice = [](const char* column, const char* value) -> Change {
    return [=](DocumentEntryForm& f) { combo(f, column)->setEditText(QString::fromUtf8(value)); };
  };
  const auto lineValue = [](const char* field, const QVariant& value) -> Change {
    return [=](DocumentEntryForm& f) { setLine(f, field, value); };
  };
  struct Case {
    const char* what;
    const char* required;
    // Applied in this order after the valid filling. The order does not decide the result: the
    // save must report the fault its own checks meet first.
    QList<Change> faults;
    QString first;
  };
  // Each case pairs a fault with one that is checked later. The paid-now amount appears on both
  // sides: text such as "abc" is refused with the payment group, before the warehouse, while
  // 100.01 against a total of 100 is compared only after the lines have passed.
  const Case cases[] = {
      {"required contact before an unknown handler", "lxr", {choice("lxr_xm", ""), text("jbrbh", "R9")},
       "联系人不能为空!"},
      {"handler before the payment method", nullptr, {text("jbrbh", "R9"), choice("zffs", "支票")},
       "人员信息中没有这个人员编号!"},
      {"payment method before the warehouse", nullptr, {choice("zffs", "支票"), choice("ckmc", "")},
       "没有这个支付方式,请从下拉框中选择!"},
      {"account before the paid-now amount", nullptr, {choice("zhmc", "备用户"), text("cxyje", "abc")},
       "没有这个帐户名称,请从下拉框中选择!"},
      {"paid-now amount before the warehouse", nullptr, {text("cxyje", "abc"), choice("ckmc", "")},
       "您输入的不是小数类型的付款金额!"},
      {"warehouse before the supplier", nullptr, {choice("ckmc", "城东 第三 周转 仓库"), text("wldwbh", "V9")},
       "入库仓库不存在!"},
      {"supplier before the tax rate", nullptr, {text("wldwbh", "V2"), text("hsl", "abc")},
       "这个供应商编号已经被停用,不能再用!"},
      {"contact before the tax rate", nullptr, {choice("lxr_xm", "赵六"), text("hsl", "-1")},
       "没有这个联系人,请从下拉框中选择!"},
      {"tax rate before the settlement method", nullptr, {text("hsl", "1001"), choice("jzfs", "季结")},
       "税率(%)不能大于1000!"},
      {"settlement method before the currency", nullptr, {choice("jzfs", "季结"), choice("bbmc", "美元")},
       "没有这个结帐方式,请从下拉框中选择!"},
      {"currency before the lines", nullptr, {choice("bbmc", "美元"), lineValue("spbh", "")},
       "没有这个交易币别,请从下拉框中选择!"},
      {"lines before the paid-now limit", nullptr, {lineValue("spdwmc", QVariant()), text("cxyje", "100.01")},
       "商品编号G1的单位不能为空!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"sp_cgjhjlb", "sp_cgjhb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    if (c.required) {
      exec("insert into sp_kdszb (gjz, bt, sz) values (?, 'Y', '')", {QStringLiteral("cgjhgl_") + c.required});
    }
    auto form = open(dictionary::kAddMode);
    fill(*form);
    for (const Change& fault : c.faults) fault(*form);
    messages->expectInformation(c.first);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(count("select count(*) from sp_cgjhb"), 0);
  }
}

// Goods another operator deletes while their line waits in an unsaved
// receipt are named as gone, not as goods without the line's unit: by the
// post of the line when its unit is chosen again, and by the save.
TEST_F(TradeEntryFormTest, GoodsDeletedByAnotherOperatorAreNamedAsGone) {
  auto form = open(dictionary::kAddMode);
  fill(*form);
  // The line is posted while the goods still exist, so whatever is refused later comes from the
  // deletion and not from the line as it was entered.
  ASSERT_TRUE(form->lineEditor()->postLine());
  sd::test::SecondClient<bool> other(QStringLiteral("goods_deleter"), conn().params(),
                                     [](const db::Connection& c, bool& deleted) {
                                       // The unsaved receipt must not count as use of the goods,
                                       // or they could not be deleted here. The result is true
                                       // only if they are unused and exactly one row was removed.
                                       deleted = !c.scalar(QStringLiteral("select sp_goods_in_use('G1')")).toBool() &&
                                                 c.exec(QStringLiteral("delete from sp_spb where spbh = 'G1'")) == 1;
                                       return deleted;
                                     });
  ASSERT_TRUE(other.result());
  const QString gone = QStringLiteral("商品编号G1的商品已经不存在(可能被其他操作员删除了),请重新选择商品!");

  // Describes an edit in which the code is still G1 and only the unit was chosen again.
  document::LineEdit unit{.rememberedCode = QStringLiteral("G1"), .unitChanged = true};
  // Calling the post directly returns the refusal as a value instead of showing it, so no message
  // is scripted until the save below.
  const document::LinePost post = document::postLine(form->lines(), 0, unit, document::LineRules{}, {}, {}, conn());
  EXPECT_EQ(post.kind, document::LinePost::Kind::Refused);
  EXPECT_EQ(post.message, gone);

  messages->expectInformation(gone);
  EXPECT_FALSE(form->saveDocument());
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(count("select count(*) from sp_cgjhb"), 0);
}

// A quantity typed into the line grid that is no valid number is named and
// never reaches the line; with its editor still open, it stops the save.
TEST_F(TradeEntryFormTest, ALineNumberThatIsNoValidNumberIsNamedAndNeverSaved) {
  auto form = open(dictionary::kAddMode);
  fill(*form);
  grid::DataGrid& grid = form->lineEditor()->grid();
  const QString refusal = QStringLiteral("您输入的不是小数类型的数量!");
  // Opens the grid's own editor on the quantity cell and types into it without committing, so the
  // caller decides how the edit ends. Returns null if the cell did not open a line edit.
  const auto typeQuantity = [&](const char* text) -> QLineEdit* {
    const QModelIndex at = form->lines().index(0, form->lines().fieldIndex(QStringLiteral("sl")));
    grid.setCurrentIndex(at);
    grid.edit(at);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(at));
    if (!editor) return nullptr;
    editor->setText(QString::fromUtf8(text));
    form->activateWindow();
    editor->setFocus();
    return editor;
  };
  // "nan" and "-inf" are readable as doubles but are not finite, 1e400 lies beyond the largest
  // double of about 1.8e308, and "abc" is no number at all. All four must end in the same message.
  for (const char* typed : {"nan", "-inf", "1e400", "abc"}) {
    SCOPED_TRACE(typed);
    QLineEdit* editor = typeQuantity(typed);
    ASSERT_NE(editor, nullptr);
    // commitData and closeEditor are protected slots of the item view, so they are called by name.
    // The commit comes first because it takes its value from the editor that the next call closes.
    QMetaObject::invokeMethod(&grid, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(&grid, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    // Scripted after the commit because the message is expected from the event loop, not from
    // within the commit itself.
    messages->expectInformation(refusal);
    QApplication::processEvents();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(form->lines().value(0, QStringLiteral("sl")).toDouble(), 1.0);
  }

  // This time the editor stays open and nothing is committed, so the save itself has to deal with
  // the typed text. Events are processed before the message is scripted, as typing alone must
  // raise none.
  ASSERT_NE(typeQuantity("inf"), nullptr);
  QApplication::processEvents();
  messages->expectInformation(refusal);
  EXPECT_FALSE(form->saveDocument());
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(count("select count(*) from sp_cgjhb"), 0);

  // The refusal leaves the line at its earlier quantity, so the next save of the same form stores
  // 1 and 100.
  ASSERT_TRUE(form->saveDocument());
  EXPECT_EQ(count("select count(*) from sp_cgjhjlb where sl = 1 and je = 100"), 1);
}

TEST_F(TradeEntryFormTest, AddSavesShowsTheDocumentInTheHostAndTurnsReadOnly) {
  auto form = open(dictionary::kAddMode);
  EXPECT_EQ(form->windowTitle(), "添加采购进货");
  EXPECT_EQ(form->objectName(), "Tsp_cgjhgladd_frm");
  EXPECT_EQ(form->lineEditor()->otherMenu()->actions().size(), 7);  // the kind's pickers
  EXPECT_EQ(form->header()->paymentNotice()->text(),
            "提示:审核采购进货时,将会自动在付款单管理中生成一笔对应已审核的付款单!");
  fill(*form);
  // The supplier's terms and the contact's boxes were filled.
  EXPECT_EQ(line(*form, "wldwmc")->text(), "甲公司");
  EXPECT_EQ(line(*form, "hsl")->text(), "13");
  EXPECT_EQ(combo(*form, "jzfs")->currentText(), "月结");
  EXPECT_EQ(line(*form, "lxr_bm")->text(), "采购部");

  ASSERT_TRUE(form->saveDocument());
  const QString number = numberToday(1);
  EXPECT_EQ(line(*form, "djbh")->text(), number);
  // The save itself must have brought the new document into the host's rows and made it current;
  // the test neither reads the rows again nor moves in them.
  const int row = host.rows.currentRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(host.rows.value(row, "djbh").toString(), number);
  // The handler's name and the warehouse code were never typed: the save stores 张三 for R1 and 01
  // for 总仓. The empty paid-now box is stored as 0, and the total of 100 comes from the line.
  EXPECT_EQ(count("select count(*) from sp_cgjhb where djbh = ? and jbrxm = '张三' and ckbh = '01' and "
                  "lxr_xm = '李四' and lxr_bm = '采购部' and cxyje = 0 and ze = 100",
                  {number}),
            1);
  EXPECT_FALSE(form->saveButton()->isEnabled());
  EXPECT_TRUE(form->newButton()->isEnabled());
  EXPECT_TRUE(form->auditButton()->isEnabled());
  EXPECT_TRUE(form->printButton()->isEnabled());
  EXPECT_TRUE(line(*form, "jbrbh")->isReadOnly());

  // Audit goes to the host, on the saved document.
  form->auditButton()->click();
  EXPECT_EQ(host.audited, 1);
}

// The saved row the host reads again shows a tax rate left empty empty and
// a zero one as 0.
TEST_F(TradeEntryFormTest, TheHostRowReadAgainAfterASaveKeepsAnEmptyTaxRateEmpty) {
  for (const char* typed : {"", "0"}) {
    SCOPED_TRACE(typed);
    auto form = open(dictionary::kAddMode);
    fill(*form);
    // Set after the filling, because confirming the supplier puts its rate of 13 into this box.
    line(*form, "hsl")->setText(QString::fromLatin1(typed));
    ASSERT_TRUE(form->saveDocument());
    const int row = host.rows.currentRow();
    const int hsl = host.rows.fieldIndex("hsl");
    ASSERT_GE(row, 0);
    EXPECT_EQ(host.rows.index(row, hsl).data().toString().toStdString(), typed);
    // !*typed is true only for the empty text, so an empty box must be stored as null and "0" as a
    // real zero. The text shown is compared as well, since a null could otherwise be displayed as
    // 0.
    EXPECT_EQ(host.rows.isNull(row, hsl), !*typed);
  }
}

TEST_F(TradeEntryFormTest, UpdateLoadsTheDocumentAndRewritesItsHostRow) {
  storeReceipt("CJ2603050001");
  // The host read its rows during the set-up, before this receipt was stored, so it has to read
  // them again. The form then loads the row made current here.
  host.rows.requery();
  host.rows.setCurrentRow(0);
  auto form = open(dictionary::kUpdateMode);
  EXPECT_EQ(form->windowTitle(), "修改采购进货");
  EXPECT_FALSE(form->newButton()->isVisible());
  EXPECT_EQ(line(*form, "djbh")->text(), "CJ2603050001");
  EXPECT_EQ(combo(*form, "lxr_xm")->currentText(), contactItem("李四"));
  EXPECT_EQ(form->lines().rowCount(), 1);

  line(*form, "bz")->setText("新备注");
  form->lines().setValue(0, "sl", 3.0);
  form->lines().setValue(0, "je", 30.0);
  ASSERT_TRUE(form->saveDocument());
  // Checks remark and total in one value. The total of 30 is the line's new amount, so it was
  // worked out again by the save.
  EXPECT_EQ(conn().scalar("select bz || '/' || ze from sp_cgjhb where djbh = 'CJ2603050001'").toString(), "新备注/30");
  EXPECT_EQ(host.rows.value(host.rows.currentRow(), "bz").toString(), "新备注");
  EXPECT_EQ(count("select count(*) from sp_cgjhjlb where djbh = 'CJ2603050001' and sl = 3"), 1);
}

TEST_F(TradeEntryFormTest, PrintAfterSaveNeedsThePrintRight) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right ? "with the print right" : "without it");
    // Runs the whole set-up again for each pass, before the pass puts its own user and setting in
    // place.
    SetUp();
    session::curUser() = {"0007", "王五", right ? "04a3f1k8z_2/" : "04a3f1k8z_1/"};
    exec("insert into sp_kdszb (gjz, bt, sz) values ('cgjhgl_bcwdjh', '', '2')");
    auto form = open(dictionary::kAddMode);
    // isVisibleTo asks whether the button would show along with the form, so the answer does not
    // depend on the window being on the screen.
    EXPECT_EQ(form->printButton()->isVisibleTo(form.get()), right);
    EXPECT_FALSE(form->auditButton()->isVisibleTo(form.get()));
    fill(*form);
    ASSERT_TRUE(form->saveDocument());
    // No print button is clicked in this test, so a count of 1 comes from the save alone.
    EXPECT_EQ(host.printed, right ? 1 : 0);
    // The host is the same object in both passes, so the counter is put back to keep the count to
    // one pass.
    host.printed = 0;
  }
}

// Print from the form when the list has moved to another document: the
// list is read again with this document alone, which is printed; a document
// deleted meanwhile is said to be gone.
TEST_F(TradeEntryFormTest, PrintFromTheFormShowsItsDocumentAloneInTheList) {
  storeReceipt("CJ2603050001");
  auto form = open(dictionary::kAddMode);
  fill(*form);
  ASSERT_TRUE(form->saveDocument());
  const QString number = form->header()->number();
  host.show(conn(), "select * from sp_cgjhb order by id");
  ASSERT_EQ(host.rows.rowCount(), 2);
  // Moves the list away from the form's document, so printing the current row as it stands would
  // print the wrong receipt.
  host.rows.setCurrentRow(host.rows.findRow("djbh", "CJ2603050001"));
  form->printButton()->click();
  EXPECT_EQ(host.printed, 1);
  ASSERT_EQ(host.rows.rowCount(), 1);
  EXPECT_EQ(host.rows.value(host.rows.currentRow(), "djbh").toString(), number);

  // The list is read before the deletion, so it still holds the deleted document and only a new
  // look at the database can tell that it is gone.
  host.show(conn(), "select * from sp_cgjhb order by id");
  host.rows.setCurrentRow(host.rows.findRow("djbh", "CJ2603050001"));
  exec("delete from sp_cgjhjlb where djbh = ?", {number});
  exec("delete from sp_cgjhb where djbh = ?", {number});
  messages->expectInformation("无此单据,可能已被删除,请重新打开试试!");
  form->printButton()->click();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(host.printed, 1);
}

// A receipt as the operator enters it at 1366×768: the list opened from its
// menu, "添加&N", the goods picker from "商品信息&A" (one pick with 连续选择
// off closes it, the line priced from the purchase price at the settings'
// quantity), the paid-now amount typed, "保存&S", then "审核&W" of the form:
// the audit asks its question, writes the audited payment voucher of the
// amount paid and the list shows the receipt paid by it.
TEST_F(TradeEntryFormTest, AReceiptEnteredAtTheScreenIsSavedAndAuditedWithItsPaymentVoucher) {
  exec("insert into sp_spb (spbh, spmc, spdwmc, spjj) values ('GD2026000000015', '不锈钢 六角 螺栓 M12X80 镀锌', '个', "
       "98765.43)");
  exec("insert into sp_kdszb (gjz, bt, sz) values ('cgjhgl_sl', 'N', '1250')");
  // Both registrations come before the screen opens the list by its menu key and before the form
  // asks for the goods picker.
  goods::registerDocumentGoodsServices();
  registerPurchaseWindows();
  sd::test::OperatorScreen screen;
  auto* list = screen.openAs<document::DocumentListWindow>("cggl_cgjhgl");
  ASSERT_NE(list, nullptr);

  sd::test::ModalDriver driver;
  QStringList picker;  // what the goods picker showed
  QString number;
  // Set up before list->add(), which runs the form, so everything done to the form happens in
  // here. An ASSERT inside a handler returns from the handler alone, not from the test.
  driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
    EXPECT_EQ(form.windowTitle(), "添加采购进货");
    line(form, "jbrbh")->setText("R1");
    combo(form, "ckmc")->setEditText("总仓");
    line(form, "wldwbh")->setText("V1");
    form.header()->partnerConfirmed();
    combo(form, "lxr_xm")->setEditText(contactItem("李四"));
    QToolButton* goodsButton = nullptr;
    // The button is found by its caption, and the visibility check passes over hidden buttons with
    // the same text.
    for (QToolButton* b : form.findChildren<QToolButton*>()) {
      if (b->text() == "商品信息&A" && b->isVisible()) goodsButton = b;
    }
    ASSERT_NE(goodsButton, nullptr);
    // Nested for the same reason: the handler must be waiting before the click that opens the
    // picker. That its work is done when the click returns is checked by pending() below.
    driver.whenShown<goods::GoodsPicker>([&](goods::GoodsPicker& p) {
      QApplication::processEvents();
      picker << p.windowTitle() << (p.continuousBox()->isVisible() ? "连续选择" : "");
      p.grab().save(sd::test::OperatorScreen::shotFolder() + "/receipt-goods-picker.png");
      p.continuousBox()->setChecked(false);
      data::RecordSet& rows = p.browser().rows();
      rows.setCurrentRow(rows.findRow("spbh", "GD2026000000015"));
      QTest::keyClick(p.browser().grid().viewport(), Qt::Key_Return);
    });
    goodsButton->click();
    EXPECT_FALSE(driver.pending());
    ASSERT_EQ(form.lines().rowCount(), 1);
    EXPECT_EQ(form.lines().value(0, "spmc").toString(), "不锈钢 六角 螺栓 M12X80 镀锌");
    EXPECT_DOUBLE_EQ(form.lines().value(0, "sl").toDouble(), 1250);
    EXPECT_DOUBLE_EQ(form.lines().value(0, "dj").toDouble(), 98765.43);
    // 98765.43 × 1250 = 123456787.5: the purchase price of the goods times the quantity from the
    // settings.
    EXPECT_DOUBLE_EQ(form.lines().value(0, "je").toDouble(), 123456787.5);
    // Selecting first lets the typed keys replace whatever the box already holds.
    line(form, "cxyje")->selectAll();
    QTest::keyClicks(line(form, "cxyje"), "100000000.25");
    QApplication::processEvents();
    form.grab().save(sd::test::OperatorScreen::shotFolder() + "/receipt-entry.png");
    form.saveButton()->click();
    // Kept in a variable of the test because the form is closed by the time the checks after add()
    // need the number.
    number = form.header()->number();
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_TRUE(form.auditButton()->isEnabled());
    EXPECT_TRUE(form.printButton()->isEnabled());
    EXPECT_TRUE(form.newButton()->isEnabled());
    // The saved receipt is shown read-only: no box, line tool or cell
    // takes input.
    EXPECT_FALSE(line(form, "wldwbh")->isEnabled() && !line(form, "wldwbh")->isReadOnly());
    EXPECT_FALSE(combo(form, "ckmc")->isEnabled());
    // Passes if the box is either disabled or read-only, since both keep input out.
    EXPECT_FALSE(line(form, "cxyje")->isEnabled() && !line(form, "cxyje")->isReadOnly());
    EXPECT_FALSE(form.lineEditor()->codeBox()->isEnabled());
    EXPECT_FALSE(goodsButton->isEnabled());
    EXPECT_TRUE(form.lineEditor()->grid().isReadOnly());
    messages->expectQuestion("审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?", Answer::Yes);
    form.auditButton()->click();
    EXPECT_FALSE(form.auditButton()->isEnabled());
    // Closes the form, which lets list->add() return.
    form.quitButton()->click();
  });
  list->add();
  EXPECT_EQ(driver.shown(), 2);
  EXPECT_EQ(picker, (QStringList{"商品信息", "连续选择"}));
  EXPECT_EQ(messages->pending(), 0);
  ASSERT_EQ(number, numberToday(1));

  data::RecordSet& rows = list->headerRows();
  const int row = rows.currentRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(rows.value(row, "djbh").toString(), number);
  EXPECT_EQ(rows.value(row, "sfsh").toString(), "Y");
  EXPECT_DOUBLE_EQ(rows.value(row, "yje").toDouble(), 100000000.25);
  EXPECT_EQ(rows.value(row, "sfcw").toString(), "N");
  const QString voucher = rows.value(row, "cwdh").toString();
  EXPECT_TRUE(voucher.startsWith("YF")) << voucher.toStdString();
  // The order number and handler columns are compared through coalesce, so null and an empty text
  // both count as not filled.
  EXPECT_EQ(count("select count(*) from sp_fkdb where djbh = ? and lx = '应付款' and djlx = '自动生成' and yddh = ? "
                  "and sfsh = 'Y' and shrxm = '管理员' and ze = 100000000.25 and wldwbh = 'V1' "
                  "and coalesce(dddh, '') = '' and coalesce(jbrbh, '') = ''",
                  {voucher, number}),
            1);
  // The voucher's line shows the receipt as it stood before this payment: nothing paid and
  // 123456787.5 open. The payment of 100000000.25 leaves 123456787.5 - 100000000.25 = 23456787.25.
  EXPECT_EQ(count("select count(*) from sp_fkdjlb where djbh = ? and dh = ? and ze = 123456787.5 and yje = 0 "
                  "and wje = 123456787.5 and bckje = 100000000.25 and hsje = 23456787.25",
                  {voucher, number}),
            1);
}

TEST_F(TradeEntryFormTest, LookStepsThroughTheHostRowsOfTheKind) {
  storeReceipt("CJ2603050001");
  storeReceipt("CJ2603050002");
  storeReceipt("CT2603050001");  // a return in the same tables
  // Ordered by id, the rows follow the order of storing: the two receipts at 0 and 1, the return
  // at 2. The form starts on row 1, with a neighbour on each side.
  host.show(conn(), "select * from sp_cgjhb order by id");
  host.rows.setCurrentRow(1);
  auto form = open(dictionary::kLookMode);
  EXPECT_EQ(form->windowTitle(), "查看采购进货");
  EXPECT_EQ(line(*form, "djbh")->text(), "CJ2603050002");
  EXPECT_TRUE(form->previousButton()->isEnabled());
  EXPECT_TRUE(form->nextButton()->isEnabled());
  EXPECT_FALSE(combo(*form, "ckmc")->isEnabled());

  form->previousButton()->click();
  EXPECT_EQ(line(*form, "djbh")->text(), "CJ2603050001");
  EXPECT_FALSE(form->previousButton()->isEnabled());
  EXPECT_TRUE(form->nextButton()->isEnabled());

  form->nextButton()->click();
  EXPECT_EQ(host.rows.currentRow(), 1);
  // The button is enabled because a row follows, but that row is the return. The form says so and
  // closes instead of showing a document of another kind.
  messages->expectInformation("下一笔不是采购进货单!");
  form->nextButton()->click();
  EXPECT_FALSE(form->isVisible());

  // A list of one document: neither way.
  host.show(conn(), "select * from sp_cgjhb where djbh = 'CJ2603050001'");
  // The only row is both first and last, so there is nothing to step to in either direction.
  auto single = open(dictionary::kLookMode);
  EXPECT_FALSE(single->previousButton()->isEnabled());
  EXPECT_FALSE(single->nextButton()->isEnabled());
}

}  // namespace
}  // namespace sd::purchase::test
