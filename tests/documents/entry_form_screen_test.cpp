// Every entry form, new and shown, at 1366×768: the form fits the room the
// main window leaves at that size, with its buttons, every header row and the
// payment row in view.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <utility>
#include <memory>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/ui/MainWindow.h"
#include "finance/FinanceWindows.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/GoodsPanel.h"
#include "purchase/ReceiptDocument.h"
#include "sales/ShipmentDocument.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"
#include "tests/documents/stored_documents.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/GridGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::entry_form_screen_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class EntryFormScreenTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // Every box a form can show: the goods panel, the salespersons, the
    // currency.
    session::sysSettings().goodsPanelEnabled = 1;
    session::sysSettings().salesPerformanceEnabled = 1;
    session::sysSettings().multiCurrencyEnabled = 1;
    goods::registerDocumentGoodsServices();
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    stock::registerStockWindows();
    finance::registerFinanceWindows();
    requisitions::registerRequisitionWindows();
  }

  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

// Where `w` lies in `form`.
QRect placeIn(const QWidget* w, const QWidget* form) { return {w->mapTo(form, QPoint(0, 0)), w->size()}; }

TEST_F(EntryFormScreenTest, EveryFormFitsTheScreenWithItsRowsAndButtonsInView) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  const QSize room = main.mdiArea()->size();
  int forms = 0;
  for (const DocumentDescriptor* d : documentDescriptors()) {
    for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
    conn().exec(u"delete from "_s + d->headerTable());
    sd::test::storeTwoLineDocument(conn(), *d);
    host.rows.setQuery(conn(), d->headerSql());
    host.rows.open();
    host.rows.setCurrentRow(0);
    for (const QString& mode : {dictionary::kAddMode, dictionary::kLookMode}) {
      SCOPED_TRACE((d->name + u' ' + mode).toStdString());
      DocumentEntryForm form(*d, host, mode, &main);
      const QSize size = entryFormSize(mode, room);
      form.resize(size);
      form.show();
      QApplication::processEvents();
      ++forms;
      EXPECT_LE(form.width(), room.width());
      EXPECT_LE(form.height(), room.height());
      EXPECT_EQ(form.size(), size);

      // What the operator must see whole: the buttons of the mode, every
      // header box shown with its caption, the payment row, each line grid
      // with its titles and footers.
      QList<const QWidget*> seen;
      const bool looking = mode == dictionary::kLookMode;
      for (const QPushButton* b : looking ? QList<QPushButton*>{form.previousButton(), form.nextButton(),
                                                                 form.lookQuitButton()}
                                          : QList<QPushButton*>{form.saveButton(), form.quitButton()}) {
        seen << b;
      }
      for (const HeaderBox& b : d->header) {
        const QWidget* box = form.header()->box(b.column);
        const QWidget* label = form.header()->label(b.column);
        if (box && box->isVisible()) seen << box;
        if (label && label->isVisible()) seen << label;
      }
      if (const QGroupBox* payment = form.header()->paymentGroup()) seen << payment;
      for (int set = 0; set < form.lineSetCount(); ++set) seen << &form.lineEditor(set)->grid();
      for (const QWidget* w : seen) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QRect at = placeIn(w, &form);
        EXPECT_TRUE(form.rect().contains(at)) << at.y() << "+" << at.height() << " in " << form.height();
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
      }
    }
  }
  EXPECT_GE(forms, 2 * 30);
}

// The document number stands out on every form: the number itself bold and
// blue, its caption bold too but on the trade forms, where it is blue as
// the other captions are.
TEST_F(EntryFormScreenTest, TheNumberAndItsCaptionAreBold) {
  const QStringList trade = {u"cgsq"_s, u"cgdd"_s, u"cgjh"_s, u"cgth"_s, u"cghh"_s,
                             u"xsbj"_s, u"xsdd"_s, u"xsch"_s, u"xsth"_s, u"xshh"_s};
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  for (const DocumentDescriptor* d : documentDescriptors()) {
    SCOPED_TRACE(d->name.toStdString());
    DocumentEntryForm form(*d, host, dictionary::kAddMode, &main);
    form.show();
    QApplication::processEvents();
    const QWidget* label = form.header()->label(u"djbh"_s);
    const QWidget* box = form.header()->box(u"djbh"_s);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(label->font().bold(), !trade.contains(d->code()));
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::blue));
    // Only the number: the date beside it keeps the usual caption.
    if (const QWidget* date = form.header()->label(u"kdrq"_s)) { EXPECT_FALSE(date->font().bold()); }
  }
}

// A line refused for its goods code says so once. Escape then drops a new
// line without saying it again, the next Escape is the form's; a changed
// line refused stays, and leaving the form by "退出&Q" asks only whether to
// leave unsaved, without the line's refusal once more.
TEST_F(EntryFormScreenTest, ARefusedLineIsRefusedOnceAndANewOneGoesOnOneEscape) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  conn().exec(u"delete from sp_cgjhjlb"_s);
  conn().exec(u"delete from sp_cgjhb"_s);
  host.rows.setQuery(conn(), purchase::purchaseReceipts().headerSql());
  host.rows.open();
  DocumentEntryForm form(purchase::purchaseReceipts(), host, dictionary::kAddMode, &main);
  form.resize(entryFormSize(dictionary::kAddMode, main.mdiArea()->size()));
  form.show();
  QApplication::processEvents();
  LineEditor& editor = *form.lineEditor();
  grid::DataGrid& grid = editor.grid();
  data::RecordSet& lines = editor.lines();
  const auto at = [&lines](int row, const char* field) { return lines.index(row, lines.fieldIndex(QString::fromLatin1(field))); };
  const QString refusal = u"没有这个商品编号的商品信息!"_s;
  int escapes = 0;
  QObject::connect(&editor, &LineEditor::escapePressed, [&escapes] { ++escapes; });

  grid.setFocus();
  sd::test::pressKey(&grid, Qt::Key_Down);  // a new line
  ASSERT_EQ(lines.rowCount(), 1);
  ASSERT_TRUE(lines.setData(at(0, "spbh"), u"NONE"_s));
  messages->expectInformation(refusal);
  grid.setCurrentIndex(at(0, "sl"));
  EXPECT_EQ(messages->pending(), 0);
  sd::test::pressKey(&grid, Qt::Key_Escape);
  EXPECT_EQ(lines.rowCount(), 0);
  EXPECT_EQ(escapes, 0);
  EXPECT_TRUE(form.isVisible());
  sd::test::pressKey(&grid, Qt::Key_Escape);
  EXPECT_EQ(escapes, 1);

  // A posted line changed to an unknown code.
  editor.codeBox()->setText(u"G1"_s);
  editor.addLine();
  ASSERT_EQ(lines.rowCount(), 1);
  grid.setFocus();
  grid.setCurrentIndex(at(0, "spbh"));
  ASSERT_TRUE(lines.setData(at(0, "spbh"), u"NONE"_s));
  messages->expectInformation(refusal);
  grid.setCurrentIndex(at(0, "sl"));
  EXPECT_EQ(messages->pending(), 0);
  // Nothing of the former goods stands beside the code refused.
  EXPECT_EQ(lines.value(0, u"spbh"_s).toString(), u"NONE"_s);
  for (const char* field : {"spmc", "spdwmc", "sptxm", "spflmc", "sl", "dj", "je"}) {
    EXPECT_TRUE(lines.index(0, lines.fieldIndex(QString::fromLatin1(field))).data().toString().isEmpty()) << field;
  }
  messages->expectQuestion(u"数据没有保存,真的要退出吗?"_s, ui::Answer::Yes);
  sd::test::click(form.quitButton(), form.quitButton()->rect().center());
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
}

// A firm's goods: a code of 15 characters and a name of 24 with spaces.
const QString kFirmCode = u"A001-2026-00017"_s;
const QString kFirmName = u"不锈钢六角螺栓 M8×40 每盒500只 A级品"_s;

// The operator adds a line of goods by the code box, then a line in the grid
// (Down on the last line) and types the same code into it. The kinds of the
// stock documents entered like the stock adjustment complete the new line
// from the goods like any other; the trade documents and the other receipts
// and issues take the code of the line the cursor stood on as the line's
// own, and leave the new line as typed.
TEST_F(EntryFormScreenTest, ALineAddedInTheGridWithTheCodeAboveIsCompletedWhereItsKindSaysSo) {
  conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj) values (?, ?, '盒', 12.8, 19.5)"_s,
              {kFirmCode, kFirmName});
  const QStringList completing{u"kctz"_s,  u"spdb"_s, u"scrk"_s, u"zzycx"_s, u"lld"_s,   u"llghd"_s,
                               u"lyd"_s,   u"lyghd"_s, u"jrd"_s, u"jrghd"_s, u"jcd"_s,   u"jcghd"_s,
                               u"zsd"_s,   u"hzd"_s,  u"wfjgrk"_s, u"wfjgck"_s};
  const QStringList leaving{u"cgsq"_s, u"cgdd"_s, u"cgjh"_s, u"cgth"_s, u"cghh"_s, u"xsbj"_s, u"xsdd"_s,
                            u"xsch"_s, u"xsth"_s, u"xshh"_s, u"sprk"_s, u"spck"_s};
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  QStringList seen;
  for (const DocumentDescriptor* d : documentDescriptors()) {
    // The stocktake counts its lines in a form of its own.
    if (!d->lineSets().first().carriesGoods() || d->code() == u"sppd"_s) continue;
    SCOPED_TRACE(d->name.toStdString());
    seen << d->code();
    host.rows.setQuery(conn(), d->headerSql());
    host.rows.open();
    DocumentEntryForm form(*d, host, dictionary::kAddMode, &main);
    form.resize(entryFormSize(dictionary::kAddMode, main.mdiArea()->size()));
    form.show();
    QApplication::processEvents();
    LineEditor& editor = *form.lineEditor();
    grid::DataGrid& grid = editor.grid();
    data::RecordSet& lines = editor.lines();
    const auto at = [&lines](int row, const char* field) {
      return lines.index(row, lines.fieldIndex(QString::fromLatin1(field)));
    };
    editor.codeBox()->setText(kFirmCode);
    editor.addLine();
    ASSERT_EQ(lines.rowCount(), 1);
    ASSERT_EQ(lines.value(0, u"spmc"_s).toString(), kFirmName);
    grid.setFocus();
    grid.setCurrentIndex(at(0, "spbh"));
    sd::test::pressKey(&grid, Qt::Key_Down);
    ASSERT_EQ(lines.rowCount(), 2);
    ASSERT_TRUE(lines.setData(at(1, "spbh"), kFirmCode));
    grid.setCurrentIndex(at(1, "sl"));
    QApplication::processEvents();
    EXPECT_EQ(messages->pending(), 0);
    const bool completed = completing.contains(d->code());
    EXPECT_EQ(lines.value(1, u"spmc"_s).toString(), completed ? kFirmName : QString());
    EXPECT_EQ(lines.value(1, u"spdwmc"_s).toString(), completed ? u"盒"_s : QString());
  }
  // Every kind was tried, and each is named above.
  std::sort(seen.begin(), seen.end());
  QStringList named = completing + leaving;
  std::sort(named.begin(), named.end());
  EXPECT_EQ(seen, named);
}

// In 库存调整 the operator enters a line by the code box and a second one of
// the same goods in the grid, typed into the new line's code cell: the new
// line is completed (name, unit, price) and the document saves both.
TEST_F(EntryFormScreenTest, AnAdjustmentsSecondLineOfTheSameGoodsTypedInTheGridIsCompletedAndSaved) {
  conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj) values (?, ?, '盒', 12.8, 19.5)"_s,
              {kFirmCode, kFirmName});
  conn().exec(u"delete from sp_kctzjlb"_s);
  conn().exec(u"delete from sp_kctzb"_s);
  sd::test::OperatorScreen screen;
  auto* list = screen.openAs<DocumentListWindow>(u"kcgl_kctzgl"_s);
  ASSERT_TRUE(list);
  sd::test::ModalDriver modals;
  bool saved = false;
  modals.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    LineEditor& editor = *form.lineEditor();
    QTest::keyClicks(editor.codeBox(), kFirmCode);
    QTest::keyClick(editor.codeBox(), Qt::Key_Return);
    ASSERT_EQ(editor.lines().rowCount(), 1);
    grid::DataGrid& grid = editor.grid();
    const data::RecordSet& lines = editor.lines();
    grid.setFocus();
    grid.setCurrentIndex(lines.index(0, lines.fieldIndex(u"spbh"_s)));
    sd::test::pressKey(&grid, Qt::Key_Down);
    ASSERT_EQ(lines.rowCount(), 2);
    sd::test::doubleClickCell(grid, 1, u"spbh"_s);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    QTest::keyClicks(cell, kFirmCode);
    QTest::keyClick(cell, Qt::Key_Return);
    // The cell's editor goes after the key; the line is posted once it has.
    for (int waited = 0; waited < 2000 && lines.value(1, u"spmc"_s).toString().isEmpty(); waited += 20) {
      QTest::qWait(20);
    }
    EXPECT_EQ(lines.value(1, u"spmc"_s).toString(), kFirmName);
    EXPECT_EQ(lines.value(1, u"spdwmc"_s).toString(), u"盒"_s);
    EXPECT_DOUBLE_EQ(lines.value(1, u"dj"_s).toDouble(), 19.5);  // the retail price, the kind's default
    messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, ui::Answer::Yes);
    saved = form.saveDocument();
    EXPECT_EQ(messages->pending(), 0);
  });
  list->run(ui::ListCommand::Add);
  EXPECT_EQ(modals.shown(), 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_kctzjlb where spbh = ? and spmc = ? and spdwmc = '盒' and dj = 19.5"_s,
                          {kFirmCode, kFirmName}).toInt(),
            2);
}

// The operator lists the unaudited receipts, enters a receipt from the list,
// saves it and audits it from the form: "审核&W" is then disabled, and the
// list keeps the receipt current, audited and blue.
TEST_F(EntryFormScreenTest, AReceiptAuditedFromItsFormStaysInAListOfUnauditedOnes) {
  conn().exec(u"delete from sp_cgjhjlb"_s);
  conn().exec(u"delete from sp_cgjhb"_s);
  sd::test::OperatorScreen screen;
  auto* list = screen.openAs<DocumentListWindow>(u"cggl_cgjhgl"_s);
  ASSERT_TRUE(list);
  sd::test::ModalDriver modals;
  modals.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& f) {
    for (const char* tick : {"kdrq", "kdrq_to"}) {
      if (QCheckBox* box = f.dateTick(QString::fromLatin1(tick))) box->setChecked(false);
    }
    f.textBox(u"sfsh"_s)->setText(u"N"_s);
    f.textBox(u"sfzf"_s)->setText(u"N"_s);
    f.apply();
  });
  list->find();
  data::RecordSet& rows = list->headerRows();
  ASSERT_EQ(rows.rowCount(), 0);
  QString number;
  bool auditOff = false;
  modals.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.header()->lineBox(u"jbrbh"_s)->setText(u"R1"_s);
    form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    form.header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
    form.header()->partnerConfirmed();
    form.header()->comboBox(u"lxr_xm"_s)->setEditText(contactItem(u"李四"_s));
    LineEditor& editor = *form.lineEditor();
    editor.codeBox()->setText(u"G1"_s);
    editor.addLine();
    ASSERT_EQ(editor.lines().rowCount(), 1);
    messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, ui::Answer::Yes);
    ASSERT_TRUE(form.saveDocument());
    number = form.header()->number();
    ASSERT_TRUE(form.auditButton()->isEnabled());
    messages->expectQuestion(u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
                             ui::Answer::Yes);
    sd::test::click(form.auditButton(), form.auditButton()->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(messages->pending(), 0);
    auditOff = !form.auditButton()->isEnabled();
    sd::test::click(form.quitButton(), form.quitButton()->rect().center());
    QApplication::processEvents();
  });
  list->run(ui::ListCommand::Add);
  EXPECT_EQ(modals.shown(), 2);
  ASSERT_FALSE(number.isEmpty());
  EXPECT_TRUE(auditOff);
  EXPECT_EQ(conn().scalar(u"select sfsh from sp_cgjhb where djbh = ?"_s, {number}).toString(), u"Y"_s);
  ASSERT_EQ(rows.rowCount(), 1);
  ASSERT_EQ(rows.currentRow(), 0);
  EXPECT_EQ(rows.value(0, u"djbh"_s).toString(), number);
  EXPECT_EQ(rows.value(0, u"sfsh"_s).toString(), u"Y"_s);
  EXPECT_EQ(list->headerGrid().rowColors()(rows, 0).text, QColor(Qt::blue));
}

// The account a document was paid from and the amount paid, of nine digits
// with decimals, show whole in the payment row, in the form that shows the
// document and in the one that changes it.
TEST_F(EntryFormScreenTest, ThePaymentRowShowsTheWholeAccountName) {
  const QString account = u"中国工商银行北京分行营业部基本户"_s;
  conn().exec(u"insert into sp_zhxxb (zhmc) values (?)"_s, {account});
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  int forms = 0;
  for (const DocumentDescriptor* d : documentDescriptors()) {
    if (!d->hasPaymentGroup() || !d->box(HeaderRole::Account)) continue;
    for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
    conn().exec(u"delete from "_s + d->headerTable());
    sd::test::storeTwoLineDocument(conn(), *d);
    conn().exec(u"update "_s + d->headerTable() + u" set zhmc = ?"_s, {account});
    const QString paid = d->box(HeaderRole::PaidNow) ? d->box(HeaderRole::PaidNow)->column : QString();
    if (!paid.isEmpty()) conn().exec(u"update "_s + d->headerTable() + u" set "_s + paid + u" = 123456789.25"_s);
    host.rows.setQuery(conn(), d->headerSql());
    host.rows.open();
    host.rows.setCurrentRow(0);
    for (const QString& mode : {dictionary::kLookMode, dictionary::kUpdateMode}) {
      SCOPED_TRACE((d->name + u' ' + mode).toStdString());
      DocumentEntryForm form(*d, host, mode, &main);
      form.resize(entryFormSize(mode, main.mdiArea()->size()));
      form.show();
      QApplication::processEvents();
      ++forms;
      auto* box = qobject_cast<QComboBox*>(form.header()->box(u"zhmc"_s));
      ASSERT_TRUE(box);
      ASSERT_TRUE(box->isVisible());
      EXPECT_EQ(box->currentText(), account);
      QStyleOptionComboBox option;
      option.initFrom(box);
      option.editable = true;
      const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
      EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(account)) << box->width();
      EXPECT_TRUE(form.rect().contains(QRect(box->mapTo(&form, QPoint(0, 0)), box->size())));
      if (paid.isEmpty()) continue;
      auto* amount = qobject_cast<QLineEdit*>(form.header()->box(paid));
      ASSERT_TRUE(amount);
      EXPECT_TRUE(amount->text().remove(u',').startsWith(u"123456789.25"_s)) << amount->text().toStdString();
      constexpr int kTextMargins = 4;
      EXPECT_GE(amount->contentsRect().width() - kTextMargins, amount->fontMetrics().horizontalAdvance(amount->text()))
          << amount->text().toStdString();
    }
  }
  EXPECT_GE(forms, 2 * 8);
}

// "修改&E" and "查看&V" open with the first line current and its goods in
// the goods panel, before any line is clicked.
TEST_F(EntryFormScreenTest, TheGoodsPanelShowsTheFirstLinesGoodsAsTheFormOpens) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  for (const DocumentDescriptor* d : {&purchase::purchaseReceipts(), &sales::salesShipments()}) {
    for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
    conn().exec(u"delete from "_s + d->headerTable());
    sd::test::storeTwoLineDocument(conn(), *d);
    host.rows.setQuery(conn(), d->headerSql());
    host.rows.open();
    host.rows.setCurrentRow(0);
    for (const QString& mode : {dictionary::kUpdateMode, dictionary::kLookMode}) {
      SCOPED_TRACE((d->name + u' ' + mode).toStdString());
      DocumentEntryForm form(*d, host, mode, &main);
      form.resize(entryFormSize(mode, main.mdiArea()->size()));
      form.show();
      QApplication::processEvents();
      const data::RecordSet& lines = form.lineEditor()->lines();
      ASSERT_GE(lines.rowCount(), 2);
      EXPECT_EQ(lines.currentRow(), 0);
      auto* panel = qobject_cast<goods::GoodsPanel*>(form.lineEditor()->panel());
      ASSERT_TRUE(panel);
      EXPECT_TRUE(panel->isVisible());
      EXPECT_EQ(lines.value(0, u"spbh"_s).toString(), u"G1"_s);
      EXPECT_EQ(panel->code(), u"G1"_s);
    }
  }
}

// The operator types the amount of a supplier's invoice into the "金额" cell
// over the quantity times the price: the line keeps it, the "合计" row adds
// it up, and the save stores it as typed, with the quantity and price as
// typed too.
TEST_F(EntryFormScreenTest, AnAmountTypedIntoTheLineIsKeptAddedUpAndSaved) {
  const QString code = u"SP-20261201-849"_s;
  const QString name = u"不锈钢六角螺栓 M8×40 每盒500只 A级"_s;
  conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc, spjj) values (?, ?, '盒', 0)"_s, {code, name});
  const struct {
    const char* sl;
    const char* dj;
    const char* je;  // typed over the quantity times the price
    double sl_, dj_, je_;
    const char* total;  // the "合计" row under 金额
  } cases[] = {
      {"7", "12.80", "89", 7, 12.8, 89, "89"},
      {"12500", "19789.41", "247000000.5", 12500, 19789.41, 247000000.5, "247000000.5"},
      {"4", "2.5", "12", 4, 2.5, 12, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.je);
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
      form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
      form.header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
      form.header()->partnerConfirmed();
      form.header()->comboBox(u"lxr_xm"_s)->setEditText(contactItem(u"李四"_s));
      LineEditor& editor = *form.lineEditor();
      QTest::keyClicks(editor.codeBox(), code);
      QTest::keyClick(editor.codeBox(), Qt::Key_Return);
      ASSERT_EQ(editor.lines().rowCount(), 1);
      grid::DataGrid& grid = editor.grid();
      for (const auto& [field, typed] : {std::pair{"sl", c.sl}, std::pair{"dj", c.dj}, std::pair{"je", c.je}}) {
        SCOPED_TRACE(field);
        sd::test::doubleClickCell(grid, 0, QString::fromLatin1(field));
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, QString::fromLatin1(typed));
        QTest::keyClick(cell, Qt::Key_Return);
        QApplication::processEvents();
      }
      // Another cell taken: the line is posted as it stands.
      sd::test::doubleClickCell(grid, 0, u"bz"_s);
      QApplication::processEvents();
      ASSERT_TRUE(editor.postLine());
      const data::RecordSet& lines = editor.lines();
      EXPECT_DOUBLE_EQ(lines.value(0, u"sl"_s).toDouble(), c.sl_);
      EXPECT_DOUBLE_EQ(lines.value(0, u"dj"_s).toDouble(), c.dj_);
      EXPECT_DOUBLE_EQ(lines.value(0, u"je"_s).toDouble(), c.je_);
      EXPECT_EQ(grid.footerText(u"je"_s, 1), QString::fromLatin1(c.total));
      saved = form.saveDocument();
      QApplication::processEvents();
    });
    list->run(ui::ListCommand::Add);
    EXPECT_EQ(modals.shown(), 1);
    ASSERT_TRUE(saved);
    const auto stored = conn().queryOne(u"select l.sl, l.dj, l.je, h.ze from sp_cgjhjlb l "
                                        "join sp_cgjhb h on h.djbh = l.djbh where l.spbh = ?"_s,
                                        {code});
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->value(0).toDouble(), c.sl_);
    EXPECT_DOUBLE_EQ(stored->value(1).toDouble(), c.dj_);
    EXPECT_DOUBLE_EQ(stored->value(2).toDouble(), c.je_);
    EXPECT_DOUBLE_EQ(stored->value(3).toDouble(), c.je_);
  }
}

}  // namespace
}  // namespace sd::document::entry_form_screen_test
