// The allocation lines of both voucher kinds: the refusals of the number box
// and of a number typed into the grid, the check of every line again at
// save, and the form's boxes shown by the voucher's type and its lines.

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <gmock/gmock.h>

#include <QLabel>

#include <QApplication>
#include <QTest>
#include <QPushButton>

#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/SettlementPicker.h"
#include "core/document/windows/SourcePicker.h"
#include "core/document/windows/DocumentStore.h"
#include "core/grid/DataGrid.h"
#include "core/ui/MainWindow.h"
#include <QLineEdit>
#include <QRegularExpression>
#include <QMdiArea>
#include "tests/finance/voucher_fixture.h"
#include "tests/support/ModalDriver.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class AllocationLinesTest : public VoucherFixture {
 protected:
  // Types `number` into a new line of the grid and posts it: whether it was
  // posted.
  static bool typeIntoGrid(document::DocumentEntryForm& form, const QString& number) {
    grid::DataGrid& grid = form.lineEditor()->grid();
    grid.setFocus();
    sd::test::pressKey(&grid, Qt::Key_Down);
    data::LineSet& lines = form.lines();
    lines.setData(lines.index(lines.rowCount() - 1, lines.fieldIndex(u"dh"_s)), number);
    return form.lineEditor()->postLine();
  }
};

// Each refusal on both sides and both paths: the number box ("增行&Y") and a
// number typed into the grid. A refused number adds no line.
TEST_F(AllocationLinesTest, NumbersTheVoucherMayNotSettleAreRefusedOnBothPaths) {
  const struct {
    const char* what;
    const char16_t* number;  // the receipt side's; the payment side's has its prefixes
    const char16_t* box;     // the refusal, %1 the documents' name
    const char16_t* grid;
  } cases[] = {
      {"another partner's", u"XC2", u"此%1不是属于此往来单位的!", u"此%1不是属于此往来单位的!"},
      {"unaudited", u"XC3", u"此%1没有审核,不能使用!", u"此%1没有审核,不能使用!"},
      {"void", u"XC4", u"此%1已经作废,不能使用!", u"此%1已经作废,不能使用!"},
      {"not there", u"XC9", u"无此%1!", u"没有这个%1!"},
      {"an order, settled in advance only", u"XD1", u"无此%1!", u"没有这个%1!"},
      {"of the other side", u"CJ1", u"无此%1!", u"没有这个%1!"},
  };
  for (const Side* side : {&kReceipts, &kPayments}) {
    const bool payment = side == &kPayments;
    const auto onSide = [payment](QString number) {
      if (!payment) return number;
      if (number.startsWith(u"X"_s)) return number.replace(u"XC"_s, u"CJ"_s).replace(u"XD"_s, u"CD"_s);
      return number.replace(u"CJ"_s, u"XC"_s);
    };
    const QString documents = QString::fromUtf8(side->documents);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(side->name) + ": " + c.what);
      auto form = newVoucher(side->descriptor(), u"应"_s + QString::fromUtf8(side->name));
      const QString number = onSide(QString::fromUtf16(c.number));
      messages->expectInformation(QString::fromUtf16(c.box).arg(documents));
      addByNumber(*form, number);
      EXPECT_EQ(form->lines().rowCount(), 0);
      messages->expectInformation(QString::fromUtf16(c.grid).arg(documents));
      EXPECT_FALSE(typeIntoGrid(*form, number));
      EXPECT_TRUE(form->lines().value(0, u"rq"_s).isNull());  // nothing filled
      EXPECT_EQ(messages->pending(), 0);
    }
    SCOPED_TRACE(std::string(side->name) + ": twice, and an advance");
    auto form = newVoucher(side->descriptor(), u"应"_s + QString::fromUtf8(side->name));
    const QString first = onSide(u"XC1"_s);
    addByNumber(*form, first);
    ASSERT_EQ(form->lines().rowCount(), 1);
    messages->expectInformation(QString::fromUtf8(side->name) + u"单中已经添加了这个"_s + documents + u",不能重复添加!"_s);
    addByNumber(*form, first.toLower());
    EXPECT_EQ(form->lines().rowCount(), 1);
    // Typed twice into the grid: the save refuses it.
    ASSERT_TRUE(typeIntoGrid(*form, first));
    messages->expectInformation(u"网格中存在"_s + documents + first + u"重复,请删除后再保存!"_s);
    EXPECT_FALSE(form->saveDocument());
    form->lines().removeRows(1, 1);

    const QString advance = u"预"_s + QString::fromUtf8(side->name);
    const QString type = QString::fromUtf8(side->name) + u"类型为"_s + advance;
    form->header()->comboBox(u"lx"_s)->setEditText(advance);
    messages->expectInformation(type + u"的,不用添加"_s + documents + u"!"_s);
    addByNumber(*form, onSide(u"XT1"_s));
    messages->expectInformation(type + u",请不要添加"_s + documents + u"!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(count(u"select count(*) from "_s + side->descriptor().headerTable()), 0);
    EXPECT_EQ(messages->pending(), 0);
  }
}

// A picker appends a document by its number (the form's line target): the
// line is filled from the document and refused like a typed one.
TEST_F(AllocationLinesTest, APickerAppendsByNumberThroughTheLineTarget) {
  auto form = newVoucher(paymentVouchers(), u"应付款"_s);
  document::LineTarget& target = *form->lineEditor();
  ASSERT_TRUE(target.appendLine({{u"dh"_s, u"CH1"_s}}));
  ASSERT_EQ(form->lines().rowCount(), 1);
  EXPECT_DOUBLE_EQ(form->lines().value(0, u"ze"_s).toDouble(), -400);
  EXPECT_DOUBLE_EQ(form->lines().value(0, u"bckje"_s).toDouble(), -400);
  EXPECT_FALSE(form->lines().value(0, u"rq"_s).isNull());
  messages->expectInformation(u"此采购单据不是属于此往来单位的!"_s);
  EXPECT_FALSE(target.appendLine({{u"dh"_s, u"CJ2"_s}}));
  EXPECT_EQ(messages->pending(), 0);
}

// Each side's form offers the picker of the documents it settles on the
// lines' button "<documents>&E".
TEST_F(AllocationLinesTest, EachSideOffersThePickerOfTheDocumentsItSettles) {
  for (const auto& [vouchers, documents] : {std::pair{&receiptVouchers(), u"销售单据"_s},
                                            std::pair{&paymentVouchers(), u"采购单据"_s}}) {
    auto form = newVoucher(*vouchers, vouchers == &receiptVouchers() ? u"应收款"_s : u"应付款"_s);
    QStringList entries;
    for (const QAction* a : form->lineEditor()->otherMenu()->actions()) entries << a->text();
    EXPECT_EQ(entries, QStringList{documents});
    // On a button of its own, named for the documents, where goods lines
    // have their goods picker.
    const auto* button = form->findChild<QToolButton*>(u"SpeedButton8"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), documents + u"&E"_s);
    EXPECT_EQ(button->menu(), nullptr);
  }
}

// The ellipsis of a line's number opens the documents' picker in its
// replace mode: one pick rewrites the line the cursor is on (the first line
// of a voucher without lines) and closes the picker; a document named by
// another line is refused by the save only. An advance refuses the ellipsis
// and the picker button, each in its own words, before any picker shows.
TEST_F(AllocationLinesTest, TheNumbersEllipsisPicksOneDocumentIntoTheCurrentLine) {
  using document::SettlementPicker;
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const bool payment = side == &kPayments;
    const QString first = payment ? u"CJ1"_s : u"XC1"_s;
    const QString back = payment ? u"CT1"_s : u"XT1"_s;
    auto form = newVoucher(side->descriptor(), u"应"_s + QString::fromUtf8(side->name));
    grid::DataGrid& grid = form->lineEditor()->grid();
    EXPECT_EQ(grid.titleTextColor(u"dh"_s), QColor(Qt::red));
    sd::test::ModalDriver modals;
    const auto pickOnce = [&](const QString& number) {
      modals.whenShown<SettlementPicker>([number](SettlementPicker& picker) {
        EXPECT_FALSE(picker.continuousBox()->isVisible());
        EXPECT_FALSE(picker.button(ui::ListCommand::PickAll)->isVisible());
        data::RecordSet& rows = picker.headerRows();
        for (int row = 0; row < rows.rowCount(); ++row) {
          if (rows.value(row, u"djbh"_s).toString() == number) rows.setCurrentRow(row);
        }
        picker.pick();
        EXPECT_FALSE(picker.isVisible());
      });
    };
    // No lines: the first one.
    pickOnce(back);
    form->lineEditor()->pickIntoLine();
    ASSERT_EQ(form->lines().rowCount(), 1);
    EXPECT_DOUBLE_EQ(form->lines().value(0, u"ze"_s).toDouble(), -200);

    // Through the cell's ellipsis: the current line rewritten.
    addByNumber(*form, first);
    ASSERT_EQ(form->lines().rowCount(), 2);
    const QModelIndex cell = form->lines().index(0, form->lines().fieldIndex(u"dh"_s));
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    QAction* ellipsis = nullptr;
    for (QLineEdit* box : grid.findChildren<QLineEdit*>()) {
      if (auto* a = box->findChild<QAction*>(u"ellipsis"_s)) ellipsis = a;
    }
    ASSERT_NE(ellipsis, nullptr);
    pickOnce(first);  // named by line 2 already: the replace does not ask
    ellipsis->trigger();
    for (int i = 0; i < 20 && modals.pending() > 0; ++i) QApplication::processEvents();
    ASSERT_EQ(form->lines().rowCount(), 2);
    EXPECT_EQ(form->lines().value(0, u"dh"_s).toString(), first);
    EXPECT_DOUBLE_EQ(form->lines().value(0, u"bckje"_s).toDouble(), 700);
    EXPECT_DOUBLE_EQ(form->lines().value(0, u"hsje"_s).toDouble(), 0);
    messages->expectInformation(u"网格中存在"_s + QString::fromUtf8(side->documents) + first + u"重复,请删除后再保存!"_s);
    EXPECT_FALSE(form->saveDocument());

    form->lines().removeRows(0, 2);
    const QString advance = u"预"_s + QString::fromUtf8(side->name);
    form->header()->comboBox(u"lx"_s)->setEditText(advance);
    const QString refused = QString::fromUtf8(side->name) + u"类型为"_s + advance + u"的,不用%1"_s +
                            QString::fromUtf8(side->documents) + u"!"_s;
    messages->expectInformation(refused.arg(u"导入"_s));
    form->lineEditor()->pickIntoLine();
    messages->expectInformation(refused.arg(u"选择"_s));
    form->findChild<QToolButton*>(u"SpeedButton8"_s)->click();
    EXPECT_EQ(modals.shown(), 2);
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The "▼" beside an advance's order box opens the order picker over the
// form's partner's audited, not void orders; a pick names the order in the
// box.
TEST_F(AllocationLinesTest, TheOrderBoxsButtonPicksTheAdvancesOrder) {
  exec("insert into sp_xsddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) values ('XD2', 'V3', 100, 0, 'Y', 'N'), "
       "('XD3', 'V1', 100, 0, 'N', 'N')");
  exec("insert into sp_cgddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) values ('CD2', 'V3', 100, 0, 'Y', 'N')");
  for (const auto& [side, order] : {std::pair{&kReceipts, u"XD1"_s}, std::pair{&kPayments, u"CD1"_s}}) {
    SCOPED_TRACE(side->name);
    auto form = newVoucher(side->descriptor(), u"预"_s + QString::fromUtf8(side->name));
    QPushButton* button = form->header()->pickButton(u"dddh"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    sd::test::ModalDriver modals;
    modals.whenShown<document::SourcePicker>([order](document::SourcePicker& picker) {
      data::RecordSet& rows = picker.headerRows();
      ASSERT_EQ(rows.rowCount(), 1);
      EXPECT_EQ(rows.value(0, u"djbh"_s).toString(), order);
      rows.setCurrentRow(0);
      picker.pick();
    });
    button->click();
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_EQ(form->header()->lineBox(u"dddh"_s)->text(), order);
    form->header()->comboBox(u"lx"_s)->setEditText(u"应"_s + QString::fromUtf8(side->name));
    EXPECT_FALSE(button->isVisible());
  }
}

// A line filled while its document could be named is looked up again at
// save: a document voided since, or of another partner than the one chosen
// later, stops the save with nothing written.
TEST_F(AllocationLinesTest, EveryLineIsCheckedAgainAtSave) {
  auto form = newVoucher(receiptVouchers(), u"应收款"_s);
  form->header()->lineBox(u"wldwbh"_s)->clear();
  addByNumber(*form, u"XC2"_s);  // V3's, accepted while no partner is chosen
  ASSERT_EQ(form->lines().rowCount(), 1);
  form->header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
  messages->expectInformation(u"XC2: 此销售单据不是属于此往来单位的!"_s);
  EXPECT_FALSE(form->saveDocument());
  form->header()->lineBox(u"wldwbh"_s)->setText(u"V3"_s);
  exec("update sp_xschb set sfzf = 'Y' where djbh = 'XC2'");
  messages->expectInformation(u"XC2: 此销售单据已经作废,不能使用!"_s);
  EXPECT_FALSE(form->saveDocument());
  EXPECT_EQ(count(u"select count(*) from sp_skdb"_s), 0);
  EXPECT_EQ(count(u"select count(*) from sp_skdjlb"_s), 0);
}

// A document stored without a date settles nothing until it has one: the
// save names the empty date by its column, on either side, and writes nothing.
TEST_F(AllocationLinesTest, ALineWithoutItsDocumentsDateIsRefusedAtSave) {
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const bool payment = side == &kPayments;
    const QString number = payment ? u"CJ1"_s : u"XC1"_s;
    conn().exec(u"update "_s + QLatin1String(side->documentTable) + u" set kdrq = null where djbh = ?"_s, {number});
    auto form = newVoucher(side->descriptor(), u"应"_s + QString::fromUtf8(side->name));
    addByNumber(*form, number);
    ASSERT_EQ(form->lines().rowCount(), 1);
    messages->expectInformation(payment ? u"网格中的进货日期不能为空!"_s : u"网格中的出货日期不能为空!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(count(payment ? u"select count(*) from sp_fkdjlb"_s : u"select count(*) from sp_skdjlb"_s), 0);
  }
}

// The order box shows only for an advance, the typed total only while
// there are no lines; a box hidden is stored empty.
TEST_F(AllocationLinesTest, TheOrderBoxShowsForAnAdvanceAndTheTotalWithoutLines) {
  auto form = newVoucher(paymentVouchers(), u"预付款"_s);
  QWidget* order = form->header()->box(u"dddh"_s);
  QWidget* total = form->header()->box(u"ze"_s);
  EXPECT_EQ(form->header()->findChild<QLabel*>(u"Edit76Label"_s)->text(), u"采购订单号"_s);
  EXPECT_TRUE(order->isVisible());
  EXPECT_TRUE(total->isVisible());
  form->header()->lineBox(u"dddh"_s)->setText(u"CD1"_s);
  form->header()->comboBox(u"lx"_s)->setEditText(u"应付款"_s);
  EXPECT_FALSE(order->isVisible());
  addByNumber(*form, u"CJ1"_s);
  EXPECT_FALSE(total->isVisible());
  form->lines().removeRows(0, 1);
  EXPECT_TRUE(total->isVisible());
  form->header()->lineBox(u"ze"_s)->setText(u"12.345"_s);
  ASSERT_TRUE(form->saveDocument());
  const auto row = conn().queryOne(u"select dddh, ze, lx from sp_fkdb"_s);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value(0).toString(), QString());
  EXPECT_DOUBLE_EQ(row->value(1).toDouble(), 12.35);
  EXPECT_EQ(row->value(2).toString(), u"应付款"_s);
}

// Without lines the total is typed and required, whatever the type, on
// both sides: its caption is red, and an empty box or one that is no
// number stops the save with nothing written. With lines the total is
// their sum and nothing is typed.
TEST_F(AllocationLinesTest, AVoucherWithoutLinesIsRefusedWithoutItsTotal) {
  const struct {
    const Side* side;
    QStringList types;
    QString document;  // a line's document, of type types[1]
    double sum;        // the line's amount as proposed
  } cases[] = {
      {&kReceipts, {u"预收款"_s, u"应收款"_s, u"其它收款"_s}, u"XC1"_s, 700},
      {&kPayments, {u"预付款"_s, u"应付款"_s, u"其它付款"_s}, u"CJ1"_s, 700},
  };
  for (const auto& c : cases) {
    const document::DocumentDescriptor& d = c.side->descriptor();
    const QString written = u"select count(*) from "_s + d.headerTable();
    for (const QString& type : c.types) {
      SCOPED_TRACE(type.toStdString());
      auto form = newVoucher(d, type);
      EXPECT_EQ(form->header()->label(u"ze"_s)->styleSheet(), u"color: red"_s);
      ASSERT_TRUE(form->header()->box(u"ze"_s)->isVisible());
      for (const auto& [typed, refusal] : {std::pair{u""_s, u"总额不能为空!"_s}, std::pair{u"  "_s, u"总额不能为空!"_s},
                                           std::pair{u"abc"_s, u"您输入的不是小数类型的总额!"_s}}) {
        form->header()->lineBox(u"ze"_s)->setText(typed);
        messages->expectInformation(refusal);
        EXPECT_FALSE(form->saveDocument());
        EXPECT_EQ(messages->pending(), 0);
      }
      EXPECT_EQ(count(written), 0);
    }
    auto form = newVoucher(d, c.types.at(1));
    addByNumber(*form, c.document);
    ASSERT_TRUE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_DOUBLE_EQ(conn().scalar(u"select ze from "_s + d.headerTable()).toDouble(), c.sum);
  }
}

// A saved voucher opened for a change shows its lines without the typed
// total; a changed amount is saved with the total and left amount following.
TEST_F(AllocationLinesTest, AChangedVoucherKeepsItsLinesAndTotalInStep) {
  {
    auto form = newVoucher(receiptVouchers(), u"应收款"_s);
    addByNumber(*form, u"XC1"_s);
    addByNumber(*form, u"XT1"_s);
    ASSERT_TRUE(form->saveDocument());
  }
  host.rows.setQuery(conn(), receiptVouchers().headerSql());
  host.rows.open();
  auto form = open(receiptVouchers(), dictionary::kUpdateMode);
  ASSERT_EQ(form->lines().rowCount(), 2);
  EXPECT_FALSE(form->header()->box(u"ze"_s)->isVisible());
  EXPECT_FALSE(form->header()->box(u"dddh"_s)->isVisible());
  data::LineSet& lines = form->lines();
  lines.setData(lines.index(0, lines.fieldIndex(u"bckje"_s)), u"100.005"_s);
  ASSERT_TRUE(form->lineEditor()->postLine());
  EXPECT_DOUBLE_EQ(lines.value(0, u"hsje"_s).toDouble(), 599.99);
  messages->expectQuestion(u"总额为负数,代表付款的意思,是否真的要保存?"_s, ui::Answer::Yes);
  ASSERT_TRUE(form->saveDocument());
  const auto row = conn().queryOne(u"select ze, djlx from sp_skdb"_s);
  EXPECT_DOUBLE_EQ(row->value(0).toDouble(), -99.99);
  EXPECT_EQ(row->value(1).toString(), u"手动生成"_s);
  EXPECT_DOUBLE_EQ(conn().scalar(u"select hsje from sp_skdjlb where dh = 'XC1'"_s).toDouble(), 599.99);
}

// A line the server refuses to write is named by the document it settles,
// on either side, and the voucher is not saved at all.
TEST_F(AllocationLinesTest, ALineThatCannotBeWrittenIsNamedByItsDocument) {
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const bool payment = side == &kPayments;
    const QString number = payment ? u"CJ1"_s : u"XC1"_s;
    const QString lineTable = payment ? u"sp_fkdjlb"_s : u"sp_skdjlb"_s;
    const QString headerTable = payment ? u"sp_fkdb"_s : u"sp_skdb"_s;
    document::DocumentStore store(conn(), side->descriptor());
    data::LineSet lines;
    store.openLines(lines, {});
    lines.appendRow({{"dh", number}, {"rq", QDate(2026, 3, 2)}, {"ze", 1000.0}, {"hsje", 700.0},
                     {"bz", QString(251, u'长')}});
    const QVariantMap header{{"kdrq", QDate(2026, 3, 5)}, {"wldwbh", "V1"}, {"wldwmc", "甲公司"},
                             {"lx", payment ? u"应付款"_s : u"应收款"_s}, {"ze", 700.0}};
    try {
      store.add(header, lines);
      ADD_FAILURE() << "saved";
    } catch (const document::DocumentSaveError& e) {
      EXPECT_EQ(e.text(), u"保存"_s + QString::fromUtf8(side->documents) + number + u"时出现错误!"_s);
    }
    EXPECT_EQ(conn().scalar(u"select count(*) from "_s + lineTable).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"select count(*) from "_s + headerTable).toInt(), 0);
  }
}

// Saving an automatic voucher again marks it changed by hand; the list asks
// before such an edit begins.
TEST_F(AllocationLinesTest, AnAutomaticVoucherAsksBeforeItIsEditedAndIsMarkedChangedByHand) {
  exec("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, yddh, sfsh, sfzf) values "
       "('YS2603010001', '2026-03-01', 'V1', '甲公司', '预收款', 50, '自动生成', 'XD1', 'N', 'N')");
  document::DocumentListWindow list(receiptVouchers());
  ASSERT_TRUE(list.isReady());
  const QString question = u"此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?"_s;
  messages->expectQuestion(question, ui::Answer::No);
  list.edit();  // no form opens
  EXPECT_EQ(messages->pending(), 0);

  document::DocumentStore store(conn(), receiptVouchers());
  data::LineSet lines;
  store.openLines(lines, u"YS2603010001"_s);
  store.update(u"YS2603010001"_s, store.version(u"YS2603010001"_s),
               {{"kdrq", QDate(2026, 3, 2)}, {"wldwbh", "V1"}, {"lx", "预收款"}, {"ze", 60.0}}, lines);
  const auto row = conn().queryOne(u"select djlx, yddh from sp_skdb"_s);
  EXPECT_EQ(row->value(0).toString(), u"自动转手动"_s);
  EXPECT_EQ(row->value(1).toString(), u"XD1"_s);
}

// The number of a document, twelve characters as the kinds number them,
// shows whole in the cell's editor beside its "…", on either side, in the
// main window at 1366×768.
TEST_F(AllocationLinesTest, TheNumberCellsEditorShowsATwelveCharacterNumberWhole) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const bool payment = side == &kPayments;
    const QString number = payment ? u"CJ2603050001"_s : u"XC2603050001"_s;
    exec(payment ? "update sp_cgjhb set djbh = 'CJ2603050001' where djbh = 'CJ1'"
                 : "update sp_xschb set djbh = 'XC2603050001' where djbh = 'XC1'");
    auto form = newVoucher(side->descriptor(), u"应"_s + QString::fromUtf8(side->name));
    form->resize(document::entryFormSize(dictionary::kAddMode, main.mdiArea()->size()));
    QApplication::processEvents();
    addByNumber(*form, number);
    ASSERT_EQ(form->lines().rowCount(), 1);
    grid::DataGrid& grid = form->lineEditor()->grid();
    const QModelIndex cell = form->lines().index(0, form->lines().fieldIndex(u"dh"_s));
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    QApplication::processEvents();
    QLineEdit* editor = nullptr;
    for (QLineEdit* box : grid.findChildren<QLineEdit*>()) {
      if (box->isVisible() && box->findChild<QAction*>(u"ellipsis"_s)) editor = box;
    }
    ASSERT_NE(editor, nullptr);
    // Where the text starts when nothing is scrolled away: the cursor of an
    // empty box. With the cursor after the whole number, the number must
    // still begin there.
    // (The box scrolls as it paints.)
    const auto cursorX = [editor] {
      editor->repaint();
      return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    editor->setText(QString());
    const int start = cursorX();
    editor->setText(number);
    editor->end(false);
    EXPECT_GE(cursorX() - start, editor->fontMetrics().horizontalAdvance(number) - 1);
    EXPECT_EQ(editor->text(), number);
  }
}

// A receivable receipt as the operator enters it: a shipment and a return
// typed into the number box, each confirmed with Enter, propose their whole
// open amounts (the return's negated); an amount typed over the proposal
// leaves the rest as 还剩金额, one above the open amount leaves a negative
// rest, and the voucher's total is the sum received now. A line receiving
// nothing is saved only after its question.
TEST_F(AllocationLinesTest, AReceiptVoucherTakesTheAmountsTypedOverTheOpenAmountsProposed) {
  exec("update sp_xschb set ze = 123456789.25, yje = 300.5 where djbh = 'XC1'");
  const struct {
    const char* what;
    QVariant shipmentNow;  // typed over the proposal; invalid: kept
    ui::Answer zeroAnswer;  // to the question of a line receiving nothing
    double rest;            // the shipment's 还剩金额
    double total;           // stored; -1: nothing stored
  } cases[] = {
      {"the proposal kept", QVariant(), ui::Answer::Yes, 0, 123456288.75},
      {"part received", 100000000.5, ui::Answer::Yes, 23456488.25, 99999800.5},
      {"more than open", 123456500.75, ui::Answer::Yes, -12, 123456300.75},
      {"nothing received, saved", 0.0, ui::Answer::Yes, 123456488.75, -200},
      {"nothing received, not saved", 0.0, ui::Answer::No, 123456488.75, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conn().exec(u"delete from sp_skdjlb"_s);
    conn().exec(u"delete from sp_skdb"_s);
    auto form = newVoucher(receiptVouchers(), u"应收款"_s);
    for (const QString& number : {u"XC1"_s, u"XT1"_s}) {
      QLineEdit* box = form->lineEditor()->codeBox();
      box->selectAll();
      QTest::keyClicks(box, number);
      QTest::keyClick(box, Qt::Key_Return);
    }
    data::LineSet& lines = form->lines();
    ASSERT_EQ(lines.rowCount(), 2);
    const auto shown = [&](int row) {
      QStringList out;
      for (const char* f : {"dh", "ze", "yje", "wje", "bckje", "hsje"}) out << lines.value(row, f).toString();
      return out.join(u' ');
    };
    EXPECT_EQ(shown(0), u"XC1 123456789.25 300.5 123456488.75 123456488.75 0"_s);
    EXPECT_EQ(shown(1), u"XT1 -200 0 -200 -200 0"_s);
    if (c.shipmentNow.isValid()) {
      lines.setCurrentRow(0);
      lines.setData(lines.index(0, lines.fieldIndex(u"bckje"_s)), c.shipmentNow);
      ASSERT_TRUE(form->lineEditor()->postLine());
    }
    EXPECT_DOUBLE_EQ(lines.value(0, "hsje").toDouble(), c.rest);
    if (c.shipmentNow.isValid() && c.shipmentNow.toDouble() == 0) {
      messages->expectQuestion(u"存在着一些销售单据的本次收款金额等于零,是否真的要保存?"_s, c.zeroAnswer);
    }
    if (c.total < 0 && c.zeroAnswer == ui::Answer::Yes) {
      messages->expectQuestion(u"总额为负数,代表付款的意思,是否真的要保存?"_s, ui::Answer::Yes);
    }
    EXPECT_EQ(form->saveDocument(), c.zeroAnswer == ui::Answer::Yes);
    EXPECT_EQ(messages->pending(), 0);
    if (c.zeroAnswer == ui::Answer::No) {
      EXPECT_EQ(conn().scalar(u"select count(*) from sp_skdb"_s).toInt(), 0);
      continue;
    }
    const QString number = form->header()->number();
    EXPECT_TRUE(number.startsWith(u"YS"_s)) << number.toStdString();
    EXPECT_EQ(conn()
                  .scalar(u"select concat_ws('/', ze, lx, djlx, coalesce(yddh, ''), coalesce(dddh, ''), sfsh, sfzf) "
                          "from sp_skdb where djbh = ?"_s,
                          {number})
                  .toString(),
              QString::number(c.total, 'f', 2).remove(QRegularExpression(u"\\.?0+$"_s)) +
                  u"/应收款/手动生成///N/N"_s);
    EXPECT_EQ(conn()
                  .scalar(u"select string_agg(concat_ws(' ', dh, ze, yje, wje, bckje, hsje), ', ' order by id) "
                          "from sp_skdjlb where djbh = ?"_s,
                          {number})
                  .toString(),
              u"XC1 123456789.25 300.5 123456488.75 "_s +
                  QString::number(c.shipmentNow.isValid() ? c.shipmentNow.toDouble() : 123456488.75, 'f', 2)
                      .remove(QRegularExpression(u"\\.?0+$"_s)) +
                  u" "_s + QString::number(c.rest, 'f', 2).remove(QRegularExpression(u"\\.?0+$"_s)) +
                  u", XT1 -200 0 -200 -200 0"_s);
  }
}

}  // namespace
}  // namespace sd::finance::test
