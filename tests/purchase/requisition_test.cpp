// The purchase requisition: a member of the document design made of its
// descriptor, with the requesting department, the planned arrival date,
// lines that are never negative and postings that only stamp the header.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/TreeEditor.h"
#include "core/dictionary/TreePicker.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/grid/DataGrid.h"
#include "purchase/RequisitionDocument.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::requisition_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentEntryForm;
using document::DocumentListWindow;
using document::SettingKind;
using ui::Answer;

// Expected in the two cases where the settings demand a department and none is chosen.
const QString kRequired = u"申请部门不能为空!"_s;

const document::DocumentDescriptor& requisitions() { return purchaseRequisitions(); }

// The receipt fixture's dictionaries, no requisitions, and the departments
// 采购部 (00000001) with its 采购一组 (000000010001), and 财务部 (00000002).
class RequisitionTest : public test::ReceiptFixture {
 protected:
  // Also called by hand between the cases of a table-driven test, so it must be repeatable: it
  // empties the tables before filling them, lines ahead of their headers.
  void SetUp() override {
    ReceiptFixture::SetUp();
    for (const char* table : {"sp_cgsqjlb", "sp_cgsqb", "sp_bmb", "sp_doc_moves"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    // The codes alone make the tree: 000000010001 begins with its parent's 00000001, and no parent
    // column is filled.
    exec(
        "insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部'), ('000000010001', '采购一组'), "
        "('00000002', '财务部')");
    // Opened after the deletes, so the list behind the forms starts without rows.
    host.rows.setQuery(conn(), requisitions().headerSql());
    host.rows.open();
  }

  // The form works on the fixture's host, which outlives it. It is shown without blocking, so the
  // test goes on to drive it directly.
  std::unique_ptr<DocumentEntryForm> open(const QString& mode) {
    auto form = std::make_unique<DocumentEntryForm>(requisitions(), host, mode);
    form->show();
    return form;
  }
  static QLineEdit* line(DocumentEntryForm& f, const QString& column) { return f.header()->lineBox(column); }

  // A requisition every check accepts: supplier V1, one line of 2 × 10.
  static void fill(DocumentEntryForm& f) {
    // setText() does not emit editingFinished as typing and leaving the box would, so the partner
    // is confirmed by an explicit call.
    line(f, u"wldwbh"_s)->setText(u"V1"_s);
    f.header()->partnerConfirmed();
    // Goes straight into the record set and past the line editor's appendLine(), so the amount has
    // to be consistent as given: 2 × 10 × 1 = 20.
    f.lines().appendRow(
        {{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 2.0}, {"dj", 10.0}, {"zk", 1.0}, {"je", 20.0}});
  }

  // Chooses a department ("0000": the root) with the "▼" beside `button`.
  void pickDepartment(QPushButton* button, const QString& code) {
    // Queued before the click, since the click opens the picker and the handler has to choose
    // while it is open.
    modals.whenShown<dictionary::TreePicker>([code](dictionary::TreePicker& p) {
      ASSERT_TRUE(p.editor().select(code));
      p.editor().button(dictionary::TreeCommand::Choose)->click();
    });
    button->click();
    // Nothing pending means the picker really was shown; without this a button that does nothing
    // would go unnoticed.
    EXPECT_EQ(modals.pending(), 0);
  }

  // A requisition of 10 G1 and 5 G2 stored directly.
  static void store(const QString& djbh, const char* sfsh = "N") {
    // Bypasses the form and its checks, so the total is given to match the lines: 100 + 25 = 125.
    // The number is the caller's, which lets a test name the document in later queries.
    exec(
        "insert into sp_cgsqb (djbh, kdrq, bmbh, bmmc, wldwbh, wldwmc, ze, sfsh, sfzf) "
        "values (?, '2026-03-02', '00000001', '采购部', 'V1', '甲公司', 125, ?, 'N')",
        {djbh, QString::fromLatin1(sfsh)});
    exec(
        "insert into sp_cgsqjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values "
        "(?, 'G1', '螺丝', '个', 10, 10, 1, 100), (?, 'G2', '螺母', '个', 5, 5, 1, 25)",
        {djbh, djbh});
  }
  // Takes one parameter, a document number or any other key. A null result reads as an empty
  // string, and in SQL one null operand makes a whole || chain null, so callers that join columns
  // also prove that none of them is null.
  static QString stored(const QString& sql, const QString& djbh) { return conn().scalar(sql, {djbh}).toString(); }

  test::RowsHost host;
  // Message boxes are answered from this script: queue the expectation before the action that
  // raises it, then check that pending() is back to 0.
  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

TEST_F(RequisitionTest, FormHasTheDepartmentAndThePlannedDateAndNoWarehouseOrPayment) {
  auto form = open(dictionary::kAddMode);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(form->windowTitle(), u"添加采购申请"_s);
  EXPECT_EQ(form->objectName(), u"Tsp_cgsqgladd_frm"_s);
  document::DocumentHeaderPanel& header = *form->header();
  EXPECT_EQ(header.label(u"kdrq"_s)->text(), u"申请日期"_s);
  EXPECT_EQ(header.label(u"bmmc"_s)->text(), u"申请部门"_s);
  ASSERT_NE(line(*form, u"bmmc"_s), nullptr);
  // Read-only, so a name can come only from the picker, together with its code.
  EXPECT_TRUE(line(*form, u"bmmc"_s)->isReadOnly());
  EXPECT_NE(header.pickButton(u"bmmc"_s), nullptr);
  EXPECT_EQ(header.label(u"jhdhrq"_s)->text(), u"计划到货日期"_s);
  ASSERT_NE(header.dueDateTick(u"jhdhrq"_s), nullptr);
  // Unticked by default: a new requisition has no planned date until the user asks for one.
  EXPECT_FALSE(header.dueDateTick(u"jhdhrq"_s)->isChecked());
  for (const QString& column : {u"ckmc"_s, u"wldwdh"_s, u"fkqx"_s, u"cxyje"_s}) {
    EXPECT_EQ(header.box(column), nullptr) << column.toStdString();
  }
  EXPECT_EQ(header.paymentGroup(), nullptr);

  // Lines without a source link; the menu of the kind's three pickers.
  EXPECT_FALSE(form->lineEditor()->grid().columns().contains(u"yddh"_s));
  // Checked apart from the grid, since a field could exist in the record set without having a
  // column.
  EXPECT_FALSE(form->lines().hasField(u"yddh"_s));
  EXPECT_FALSE(form->lines().hasField(u"ydid"_s));
  QStringList picks;
  for (const QAction* a : form->lineEditor()->otherMenu()->actions()) picks << a->text();
  EXPECT_EQ(picks, (QStringList{u"供应商--商品关联"_s, u"库存报警信息"_s, u"采购计划分析表"_s}));

  // The list's upper grid: the department and the planned date after the
  // settlement method.
  QStringList columns;
  for (const grid::GridColumn& c : requisitions().headerColumns) columns << c.field;
  // Only the first eleven columns are pinned; those after them may change without failing this
  // test.
  EXPECT_EQ(columns.mid(0, 11), (QStringList{u"djbh"_s, u"kdrq"_s, u"wldwbh"_s, u"wldwmc"_s, u"ze"_s, u"bbmc"_s,
                                             u"hsl"_s, u"jzfs"_s, u"bmmc"_s, u"jhdhrq"_s, u"dz"_s}));
}

// The department box by the settings row cgsqgl_sqbm and the picker: the
// code kept beside the name is what the save stores.
TEST_F(RequisitionTest, DepartmentIsPickedClearedRequiredAndProposedBySettings) {
  struct Case {
    const char* what;
    const char* bt;  // of cgsqgl_sqbm; null: no row
    const char* sz;
    const char* shown;  // the box at opening
    const char* pick;   // the department picked, "0000" the root; null: none
    QString refusal;
    // Null means the save is refused and nothing may be stored; an empty string means a stored
    // requisition with a blank department.
    const char* bmbh;  // stored
    const char* bmmc;
  };
  // Required and proposed are independent: bt 'Y' demands a department, sz proposes one. 00000009
  // is not among the departments, so the box opens empty and the save stores a blank code, not the
  // stale one. Picking the root clears a proposal, which a required department then turns into a
  // refusal.
  const Case cases[] = {
      {"picked", nullptr, nullptr, "", "000000010001", {}, "000000010001", "采购一组"},
      {"proposed", "N", "00000001", "采购部", nullptr, {}, "00000001", "采购部"},
      {"proposed, the root picked over it", "N", "00000001", "采购部", "0000", {}, "", ""},
      {"proposed but deleted since", "N", "00000009", "", nullptr, {}, "", ""},
      {"required and none", "Y", "", "", nullptr, kRequired, nullptr, nullptr},
      {"required, the root picked", "Y", "00000002", "财务部", "0000", kRequired, nullptr, nullptr},
      {"required and picked", "Y", "", "", "00000002", {}, "00000002", "财务部"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs again for each case, on top of the call the test framework makes, so that no
    // requisition of an earlier case reaches the counts below.
    SetUp();
    if (c.bt) {
      exec("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgsqgl_sqbm', '申请部门', ?, ?)",
           {QString::fromLatin1(c.bt), QString::fromLatin1(c.sz)});
    }
    // Opened only after the settings row is in place, because the proposal is already expected in
    // the box at opening.
    auto form = open(dictionary::kAddMode);
    EXPECT_EQ(line(*form, u"bmmc"_s)->text(), QString::fromUtf8(c.shown));
    // The red label marks a required department; the null test comes first because cases without a
    // settings row have no bt to read.
    EXPECT_EQ(form->header()->label(u"bmmc"_s)->styleSheet().contains(u"red"_s), c.bt && *c.bt == 'Y');
    fill(*form);
    if (c.pick) pickDepartment(form->header()->pickButton(u"bmmc"_s), QString::fromLatin1(c.pick));
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    ASSERT_EQ(form->saveDocument(), c.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    if (!c.bmbh) {
      // A refused save must not leave a header behind.
      EXPECT_EQ(count(u"select count(*) from sp_cgsqb"_s), 0);
      continue;
    }
    // For the root this compares with a bare "/", so both columns must hold empty strings; a null
    // in either would make the result empty.
    EXPECT_EQ(stored(u"select bmbh || '/' || bmmc from sp_cgsqb where djbh = ?"_s, form->header()->number()),
              QString::fromUtf8(c.bmbh) + u'/' + QString::fromUtf8(c.bmmc));
  }
}

TEST_F(RequisitionTest, SavedRequisitionReloadsItsDepartmentAndPlannedDate) {
  // Declared outside the block because the first form is destroyed at its end; the second one can
  // then show only what the save left in the list and the database.
  QString number;
  {
    auto form = open(dictionary::kAddMode);
    fill(*form);
    pickDepartment(form->header()->pickButton(u"bmmc"_s), u"000000010001"_s);
    form->header()->dueDateTick(u"jhdhrq"_s)->setChecked(true);
    qobject_cast<QDateEdit*>(form->header()->box(u"jhdhrq"_s))->setDate(QDate(2026, 4, 10));
    ASSERT_TRUE(form->saveDocument());
    number = form->header()->number();
  }
  EXPECT_TRUE(number.startsWith(u"CS"_s)) << number.toStdString();
  // All columns are tested in one condition, so a single wrong or null value brings the count to
  // 0.
  EXPECT_EQ(count(u"select count(*) from sp_cgsqb where djbh = ? and bmbh = '000000010001' and bmmc = '采购一组' "
                  "and jhdhrq = '2026-04-10' and wldwmc = '甲公司' and ze = 20 and sfsh = 'N' and sfzf = 'N' "
                  "and sfone = 'N'"_s,
                  {number}),
            1);
  // A new line starts with ddsl 0, as no order has drawn on it.
  EXPECT_EQ(count(u"select count(*) from sp_cgsqjlb where djbh = ? and sl = 2 and je = 20 and ddsl = 0"_s, {number}),
            1);

  // Shown again; a save that unticks the date stores none and keeps the
  // department's code.
  ASSERT_EQ(host.rows.value(host.rows.currentRow(), u"djbh"_s).toString(), number);
  // Update mode takes the document from the host's current row, which the check above has shown to
  // be the saved one.
  auto form = open(dictionary::kUpdateMode);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(line(*form, u"bmmc"_s)->text(), u"采购一组"_s);
  EXPECT_TRUE(form->header()->dueDateTick(u"jhdhrq"_s)->isChecked());
  EXPECT_EQ(form->header()->text(u"jhdhrq"_s), u"2026-04-10"_s);
  // The tick alone decides: the box is not emptied, yet the stored date becomes null.
  form->header()->dueDateTick(u"jhdhrq"_s)->setChecked(false);
  ASSERT_TRUE(form->saveDocument());
  EXPECT_EQ(count(u"select count(*) from sp_cgsqb where djbh = ? and bmbh = '000000010001' and jhdhrq is null"_s,
                  {number}),
            1);
}

TEST_F(RequisitionTest, NegativeLinesAreRefused) {
  // The first line has a negative amount too but expects the quantity's message, so the quantity
  // is judged first. In the second 1 × 2 would be 2, so -2 can only be a typed amount, and it is
  // checked in its own right.
  const struct {
    const char* what;
    QVariantMap line;
    QString refusal;
  } cases[] = {
      {"a negative quantity", {{"sl", -1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeQuantity},
      {"a negative amount typed", {{"sl", 1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeAmount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = open(dictionary::kAddMode);
    QVariantMap values{{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"zk", 1.0}};
    // Merges the case's quantity, price and amount into the common columns.
    values.insert(c.line);
    messages->expectInformation(c.refusal);
    // Through the line editor this time, unlike fill(), because that is where the rules for a line
    // are applied.
    EXPECT_FALSE(form->lineEditor()->appendLine(values));
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The settings dialog keeps the department's code under cgsqgl_sqbm, offers
// no stock cost price and proposes no negative quantity.
TEST_F(RequisitionTest, SettingsKeepTheDepartmentAndRefuseANegativeQuantity) {
  {
    document::EntrySettingsDialog dialog(requisitions());
    ASSERT_TRUE(dialog.setUp());
    EXPECT_EQ(dialog.priceChoice(u"8"_s), nullptr);
    ASSERT_NE(dialog.priceChoice(u"2"_s), nullptr);
    // Checked although no settings are stored yet, so this is the default price choice.
    EXPECT_TRUE(dialog.priceChoice(u"2"_s)->isChecked());
    dialog.requiredBox(SettingKind::TreePicked)->setChecked(true);
    pickDepartment(dialog.pickButton(SettingKind::TreePicked), u"00000002"_s);
    EXPECT_EQ(dialog.nameBox(SettingKind::TreePicked)->text(), u"财务部"_s);
    dialog.valueBox(SettingKind::Quantity)->setText(u"-1"_s);
    messages->expectInformation(u"数量不能小于零!"_s);
    dialog.confirm();
    // The refusal covers the whole dialog: the valid department is not stored either. The dialog
    // remains usable, and the same department is saved once the quantity is 3.
    EXPECT_EQ(count(u"select count(*) from sp_kdszb"_s), 0);
    dialog.valueBox(SettingKind::Quantity)->setText(u"3"_s);
    messages->expectInformation(u"数据保存成功!"_s);
    dialog.confirm();
  }
  // One row holds both halves of the setting, the required mark in bt and the department's code in
  // sz.
  EXPECT_EQ(stored(u"select bt || ' ' || sz from sp_kdszb where gjz = ?"_s, u"cgsqgl_sqbm"_s), u"Y 00000002"_s);
  EXPECT_EQ(stored(u"select mc from sp_kdszb where gjz = ?"_s, u"cgsqgl_sqbm"_s), u"申请部门"_s);

  // Shown again, then the root chosen without the tick: the row goes.
  document::EntrySettingsDialog dialog(requisitions());
  ASSERT_TRUE(dialog.setUp());
  EXPECT_TRUE(dialog.requiredBox(SettingKind::TreePicked)->isChecked());
  EXPECT_EQ(dialog.nameBox(SettingKind::TreePicked)->text(), u"财务部"_s);
  dialog.requiredBox(SettingKind::TreePicked)->setChecked(false);
  pickDepartment(dialog.pickButton(SettingKind::TreePicked), u"0000"_s);
  messages->expectInformation(u"数据保存成功!"_s);
  dialog.confirm();
  // With neither a demand nor a proposal left, the row is deleted and not kept with blank values.
  EXPECT_EQ(count(u"select count(*) from sp_kdszb where gjz = 'cgsqgl_sqbm'"_s), 0);
  EXPECT_EQ(messages->pending(), 0);
}

// A parent department lists its sub-departments' requisitions; the root
// asks nothing; the planned arrival dates take their whole last day.
TEST_F(RequisitionTest, ListFilterTakesTheDepartmentSubtreeAndThePlannedDates) {
  // All three share one document date, so the expected lists show the higher number first. The
  // second is planned for 18:00 and the third has no planned date; both matter to the date bounds
  // below.
  exec(
      "insert into sp_cgsqb (djbh, kdrq, bmbh, bmmc, jhdhrq) values "
      "('CS2603010001', '2026-03-01', '00000001', '采购部', '2026-03-10'), "
      "('CS2603010002', '2026-03-01', '000000010001', '采购一组', '2026-03-20 18:00'), "
      "('CS2603010003', '2026-03-01', '00000002', '财务部', null)");
  QStringList listed;
  // The dialog only hands over conditions and their parameters; the callback runs them through the
  // descriptor's own header query and keeps the numbers found.
  std::unique_ptr<dictionary::FilterDialog> filter(document::createDocumentFilter(
      requisitions(), [&listed](const QStringList& where, const QVariantList& params) {
        listed.clear();
        for (const db::Row& r : conn().query(requisitions().headerSql(where.join(u" and "_s)), params)) {
          listed << r.value(u"djbh"_s).toString();
        }
      }));
  filter->show();
  pickDepartment(filter->pickButton(u"bmbh"_s), u"00000001"_s);
  // The box shows the name, while the condition works by the code.
  EXPECT_EQ(filter->textBox(u"bmbh"_s)->text(), u"采购部"_s);
  filter->apply();
  // The department itself and its sub-department are listed; 财务部 is not.
  EXPECT_EQ(listed, (QStringList{u"CS2603010002"_s, u"CS2603010001"_s}));

  // Replaces the earlier choice, so from here on the department no longer narrows the list.
  pickDepartment(filter->pickButton(u"bmbh"_s), u"0000"_s);
  filter->dateBox(u"jhdhrq_to"_s)->setDate(QDate(2026, 3, 20));
  filter->dateTick(u"jhdhrq_to"_s)->setChecked(true);
  filter->apply();
  // The same list for another reason: the third requisition now drops out because a null date
  // meets no bound. The second stays, since the 20th counts up to its end; a bound at midnight
  // would lose 18:00.
  EXPECT_EQ(listed, (QStringList{u"CS2603010002"_s, u"CS2603010001"_s}));
  // The tick is still set, so only the bound moves, and one day less excludes the second
  // requisition.
  filter->dateBox(u"jhdhrq_to"_s)->setDate(QDate(2026, 3, 19));
  filter->apply();
  EXPECT_EQ(listed, (QStringList{u"CS2603010001"_s}));
  filter->reject();
}

// The list window's postings over requisitions stored directly.
class RequisitionPostingTest : public RequisitionTest {
 protected:
  // The window goes before the base fixture is torn down. The QPointer turns null if the window
  // was already destroyed, and deleting null does nothing.
  void TearDown() override {
    delete window.data();
    RequisitionTest::TearDown();
  }

  // Call it after store(), and once per test: rows changed by SQL later are not yet in the list,
  // and TearDown() deletes only the window held last.
  DocumentListWindow& openList() {
    window = new DocumentListWindow(requisitions());
    EXPECT_TRUE(window->isReady());
    return *window;
  }
  // Reads the list's current row, where stored() reads the table; the two can differ until the
  // list is refreshed.
  QString shown(const QString& field) const {
    data::RecordSet& rows = window->headerRows();
    return rows.value(rows.currentRow(), field).toString();
  }
  // Counts cannot cancel out, so a sum of 0 means that each of the four tables is empty.
  static int movements() {
    return count(u"select (select count(*) from sp_spkcb) + (select count(*) from sp_spkclslsb) + "
                 "(select count(*) from sp_doc_moves) + (select count(*) from sp_fkdb)"_s);
  }

  QPointer<DocumentListWindow> window;
};

const QString kNumber = u"CS2603020001"_s;
const QString kAudit = u"审核过后,单据将不能修改与删除,真的要审核吗?"_s;
const QString kUnaudit = u"反审过后,单据将可以修改与删除,真的要反审吗?"_s;
const QString kVoid = u"作废过后,单据将不能反审与删除,真的要作废吗?"_s;

TEST_F(RequisitionPostingTest, AuditReverseAuditAndVoidOnlyStampTheHeader) {
  store(kNumber);
  DocumentListWindow& w = openList();
  EXPECT_EQ(w.windowTitle(), u"采购申请管理"_s);

  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);
  EXPECT_EQ(shown(u"shrxm"_s), u"管理员"_s);

  messages->expectQuestion(kUnaudit, Answer::Yes);
  w.unauditDocument();
  // The exact text "N" shows that the auditor's name is blank but not null, and that the audit
  // date is gone; coalesce keeps a null date from wiping out the whole text.
  EXPECT_EQ(stored(u"select sfsh || shrxm || coalesce(shrq::text, '') from sp_cgsqb where djbh = ?"_s, kNumber),
            u"N"_s);

  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  messages->expectQuestion(kVoid, Answer::Yes);
  w.voidDocument();
  // Voiding leaves the audit mark in place: both marks are Y, followed by the name of the user who
  // voided.
  EXPECT_EQ(stored(u"select sfsh || sfzf || zfrxm from sp_cgsqb where djbh = ?"_s, kNumber), u"YY管理员"_s);
  // Checked after the whole round of postings, so none of them may have left a row there.
  EXPECT_EQ(movements(), 0);
  EXPECT_EQ(count(u"select count(*) from sp_cgsqjlb where djbh = ? and ddsl = 0"_s, {kNumber}), 2);
  EXPECT_EQ(messages->pending(), 0);
}

// The list row says unaudited, the stored row was audited by another client
// since: the server's check refuses before any question, and the list
// catches up.
TEST_F(RequisitionPostingTest, TheStoredStateDecidesNotTheListRow) {
  store(kNumber);
  DocumentListWindow& w = openList();
  // Changed after the list was loaded, so the list row still says unaudited.
  exec("update sp_cgsqb set sfsh = 'Y', shrxm = '别人' where djbh = ?", {kNumber});
  // Only this message is scripted and no question, so the refusal has to come before the audit is
  // asked about.
  messages->expectInformation(u"此单据已经审核过了,不能再审核了!"_s);
  w.auditDocument();
  // The other client's name shows that the refused audit refreshed the row.
  EXPECT_EQ(shown(u"shrxm"_s), u"别人"_s);
  EXPECT_EQ(messages->pending(), 0);
}

// A requisition only stamps: the orders that drew on it hold it in nothing.
// Reversed, it keeps what the orders took, and it is then deleted.
TEST_F(RequisitionPostingTest, ARequisitionOrdersDrewOnIsReversedAndDeletedThroughTheList) {
  store(kNumber, "Y");
  // Stands for orders that have taken 4 of the 10 G1.
  exec("update sp_cgsqjlb set ddsl = 4 where djbh = ? and spbh = 'G1'", {kNumber});
  DocumentListWindow& w = openList();
  messages->expectQuestion(u"反审过后,单据将可以修改与删除,真的要反审吗?"_s, Answer::Yes);
  w.unauditDocument();
  EXPECT_EQ(stored(u"select sfsh || sfzf from sp_cgsqb where djbh = ?"_s, kNumber), u"NN"_s);
  // The reversal must not reset the quantity drawn.
  EXPECT_EQ(stored(u"select ddsl from sp_cgsqjlb where djbh = ? and spbh = 'G1'"_s, kNumber), u"4"_s);

  messages->expectQuestion(u"真的要删除这条数据吗?"_s, Answer::Yes);
  // Possible now that the document is unaudited; the lines go with the header, including the one
  // with ddsl 4.
  w.remove();
  EXPECT_EQ(count(u"select count(*) from sp_cgsqjlb where djbh = ?"_s, {kNumber}), 0);
  EXPECT_EQ(count(u"select count(*) from sp_cgsqb where djbh = ?"_s, {kNumber}), 0);
  EXPECT_EQ(messages->pending(), 0);
}

}  // namespace
}  // namespace sd::purchase::requisition_test
