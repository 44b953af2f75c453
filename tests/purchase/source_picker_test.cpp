/*
 * Exercises the dialog that copies lines of stored documents into a purchase entry form. A test
 * writes source documents by SQL, obtains a picker over the open return form, makes a document and
 * line current with select(), then runs a command such as pick() or complete() and checks the
 * form, the list or the database. Messages and questions are scripted before the command that
 * raises them, and modal windows get their callback before they are opened. The picker's list is
 * read separately from the stored rows, so several tests change the database after listing to set
 * the two apart.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/SourcePickRules.h"
#include "core/grid/DataGrid.h"
#include "core/platform/PickerOptions.h"
#include "tests/purchase/source_picker_fixture.h"
#include "tests/support/GridGestures.h"
#include "tests/support/ModalDriver.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;

using document::SourcePicker;
using ui::Answer;
using ui::ListCommand;

// Each test starts with an empty return form in add mode. The form has to exist before a picker is
// asked for, because picker() hands form.get() to it.
class SourcePickerTest : public SourcePickerFixture {
 protected:
  void SetUp() override {
    SourcePickerFixture::SetUp();
    openForm(returns());
  }
  SourcePicker& returnsPicker() { return picker(receiptPickerForReturns()); }
  QString header(const char* column) const { return form->header()->text(QString::fromLatin1(column)); }
  // Keeps the list's own order, so comparing the result with a QStringList checks the sorting as
  // well as the membership.
  static QStringList numbers(const data::RecordSet& rows) {
    QStringList list;
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, QStringLiteral("djbh")).toString();
    return list;
  }
};

// Each source line has quantity 10, price 8 and discount 0.9, and differs in the quantity already
// returned and the amount. With 4 returned, 6 remain and the amount is worked out anew: 6 * 8 *
// 0.9 = 43.2. With nothing returned the stored 72.04 is kept, although 10 * 8 * 0.9 would give 72.
// A returned quantity above 10 gives 0, not a negative rest, and one of -2 still gives 10, not 12.
TEST_F(SourcePickerTest, TheRemainingQuantityDecidesWhatALineCopies) {
  const struct {
    const char* what;
    double je;
    double thsl;
    double sl;  // of the new line
    double amount;
  } cases[] = {
      {"nothing returned: copied as it is", 72.04, 0, 10, 72.04},
      {"part returned: the rest at the line's terms", 72, 4, 6, 43.2},
      {"all returned", 72, 10, 0, 0},
      {"more returned than received", 72, 12, 0, 0},
      {"a negative returned quantity", 72, -2, 10, 72},
  };
  receipt(u"CJ2603020001"_s);
  QList<qlonglong> ids;
  // All the lines carry the same goods G1, so only the ids kept here can tell which source line a
  // form line came from.
  for (const auto& c : cases) ids << line(u"CJ2603020001"_s, "G1", 10, 8, 0.9, c.je, c.thsl);
  SourcePicker& p = returnsPicker();
  // The third and fourth cases have nothing left to return and count as completed; with the box
  // checked, pick() would refuse them instead of copying a zero quantity.
  p.omitCompletedBox()->setChecked(false);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].what);
    select(p, u"CJ2603020001"_s, i);
    p.pick();
    // The form is not cleared between cases, so case i lands in row i. A fully returned line still
    // appends a row, with quantity and amount 0.
    ASSERT_EQ(formLines(), i + 1);
    EXPECT_DOUBLE_EQ(formLine(i, "sl").toDouble(), cases[i].sl);
    EXPECT_DOUBLE_EQ(formLine(i, "je").toDouble(), cases[i].amount);
    EXPECT_DOUBLE_EQ(formLine(i, "dj").toDouble(), 8);
    EXPECT_DOUBLE_EQ(formLine(i, "zk").toDouble(), 0.9);
    // ydid holds the id of the source line and yddh the number of its document; together they tie
    // the new line to what it was drawn from.
    EXPECT_EQ(formLine(i, "ydid").toLongLong(), ids[i]);
    EXPECT_EQ(formLine(i, "yddh").toString(), u"CJ2603020001"_s);
    EXPECT_EQ(formLine(i, "bz").toString(), u"原备注"_s);
  }
  EXPECT_TRUE(form->saveButton()->isEnabled());

  // The rule on its own: the price is rounded before the amount.
  session::sysSettings().priceFormat = u"0.##"_s;
  // The second argument is the quantity still open. At two decimals the price 3.333 becomes 3.33,
  // and 3 * 3.33 = 9.99; multiplying before rounding the price would give 9.999.
  const document::PickedQuantity picked = document::remainingQuantity(5, 3, 3.333, 1, 16.67);
  EXPECT_DOUBLE_EQ(picked.sl, 3);
  EXPECT_DOUBLE_EQ(picked.je, 9.99);
}

TEST_F(SourcePickerTest, OmittingCompletedLinesRefusesThemAndPickAllSkipsThem) {
  receipt(u"CJ2603020001"_s);
  line(u"CJ2603020001"_s, "G1", 10, 8, 1, 80);
  line(u"CJ2603020001"_s, "G2", 10, 5, 1, 50, 10);
  line(u"CJ2603020001"_s, "G1", 10, 8, 1, 80, 12);
  line(u"CJ2603020001"_s, "G2", 10, 5, 1, 50, 4);
  SourcePicker& p = returnsPicker();
  // The box is checked without the test touching it, so omitting completed lines is the state a
  // picker starts in.
  ASSERT_TRUE(p.omitCompletedBox()->isChecked());
  select(p, u"CJ2603020001"_s, 1);
  messages->expectInformation(u"选中的商品编号为G2的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s);
  p.pick();
  EXPECT_EQ(formLines(), 0);
  // Completed lines are drawn green.
  const grid::RowColorFunction& colors = p.browser().linesGrid().rowColors();
  EXPECT_EQ(colors(p.browser().lines(), 1).text, QColor(Qt::darkGreen));
  EXPECT_FALSE(colors(p.browser().lines(), 0).text.isValid());

  p.pickAll();
  ASSERT_EQ(formLines(), 2);
  EXPECT_EQ(formLine(0, "spbh").toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), 10);
  EXPECT_EQ(formLine(1, "spbh").toString(), u"G2"_s);
  EXPECT_DOUBLE_EQ(formLine(1, "sl").toDouble(), 6);
  EXPECT_DOUBLE_EQ(formLine(1, "je").toDouble(), 30);
}

// A document's state is checked for both commands, while the sign of a line matters differently:
// pick() names the negative line it refuses, pickAll() passes over it and takes the others.
TEST_F(SourcePickerTest, PickAndPickAllRefuseDocumentsAndLinesThatCannotBeReturned) {
  receipt(u"CJ2603020001"_s, "N");
  line(u"CJ2603020001"_s, "G1", 1, 8, 1, 8);
  receipt(u"CJ2603020002"_s, "Y", "Y");
  line(u"CJ2603020002"_s, "G1", 1, 8, 1, 8);
  receipt(u"CJ2603020003"_s);
  line(u"CJ2603020003"_s, "G1", -1, 8, 1, -8);
  // The quantity is positive and only the amount is negative, so this line gets past the quantity
  // check and reaches the one on the amount.
  line(u"CJ2603020003"_s, "G2", 1, 8, 1, -8);
  line(u"CJ2603020003"_s, "G2", 2, 5, 1, 10);
  // A receipt without lines: both commands answer that no data is selected.
  receipt(u"CJ2603020004"_s);
  SourcePicker& p = returnsPicker();
  // The opening list leaves out unaudited receipts, so the recent list is needed to have one to
  // select.
  p.showRecent();
  const struct {
    const char* number;
    int line;
    const char* refusal;
    const char* allRefusal;  // of pick all; null: pick all appends what it may
  } cases[] = {
      {"CJ2603020001", 0, "此单据还没有审核!", "此单据还没有审核!"},
      {"CJ2603020002", 0, "此单据已经被作废!", "此单据已经被作废!"},
      {"CJ2603020004", -1, "没有选中数据!", "没有选中数据!"},
      {"CJ2603020003", 0, "选中的商品编号为G1的商品的数量为负数,代表商品出库的意思,不能选择!", nullptr},
      {"CJ2603020003", 1, "选中的商品编号为G2的商品的金额为负数,代表收款的意思,不能选择!", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.number << " " << c.line);
    select(p, QString::fromLatin1(c.number), c.line);
    messages->expectInformation(QString::fromUtf8(c.refusal));
    p.pick();
    EXPECT_EQ(formLines(), 0);
  }
  for (const auto& c : cases) {
    if (!c.allRefusal) continue;
    SCOPED_TRACE(c.number);
    // No line is made current here, since pickAll() works on the document as a whole.
    select(p, QString::fromLatin1(c.number), -1);
    messages->expectInformation(QString::fromUtf8(c.allRefusal));
    p.pickAll();
  }
  EXPECT_EQ(formLines(), 0);
  // The negative lines are left out without a word.
  select(p, u"CJ2603020003"_s);
  p.pickAll();
  // Of the three lines only the last, 2 at 5, has both a quantity and an amount that are not
  // negative.
  ASSERT_EQ(formLines(), 1);
  EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), 2);
}

// The form's supplier code decides: while it is empty, the first pick fills the header from the
// supplier and the receipt, the receipt's own terms winning. Once it is set, the header is left
// alone and the receipt's supplier must match it.
TEST_F(SourcePickerTest, TheHeaderIsFilledOnlyWhileTheFormHasNoSupplierAndAnotherSupplierIsRefused) {
  receipt(u"CJ2603020001"_s);
  line(u"CJ2603020001"_s, "G1", 10, 8, 1, 80);
  line(u"CJ2603020001"_s, "G2", 10, 5, 1, 50);
  SourcePicker& p = returnsPicker();
  select(p, u"CJ2603020001"_s);
  p.pick();
  EXPECT_EQ(header("wldwbh"), u"V1"_s);
  EXPECT_EQ(header("wldwmc"), u"甲公司"_s);  // from the supplier
  EXPECT_EQ(header("dz"), u"北京路1号"_s);
  EXPECT_EQ(header("lxr_xm"), contactItem(u"李四"_s));
  EXPECT_EQ(header("lxr_bm"), u"仓储部"_s);  // the receipt's, not the contact's 采购部
  EXPECT_EQ(header("hsl"), u"17"_s);         // the receipt's, not the supplier's 13
  EXPECT_EQ(header("jzfs"), u"月结"_s);
  EXPECT_EQ(header("bbmc"), u"人民币"_s);

  // A form that has its supplier keeps its whole header.
  form->header()->lineBox(u"hsl"_s)->setText(u"5"_s);
  // The tax rate typed just before serves as a marker: if the second pick filled the header again,
  // the receipt's 17 would replace the 5.
  select(p, u"CJ2603020001"_s, 1);
  p.pick();
  EXPECT_EQ(formLines(), 2);
  EXPECT_EQ(header("hsl"), u"5"_s);

  // Lines of another supplier's receipt are not returned to this one.
  form->header()->lineBox(u"wldwbh"_s)->setText(u"V3"_s);
  messages->expectInformation(u"选中的单据的供应商与本单据的供应商不一致,不能选择!"_s);
  p.pick();
  messages->expectInformation(u"选中的单据的供应商与本单据的供应商不一致,不能选择!"_s);
  p.pickAll();
  // Still the two lines from before, so neither refused command appended anything.
  EXPECT_EQ(formLines(), 2);
}

// A requisition's or an order's lines are taken into a form of another
// supplier all the same, and the form keeps its whole header; only a
// receipt's lines, which a return takes back, stay with its supplier.
TEST_F(SourcePickerTest, LinesOfAnotherSuppliersRequisitionOrOrderAreTakenUnderTheFormsSupplier) {
  for (const document::SourcePickerDescriptor* d : {&requisitionPicker(), &orderPicker()}) {
    SCOPED_TRACE(d->className.toStdString());
    EXPECT_FALSE(d->samePartnerOnly);
    // A new form for each kind, so the line count starts from zero and the supplier set in the
    // previous round is gone.
    openForm(returns());
    const QString number = d->source->prefix() + u"2603020001"_s;
    line(*d, number, "G1", 10, 8, 1, 80);
    document(*d->source, number);  // of supplier V1, audited and open
    SourcePicker& p = picker(*d);
    form->header()->lineBox(u"wldwbh"_s)->setText(u"V3"_s);
    form->header()->lineBox(u"hsl"_s)->setText(u"5"_s);
    // The picker was obtained after the document was stored, but the list is read again here so
    // that select() works on the opening list.
    p.showOpening();
    select(p, number);
    p.pick();
    select(p, number, -1);
    p.pickAll();
    // One line from pick() and one from pickAll() of the same one-line document. Taking a line
    // twice is not refused, and each copy has the full 10, because a pick alone does not raise the
    // executed quantity.
    ASSERT_EQ(formLines(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(formLine(i, "yddh").toString(), number);
      EXPECT_DOUBLE_EQ(formLine(i, "sl").toDouble(), 10);
    }
    EXPECT_EQ(header("wldwbh"), u"V3"_s);
    // The documents carry tax 17, so 5 shows that the header was not filled from them.
    EXPECT_EQ(header("hsl"), u"5"_s);
    conn().exec(u"delete from "_s + d->source->headerTable() + u" where djbh = ?"_s, {number});
    conn().exec(u"delete from "_s + d->source->lineTable() + u" where djbh = ?"_s, {number});
    document::freeSourcePicker(*d);
  }
  EXPECT_TRUE(receiptPickerForReturns().samePartnerOnly);
}

// The state a pick goes by is the document's as stored: the list may show it
// audited and open while another client has since reversed, voided or
// completed it. A document refused so stays listed, as it is stored now;
// only a document no longer stored leaves the list.
TEST_F(SourcePickerTest, EverySourcePickerRefusesADocumentByItsStoredStateAndAnotherSuppliersDocument) {
  for (const document::SourcePickerDescriptor* d :
       {&receiptPickerForReturns(), &receiptPickerForExchanges(), &requisitionPicker(), &orderPicker()}) {
    SCOPED_TRACE(d->className.toStdString());
    const QString number = d->source->prefix() + u"2603020001"_s;
    const QString table = d->source->headerTable();
    // The line is stored once for each kind; the cases below delete and restore only the header
    // row.
    line(*d, number, "G1", 10, 8, 1, 80);
    SourcePicker& p = picker(*d);
    // Each change is run after the document was listed, so the picker's row is out of date when
    // the command starts. The supplier case has no change: there the form's V3 against the
    // document's V1 causes the refusal.
    const struct {
      const char* supplier;  // in the form
      QString change;        // of the stored document after it was listed
      const char* refusal;
    } cases[] = {
        {"", u"update "_s + table + u" set sfsh = 'N' where djbh = ?"_s, "此单据还没有审核!"},
        {"", u"update "_s + table + u" set sfzf = 'Y' where djbh = ?"_s, "此单据已经被作废!"},
        {"", u"update "_s + table + u" set "_s + d->completionFlag + u" = 'Y' where djbh = ?"_s,
         "此单据已经处于完成状态了!"},
        {"V3", {}, "选中的单据的供应商与本单据的供应商不一致,不能选择!"},
        {"", u"delete from "_s + table + u" where djbh = ?"_s, "没有选中数据!"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.refusal);
      if (*c.supplier && !d->samePartnerOnly) continue;  // an order's lines go to any supplier's form
      for (void (SourcePicker::*run)() : {&SourcePicker::pick, &SourcePicker::pickAll}) {
        // Set in each round, as the V3 of the supplier case would otherwise remain in the form and
        // hide the refusal the next case expects.
        form->header()->lineBox(u"wldwbh"_s)->setText(QString::fromLatin1(c.supplier));
        conn().exec(u"delete from "_s + table + u" where djbh = ?"_s, {number});
        document(*d->source, number);  // audited and open
        // The order matters: store the document open, list it, select it, and only then change it.
        // Reading the list after the change would let the picker see the new state and prove
        // nothing about the stored one.
        p.showOpening();
        select(p, number);
        if (!c.change.isEmpty()) conn().exec(c.change, {number});
        messages->expectInformation(QString::fromUtf8(c.refusal));
        (p.*run)();
        EXPECT_EQ(formLines(), 0);
        // The row shows the document as stored, whatever the list was read
        // for; it leaves the list only with the document.
        EXPECT_EQ(p.headerRows().findRow(u"djbh"_s, number) < 0, c.change.startsWith(u"delete"_s));
      }
    }
    conn().exec(u"delete from "_s + table + u" where djbh = ?"_s, {number});
    conn().exec(u"delete from "_s + d->source->lineTable() + u" where djbh = ?"_s, {number});
    document::freeSourcePicker(*d);
  }
}

// complete() checks the stored state before it asks, so a refused document raises only the
// information message. The write repeats the check, which covers a change made while the question
// is open.
TEST_F(SourcePickerTest, CompleteAsksFirstAndRefusesWhatIsNotOpenAsStored) {
  receipt(u"CJ2603020001"_s, "N");
  receipt(u"CJ2603020002"_s, "Y", "Y");
  receipt(u"CJ2603020003"_s);
  receipt(u"CJ2603020004"_s);
  receipt(u"CJ2603020005"_s);
  exec("update sp_cgjhb set sfone = 'Y' where djbh = 'CJ2603020003'");
  SourcePicker& p = returnsPicker();
  p.showRecent();
  const auto sfone = [](const char* number) {
    return conn().scalar(u"select sfone from sp_cgjhb where djbh = ?"_s, {QString::fromLatin1(number)}).toString();
  };
  const struct {
    const char* number;
    const char* refusal;
  } refused[] = {
      {"CJ2603020001", "此单据还没有审核!"},
      {"CJ2603020002", "此单据已经被作废!"},
      {"CJ2603020003", "此单据已经处于完成状态了!"},
  };
  for (const auto& c : refused) {
    // Completing concerns the whole document, so no line has to be current.
    select(p, QString::fromLatin1(c.number), -1);
    messages->expectInformation(QString::fromUtf8(c.refusal));
    p.complete();
  }

  select(p, u"CJ2603020004"_s, -1);
  messages->expectQuestion(u"真的要标识此单据为完成状态吗?"_s, Answer::No);
  p.complete();
  // Answering No leaves the stored flag as it was.
  EXPECT_EQ(sfone("CJ2603020004"), u"N"_s);
  messages->expectQuestion(u"真的要标识此单据为完成状态吗?"_s, Answer::Yes);
  p.complete();
  EXPECT_EQ(sfone("CJ2603020004"), u"Y"_s);
  data::RecordSet& rows = p.headerRows();
  // The completed receipt stays in the list with its flag updated and its colour turned green,
  // without the list being read again by the test.
  const int row = rows.findRow(u"djbh"_s, u"CJ2603020004"_s);
  EXPECT_EQ(rows.value(row, u"sfone"_s).toString(), u"Y"_s);
  EXPECT_EQ(p.browser().headerGrid().rowColors()(rows, row).text, QColor(Qt::darkGreen));

  // Completed by another client after the list was read: no question.
  exec("update sp_cgjhb set sfone = 'Y' where djbh = 'CJ2603020005'");
  select(p, u"CJ2603020005"_s, -1);
  messages->expectInformation(u"此单据已经处于完成状态了!"_s);
  p.complete();
  // ... or between the question and the write: the write checks again.
  EXPECT_EQ(document::markSourceComplete(conn(), receiptPickerForReturns(), u"CJ2603020005"_s),
            u"此单据已经处于完成状态了!"_s);
  // A number that is not stored gets its own refusal, so a document deleted in the meantime is not
  // reported as completed.
  EXPECT_EQ(document::markSourceComplete(conn(), receiptPickerForReturns(), u"CJ2603029999"_s), u"没有选中数据!"_s);
}

// Audit is offered to a user holding the right, and to user 00000 even with empty rights; Complete
// is offered in each case.
TEST_F(SourcePickerTest, AuditFollowsTheSourceKindsRightCompleteNeedsNoneAndViewShowsTheReceipt) {
  receipt(u"CJ2603020001"_s, "N");
  line(u"CJ2603020001"_s, "G1", 2, 10, 1, 20);
  const struct {
    const char* code;
    const char* rights;
    bool shown;
  } cases[] = {{"0001", "", false}, {"0001", "04a3f1k5z_2/", true}, {"00000", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    session::curUser() = {QString::fromLatin1(c.code), u"操作员"_s, QString::fromLatin1(c.rights)};
    EXPECT_EQ(returnsPicker().offers(ListCommand::Audit), c.shown);
    EXPECT_TRUE(returnsPicker().offers(ListCommand::Complete));
    // Freed so that the next returnsPicker() starts anew under the next user.
    document::freeSourcePicker(receiptPickerForReturns());
  }

  // The last case leaves user 00000 in the session, who is offered Audit without any listed right.
  SourcePicker& p = returnsPicker();
  p.showRecent();
  select(p, u"CJ2603020001"_s);
  messages->expectQuestion(receipts().texts.auditQuestion, Answer::Yes);
  p.auditDocument();
  // The audit must reach the database, and the next check wants the picker's current row to show
  // it too.
  EXPECT_EQ(conn().scalar(u"select sfsh from sp_cgjhb where djbh = 'CJ2603020001'"_s).toString(), u"Y"_s);
  EXPECT_EQ(p.headerRows().value(p.headerRows().currentRow(), u"sfsh"_s).toString(), u"Y"_s);

  sd::test::ModalDriver driver;
  QString shown;
  // Registered before view(), which opens the entry form modally; reject() closes that form so
  // that view() can return. The expected text ends in 1, the receipt's number of lines.
  driver.whenShown<document::DocumentEntryForm>([&](document::DocumentEntryForm& f) {
    shown = f.windowTitle() + u" "_s + f.header()->number() + u" "_s + QString::number(f.lines().rowCount());
    f.reject();
  });
  p.view();
  EXPECT_EQ(shown, u"查看采购进货 CJ2603020001 1"_s);
}

TEST_F(SourcePickerTest, TheFormOpensThePickerOnOpenReceiptsAndItClosesAfterAPickWithoutContinuousSelection) {
  receipt(u"CJ2603020001"_s);
  line(u"CJ2603020001"_s, "G1", 2, 10, 1, 20);
  receipt(u"CJ2603020002"_s, "N");
  receipt(u"CJ2603020003"_s);
  exec("update sp_cgjhb set sfone = 'Y' where djbh = 'CJ2603020003'");
  // With the stored option off, the picker opens with continuous selection unchecked, so that
  // pick() closes it.
  platform::setPickerOption(u"cgjhgl"_s, u"bs"_s, false);

  sd::test::ModalDriver driver;
  QStringList listed;
  // Nothing is selected first: pick() takes whatever is current when the dialog opens, which works
  // because only one receipt is listed.
  const auto pickFirst = [&](SourcePicker& p) {
    EXPECT_FALSE(p.continuousBox()->isChecked());
    listed = numbers(p.headerRows());
    p.pick();
    EXPECT_FALSE(p.isVisible());
  };
  // A line kind other than priced lines appends nothing.
  driver.whenShown<SourcePicker>(pickFirst);
  // The dialog runs and closes as usual with this line kind; only the copying is left out.
  document::runSourcePicker(receiptPickerForReturns(), *form, 2);
  EXPECT_EQ(listed, QStringList{u"CJ2603020001"_s});
  EXPECT_EQ(formLines(), 0);
  driver.whenShown<SourcePicker>(pickFirst);
  document::runSourcePicker(receiptPickerForReturns(), *form);
  EXPECT_EQ(formLines(), 1);

  // The exchange picker goes by the exchanged quantity and its own flag.
  exec("update sp_cgjhjlb set hhsl = 0.5 where djbh = 'CJ2603020001'");
  driver.whenShown<SourcePicker>([&](SourcePicker& p) {
    listed = numbers(p.headerRows());
    select(p, u"CJ2603020001"_s);
    // 2 received less 0.5 exchanged leaves 1.5. The line already picked into the return form does
    // not count here.
    EXPECT_EQ(p.browser().lines().value(0, u"hssl"_s).toDouble(), 1.5);
    EXPECT_EQ(p.browser().linesGrid().columnTitle(u"hhsl"_s), u"已换数量"_s);
    p.reject();
  });
  document::runSourcePicker(receiptPickerForExchanges(), *form);
  // Receipt CJ2603020003 is back, because sfone marks it complete for returns only. The unaudited
  // CJ2603020002 is still missing, and the later receipt comes first.
  EXPECT_EQ(listed, (QStringList{u"CJ2603020003"_s, u"CJ2603020001"_s}));
}

// A double click on a line that is not the current one copies that line,
// whichever of its cells it lands on (the name in the frozen columns, whose
// text box takes the second click, the code, the quantity), in the pickers
// of returns and of exchanges.
TEST_F(SourcePickerTest, ADoubleClickCopiesTheClickedLine) {
  receipt(u"CJ2603020001"_s);
  // The quantities 1, 2 and 3 follow the row index, so a copied quantity of clicked + 1 identifies
  // the row.
  const qlonglong ids[] = {line(u"CJ2603020001"_s, "G1", 1, 8, 1, 8), line(u"CJ2603020001"_s, "G2", 2, 8, 1, 16),
                           line(u"CJ2603020001"_s, "G1", 3, 8, 1, 24)};
  // The current row differs from the clicked one in each case, so copying the row that was current
  // before the click would fail.
  const struct {
    const document::SourcePickerDescriptor& (*picker)();
    const char* field;
    int current;
    int clicked;
  } cases[] = {
      {&receiptPickerForReturns, "spmc", 0, 2},   {&receiptPickerForReturns, "spmc", 2, 1},
      {&receiptPickerForReturns, "spbh", 1, 0},   {&receiptPickerForReturns, "sl", 0, 1},
      {&receiptPickerForExchanges, "spmc", 0, 2}, {&receiptPickerForExchanges, "spmc", 1, 0},
      {&receiptPickerForExchanges, "sl", 2, 1},
  };
  for (const auto& c : cases) {
    const document::SourcePickerDescriptor& d = c.picker();
    SCOPED_TRACE(d.className.toStdString() + " " + c.field + " " + std::to_string(c.clicked));
    const int before = formLines();
    SourcePicker& p = picker(d);
    // Keeps the picker open after a copy, so the checks that follow the double click still have a
    // visible grid.
    p.continuousBox()->setChecked(true);
    p.show();
    // Lets the shown window lay out its grid before the click is aimed at a cell.
    QApplication::processEvents();
    select(p, u"CJ2603020001"_s, c.current);
    sd::test::doubleClickCell(p.browser().linesGrid(), c.clicked, QString::fromLatin1(c.field));
    // Exactly one more line: the two clicks must not copy the row twice, nor be taken up by the
    // cell's text box.
    ASSERT_EQ(formLines(), before + 1);
    EXPECT_EQ(formLine(before, "ydid").toLongLong(), ids[c.clicked]);
    EXPECT_DOUBLE_EQ(formLine(before, "sl").toDouble(), c.clicked + 1);
    EXPECT_EQ(p.browser().lines().currentRow(), c.clicked);
    p.hide();
  }
}

// The choice goes by the completion flag alone, so the unaudited CJ2603020003 appears among the
// uncompleted ones, though the opening list would leave it out. The expected lists also fix the
// order, with later receipts first.
TEST_F(SourcePickerTest, TheFilterListsByExecution) {
  receipt(u"CJ2603020001"_s);
  receipt(u"CJ2603020002"_s);
  receipt(u"CJ2603020003"_s, "N");
  exec("update sp_cgjhb set sfone = 'Y' where djbh = 'CJ2603020002'");
  SourcePicker& p = returnsPicker();
  const struct {
    const char* choice;
    QStringList listed;
  } cases[] = {
      {"已完成", {u"CJ2603020002"_s}},
      {"未完成", {u"CJ2603020003"_s, u"CJ2603020001"_s}},
      {"全部", {u"CJ2603020003"_s, u"CJ2603020002"_s, u"CJ2603020001"_s}},
  };
  sd::test::ModalDriver driver;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    // Set up before find(), which shows the filter. The radio button is found by its label, so the
    // wording in the cases has to match the dialog's exactly.
    driver.whenShown<dictionary::FilterDialog>([&c](dictionary::FilterDialog& f) {
      EXPECT_EQ(f.objectName(), u"sp_cgjhglselectfind_frm"_s);
      for (QRadioButton* b : f.findChildren<QRadioButton*>()) {
        if (b->text() == QString::fromUtf8(c.choice)) b->setChecked(true);
      }
      f.apply();
    });
    p.find();
    EXPECT_EQ(numbers(p.headerRows()), c.listed);
  }
}

}  // namespace
}  // namespace sd::purchase::test
