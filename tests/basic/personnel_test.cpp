/*
 * Drives the personnel list, entry form, filter, picker, printing and export through their
 * widgets, then compares the outcome with the tables sp_ryb and sp_czyb. A test seeds rows with
 * the static helpers and opens the list or the picker; entry forms work on the list's own record
 * set, so codes() sees what a form saved. Expected messages and handlers for modal dialogs are
 * queued before the call that raises them. The logged-in user, the system settings, personPick()
 * and the kept pickers are shared by the whole process, so SetUp sets the session afresh and
 * TearDown frees or clears the rest.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "basic/PersonEntryForm.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/FilterDialog.h"
#include "basic/Personnel.h"
#include "basic/PersonnelWindows.h"
#include "basic/TreeDictionaries.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/MasterPicker.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/TreeEditor.h"
#include "core/dictionary/TreePicker.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/DataGrid.h"
#include "core/pictures/FileChoice.h"
#include "core/report/ReportActions.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/WindowRegistry.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::basic::test {
namespace {

using dictionary::kAddMode;
using dictionary::kLookMode;
using dictionary::kUpdateMode;
using dictionary::MasterBrowser;
using ui::ListCommand;
using dictionary::MasterListWindow;
using dictionary::MasterPicker;
using ui::Answer;

// Expected word for word from both ways into the same refusal: adding a person under 00000 and
// saving an existing one that already carries it.
const QString kAdminRefused = QStringLiteral("管理员的编号为00000,为了不重复,人员编号不能为00000!");

// Personnel over a database of its own, logged in as the administrator,
// every message scripted.
class PersonnelTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // The rights string is left empty here. Tests about an ordinary user replace the whole record,
    // code and name included.
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    // Set after the defaults, which would otherwise overwrite it. With 0 the code box takes typed
    // codes; the counter test switches to 1 before it opens its form.
    session::sysSettings().personAutoNumber = 0;
    // The administrator's operator row survives, because the rename test needs it to see a
    // rollback. Emptying sp_lsh makes the number counter start again, so the first code drawn in a
    // test ends in 0001.
    for (const char* sql : {"delete from sp_ryb", "delete from sp_bmb", "delete from sp_lsh",
                            "delete from sp_czyb where czybh <> '00000'", "delete from sp_jmwgxslb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // Puts the name back that the rollback test compares with, whatever an earlier run left in the
    // row.
    conn().exec(QStringLiteral("update sp_czyb set czyxm = '管理员'"));
  }

  void TearDown() override {
    // Deleting a null pointer does nothing, so tests that opened only the picker, or whose window
    // is already gone, end here without a special case.
    delete window.data();
    // The person picker, the filter and the department picker are hidden on closing and stay
    // registered for the process. Left alive, they would carry their rows and boxes into the next
    // test.
    freePersonPicker();
    dictionary::freeGlobalForm(personnelDescriptor().filterClass());
    basic::freeTreePicker(basic::TreeDictionary::Departments);
    // Clears the status and the copied fields, so a later test cannot pass on the result of an
    // earlier pick.
    personPick() = {};
  }

  static void person(const QString& code, const QString& name, const QString& bmbh = {}, const QString& ryty = "N") {
    // The stored department text is built from the code: 00000001 gives 部门00000001, whatever
    // sp_bmb calls that department. A test can thus tell the text copied into the person from a
    // name looked up in the dictionary. The department need not exist, which the update test uses.
    conn().exec(QStringLiteral("insert into sp_ryb (rybh, ryxm, bmbh, rybm, ryty) values (?, ?, ?, ?, ?)"),
                {code, name, bmbh, bmbh.isEmpty() ? QString() : QStringLiteral("部门") + bmbh, ryty});
  }
  static void department(const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_bmb (bmbh, bmmc) values (?, ?)"), {code, name});
  }
  static void operatorOf(const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_czyb (czybh, czyxm) values (?, ?)"), {code, name});
  }
  static QString operatorName(const QString& code) {
    return conn().scalar(QStringLiteral("select czyxm from sp_czyb where czybh = ?"), {code}).toString();
  }
  static QString personName(const QString& code) {
    return conn().scalar(QStringLiteral("select ryxm from sp_ryb where rybh = ?"), {code}).toString();
  }
  static int count(const QString& sql) { return conn().scalar(sql).toInt(); }

  MasterBrowser& openList() {
    // Overwrites the pointer without deleting an earlier window, so a test that opens several must
    // delete each before the next.
    window = new MasterListWindow(personnelMember());
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(window->isReady());
    return window->browser();
  }
  QStringList codes() const {
    QStringList list;
    data::RecordSet& rows = window->browser().rows();
    // Reads the record set in its own row order, so comparing the result with a list checks the
    // sorting as well as the contents.
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, QStringLiteral("rybh")).toString();
    return list;
  }
  // An entry form on the list's rows, shown as its opener shows it.
  std::unique_ptr<PersonEntryForm> form(const QString& mode, const QString& code = {}) {
    data::RecordSet& rows = window->browser().rows();
    // The row is made current before the form exists, as update and look mode start from the
    // current row. Without a code the list's position is left as it is, which is enough for add
    // mode.
    if (!code.isEmpty()) rows.setCurrentRow(rows.findRow(QStringLiteral("rybh"), code));
    auto f = std::make_unique<PersonEntryForm>();
    f->entryMode = mode;
    // The form borrows the list's rows and must be gone before the window is deleted. As a local
    // of the test body it is, because TearDown runs after the body has ended.
    f->callerQuery = &rows;
    // Mode and rows are in place by now; the tests read the title and the filled boxes right after
    // this call.
    f->show();
    return f;
  }

  // A box of an entry form by its object name.
  template <class Box>
  static Box* boxOf(const PersonEntryForm& f, const char* name) {
    // The class is part of the search: a widget of the right name but another type is not found
    // and is reported by that name.
    Box* box = f.findChild<Box*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
  }

  // Runs `act` on the modal dialog the next call opens.
  template <class Dialog>
  void whenShown(std::function<void(Dialog&)> act) {
    // Has to be armed before the dialog opens, because the opening call hands control to the
    // dialog and the test body waits behind it.
    modals.whenShown<Dialog>(std::move(act));
  }
  static void key(QWidget* target, int k) { sd::test::pressKey(target, k); }

  // Messages are expected in the order in which they were queued; a question also carries the
  // answer handed back to the code that asked.
  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
  // Turns null by itself when the window is destroyed, so TearDown does not delete a window that
  // has already gone.
  QPointer<MasterListWindow> window;
};

// 150 persons are spread evenly over three departments, 50 in each, so that the row counts tell
// which rows a command listed and whether the limit of 100 applied.
TEST_F(PersonnelTest, ListOpensOnTheNewestHundredAndListsWithoutLimitByTreeAndQuickFind) {
  department(QStringLiteral("00000001"), QStringLiteral("销售部"));
  department(QStringLiteral("000000010001"), QStringLiteral("销售一组"));
  department(QStringLiteral("00000002"), QStringLiteral("采购部"));
  static const QString depts[] = {QStringLiteral("00000001"), QStringLiteral("000000010001"),
                                  QStringLiteral("00000002")};
  for (int i = 1; i <= 150; ++i) {
    // The remainder picks the department: P001 goes to 000000010001, P002 to 00000002 and P003 to
    // 00000001. Codes are padded to three digits, so they sort in the order of insertion.
    person(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("人员%1").arg(i), depts[i % 3]);
  }
  registerPersonnelWindows();
  // Registration makes the window known by its class name; ASSERT stops here because the rest
  // depends on that.
  ASSERT_TRUE(ui::hasWindow(QStringLiteral("Tsp_ry_frm")));
  MasterBrowser& list = openList();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("人员信息"));
  EXPECT_EQ(window->formName(), QStringLiteral("sp_ry_frm"));
  // The opening query stops at 100 of the 150 rows.
  ASSERT_EQ(codes().size(), 100);
  EXPECT_EQ(codes().first(), QStringLiteral("P150"));  // newest first
  grid::DataGrid& grid = list.grid();
  EXPECT_EQ(grid.columns(), (QStringList{"rybh", "ryxm", "rybm", "ryzw", "ryty", "rybz"}));
  EXPECT_EQ(grid.columnTitle(QStringLiteral("ryty")), QStringLiteral("停用"));
  // The code and the name, the first two columns, stay in place when the grid is scrolled
  // sideways.
  EXPECT_EQ(grid.frozenColumns(), 2);
  EXPECT_EQ(grid.footerText(QStringLiteral("rybh"), 0), QStringLiteral("记录数"));
  // The footer counts the rows listed, not those in the table, hence 100 while 150 are stored.
  EXPECT_EQ(grid.footerText(QStringLiteral("rybh"), 1), QStringLiteral("100"));

  QTreeWidgetItem* root = list.tree().topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), QStringLiteral("部门信息"));
  EXPECT_TRUE(root->isExpanded());
  ASSERT_EQ(root->childCount(), 2);
  // A node lists its whole subtree: 50 persons of 00000001 and 50 of 000000010001. The result
  // equals the opening limit by its numbers alone; the root below, with 150, shows that a choice
  // in the tree is not cut off.
  list.showSubtree(root->child(0));  // 销售部 and 销售一组
  EXPECT_EQ(codes().size(), 100);
  list.showSubtree(root->child(1));
  EXPECT_EQ(codes().size(), 50);
  list.showSubtree(root);
  EXPECT_EQ(codes().size(), 150);

  list.button(ListCommand::Recent)->click();
  EXPECT_EQ(codes().size(), 100);
  // Both boxes empty: every person, no limit; Enter in a box runs it too.
  key(list.quickFindBox(1), Qt::Key_Return);
  EXPECT_EQ(codes().size(), 150);
  // Among P001 to P150 the text P01 occurs in P010 to P019, hence ten rows. The box searches the
  // codes.
  list.quickFindBox(0)->setText(QStringLiteral("P01"));
  list.quickFind();
  EXPECT_EQ(codes().size(), 10);
  // The boxes narrow the result together. The name matches 人员15 and 人员150, but only the first has
  // a code that contains P01.
  list.quickFindBox(1)->setText(QStringLiteral("人员15"));
  list.quickFindButton()->click();
  EXPECT_EQ(codes(), QStringList{QStringLiteral("P015")});
  // A typed quote is a value like any other.
  list.quickFindBox(0)->setText(QStringLiteral("'"));
  // Pasted into the statement, the quote would break it. Bound as a value it simply matches no
  // code, and the list comes back empty.
  list.quickFind();
  EXPECT_TRUE(codes().isEmpty());

  key(list.quickFindBox(0), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// With no rows there is no current row to work on, so every command here must answer with its
// message. The picker's edit has other words than the list's, and its Enter key has a message of
// its own.
TEST_F(PersonnelTest, EmptyListsAnswerEveryCommandAndAnEmptyPickLeavesStatusOne) {
  MasterBrowser& list = openList();
  messages->expectInformation(QStringLiteral("没有数据!"));
  messages->expectInformation(QStringLiteral("没有数据!"));
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  list.edit();
  list.view();
  list.remove();

  MasterPicker& picker = dictionary::obtainMasterPicker(personnelMember());
  // The picker is created once and handed out again, so both calls must give the same object.
  EXPECT_EQ(&dictionary::obtainMasterPicker(personnelMember()), &picker);
  EXPECT_EQ(picker.objectName(), QStringLiteral("sp_ryselect_frm"));
  // 7 is a value that no step of this test expects, so the 0 read after show() can only have been
  // written by the showing itself.
  personPick().pickerStatus = 7;
  picker.show();
  EXPECT_EQ(personPick().pickerStatus, 0);
  messages->expectInformation(QStringLiteral("没有要修改的数据!"));
  messages->expectInformation(QStringLiteral("没有数据!"));
  messages->expectInformation(QStringLiteral("没有选中数据!"));
  picker.browser().edit();
  picker.browser().view();
  // Enter is the key that chooses a row. With none to choose it must neither close the picker nor
  // set the status for a choice.
  key(&picker.browser().grid(), Qt::Key_Return);
  EXPECT_TRUE(picker.isVisible());
  picker.reject();
  // The status reads 0 while the picker is open, 1 after closing without a choice and 2 after a
  // choice.
  EXPECT_EQ(personPick().pickerStatus, 1);
}

TEST_F(PersonnelTest, DisabledPersonsArePaintedRed) {
  person(QStringLiteral("P1"), QStringLiteral("在职"));
  person(QStringLiteral("P2"), QStringLiteral("停用的"), {}, QStringLiteral("Y"));
  MasterBrowser& list = openList();
  const grid::RowColorFunction& colors = list.grid().rowColors();
  data::RecordSet& rows = list.rows();
  // The colour function is called directly with a row number, so nothing has to be painted. An
  // invalid QColor, as for P1, means that the row sets no text colour of its own.
  EXPECT_EQ(colors(rows, rows.findRow(QStringLiteral("rybh"), QStringLiteral("P2"))).text, QColor(Qt::red));
  EXPECT_FALSE(colors(rows, rows.findRow(QStringLiteral("rybh"), QStringLiteral("P1"))).text.isValid());
}

TEST_F(PersonnelTest, RightsShowTheButtonsAndPrintEntriesTheyName) {
  struct Case {
    QString rights;
    QStringList printEntries;
    bool add;
  };
  // Rights are entries ended by a slash. The first two cases hold the same entry 03a1f1k1 with
  // different endings: z_1 does not bring the add button, z_2 does. 03a1f1k6z_3 brings both design
  // entries at once, 03a1f1k5z_2 the single print entry.
  const QList<Case> cases = {
      {QStringLiteral("03a1f1k5z_2/03a1f1k1z_1/"), {QStringLiteral("人员打印")}, false},
      {QStringLiteral("03a1f1k6z_3/03a1f1k1z_2/"),
       {QStringLiteral("人员设计"), QStringLiteral("人员设计(恢复初始报表)")},
       true},
      {QString(), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights.toStdString());
    session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), c.rights};
    MasterBrowser& list = openList();
    EXPECT_EQ(list.printEntries(), c.printEntries);
    // The print button depends on its menu: with no entry left to show it is not offered.
    EXPECT_EQ(list.offers(ListCommand::Print), !c.printEntries.isEmpty());
    EXPECT_EQ(list.offers(ListCommand::Add), c.add);
    // Import has no entry of its own in these strings; it comes and goes with the right to add.
    EXPECT_EQ(list.offers(ListCommand::Import), c.add);
    // None of the three strings grants these, so they must be missing in every round, also where
    // adding or printing is allowed.
    for (ListCommand hidden : {ListCommand::Recent, ListCommand::All, ListCommand::Edit, ListCommand::Export,
                                 ListCommand::Settings, ListCommand::Columns}) {
      EXPECT_FALSE(list.offers(hidden));
    }
    EXPECT_TRUE(list.offers(ListCommand::Help));
    EXPECT_TRUE(list.offers(ListCommand::Quit));
    // isHidden() asks about the widget's own state, while isVisible() would also be false in a
    // window that is not shown.
    EXPECT_FALSE(list.quickFindButton()->isHidden());
    // The next round needs a window built for its own rights, and openList() would overwrite the
    // pointer to this one.
    delete window.data();
  }
  // The picker gates only adding, changing and deleting.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QString()};
  MasterBrowser& picker = dictionary::obtainMasterPicker(personnelMember()).browser();
  for (ListCommand c : {ListCommand::Add, ListCommand::Edit, ListCommand::Delete}) {
    EXPECT_FALSE(picker.offers(c));
  }
  for (ListCommand c : {ListCommand::Recent, ListCommand::All, ListCommand::Pick, ListCommand::Find,
                          ListCommand::View, ListCommand::Quit}) {
    EXPECT_TRUE(picker.offers(c));
  }
  // A command that does not belong to the picker has no button at all, so the lookup itself gives
  // null.
  EXPECT_EQ(picker.button(ListCommand::Print), nullptr);
}

// The number is drawn during save(), not when the form opens. That is why the box is read-only, is
// empty after a save, and why a failing counter shows up as a message from save().
TEST_F(PersonnelTest, AutomaticCodesComeFromTheCounterAndAFailedDrawSavesNothing) {
  session::sysSettings().personAutoNumber = 1;
  session::sysSettings().personNumberPrefix = QStringLiteral("RY");
  // Prefix and digits form the code: the first number drawn becomes RY0001, the next RY0002.
  session::sysSettings().personNumberDigits = 4;
  openList();
  auto f = form(kAddMode);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("添加人员信息"));
  EXPECT_TRUE(f->codeBox()->isReadOnly());
  f->nameBox()->setText(QStringLiteral("张三"));
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  f->save();
  EXPECT_EQ(personName(QStringLiteral("RY0001")), QStringLiteral("张三"));
  // Yes keeps the form open and clears it for the next person.
  EXPECT_TRUE(f->codeBox()->text().isEmpty());
  EXPECT_TRUE(f->nameBox()->text().isEmpty());

  // "保存后保留数据" keeps everything but the code.
  f->keepDataBox()->setChecked(true);
  f->nameBox()->setText(QStringLiteral("李四"));
  boxOf<QLineEdit>(*f, "positionBox")->setText(QStringLiteral("经理"));
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  key(boxOf<QLineEdit>(*f, "positionBox"), Qt::Key_Return);  // Enter in a box saves
  EXPECT_EQ(personName(QStringLiteral("RY0002")), QStringLiteral("李四"));
  EXPECT_TRUE(f->codeBox()->text().isEmpty());
  EXPECT_EQ(f->nameBox()->text(), QStringLiteral("李四"));
  // The new rows follow each other in the order of saving. A fresh query would give the newest
  // first, RY0002 before RY0001, so this order shows that the list was not read again.
  EXPECT_EQ(codes(), (QStringList{"RY0001", "RY0002"}));  // shown at once

  // The counter fails: nothing is saved.
  conn().exec(QStringLiteral("alter table sp_lsh rename to sp_lsh_away"));
  messages->expectQuestion(QStringLiteral("已经存在这个人员姓名了,还要添加吗?"), Answer::Yes);
  messages->expectInformation(QStringLiteral("生成编号时出现错误!"));
  f->save();
  // Put back before the checks, so a failed one cannot leave the table missing; the next SetUp
  // deletes from sp_lsh.
  conn().exec(QStringLiteral("alter table sp_lsh_away rename to sp_lsh"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_ryb")), 2);
  EXPECT_TRUE(f->isVisible());
}

// F1 looks up the text in the box and F2 closes the suggestions. 张三 is found in the names of P1
// and P2, not in that of P3.
TEST_F(PersonnelTest, NameSuggestionsShowNameAndCode) {
  person(QStringLiteral("P1"), QStringLiteral("张三"));
  person(QStringLiteral("P2"), QStringLiteral("张三丰"));
  person(QStringLiteral("P3"), QStringLiteral("李四"));
  openList();
  auto f = form(kAddMode);
  f->nameBox()->setText(QStringLiteral("张三"));
  key(f->nameBox(), Qt::Key_F1);
  ASSERT_TRUE(f->nameBox()->suggestionsShown());
  data::RecordSet& found = f->nameBox()->suggestions();
  EXPECT_EQ(found.rowCount(), 2);
  grid::DataGrid& list = f->nameBox()->suggestionList();
  EXPECT_EQ(list.columnTitle(QStringLiteral("ryxm")), QStringLiteral("人员姓名"));
  EXPECT_EQ(list.columnTitle(QStringLiteral("rybh")), QStringLiteral("人员编号"));
  key(f->nameBox(), Qt::Key_F2);
  EXPECT_FALSE(f->nameBox()->suggestionsShown());
}

// Walks through the checks in the order save() makes them: empty code, code in use, empty name,
// name in use, administrator's code. Each step mends one fault and so uncovers the next message.
TEST_F(PersonnelTest, TypedCodesAreCheckedAndTheNameQuestionCanStopTheSave) {
  person(QStringLiteral("P1"), QStringLiteral("张三"));
  openList();
  auto f = form(kAddMode);
  EXPECT_FALSE(f->codeBox()->isReadOnly());
  // The two boxes swap places between the modes: adding offers to keep the data, updating offers
  // to continue with the next row.
  EXPECT_FALSE(f->keepDataBox()->isHidden());
  EXPECT_TRUE(f->continueBox()->isHidden());
  messages->expectInformation(QStringLiteral("人员编号不能为空!"));
  // Blanks alone count as an empty code.
  f->codeBox()->setText(QStringLiteral("  "));
  f->save();
  messages->expectInformation(QStringLiteral("已经存在这个人员编号,请输入另外一个!"));
  f->codeBox()->setText(QStringLiteral("p1"));  // codes compare without letter case
  f->save();
  messages->expectInformation(QStringLiteral("人员姓名不能为空!"));
  // The padded code passes both code checks, so the complaint is now about the name, which is
  // still empty.
  f->codeBox()->setText(QStringLiteral(" P2 "));
  f->save();
  f->nameBox()->setText(QStringLiteral("张三"));
  messages->expectQuestion(QStringLiteral("已经存在这个人员姓名了,还要添加吗?"), Answer::No);
  f->save();
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_ryb")), 1);

  // The administrator's code is refused after the other checks.
  f->codeBox()->setText(QStringLiteral("00000"));
  f->nameBox()->setText(QStringLiteral("王五"));
  // 王五 is a new name, so no question comes before the refusal.
  messages->expectInformation(kAdminRefused);
  f->save();
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_ryb")), 1);

  f->codeBox()->setText(QStringLiteral(" P2 "));
  // Code and name are trimmed before they are compared and stored: the padded name still raises
  // the question for 张三, and the row is found under P2 without blanks.
  f->nameBox()->setText(QStringLiteral(" 张三 "));
  boxOf<QCheckBox>(*f, "disabledBox")->setChecked(true);
  messages->expectQuestion(QStringLiteral("已经存在这个人员姓名了,还要添加吗?"), Answer::Yes);
  // No to adding another person closes the form after the row has been saved.
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(personName(QStringLiteral("P2")), QStringLiteral("张三"));
  EXPECT_EQ(conn().scalar(QStringLiteral("select ryty from sp_ryb where rybh = 'P2'")).toString(), QStringLiteral("Y"));
}

// An operator shares its code with a person, and its name follows that person's. P1 and P3 are
// operators and P2 is not, so both the following and the leaving alone can be seen in sp_czyb.
TEST_F(PersonnelTest, RenamingFollowsIntoTheOperatorInTheSameTransactionOnly) {
  person(QStringLiteral("P1"), QStringLiteral("张三"));
  person(QStringLiteral("P2"), QStringLiteral("李四"));
  person(QStringLiteral("P3"), QStringLiteral("abc"));
  operatorOf(QStringLiteral("P1"), QStringLiteral("张三"));
  operatorOf(QStringLiteral("P3"), QStringLiteral("abc"));
  openList();
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("修改人员信息"));
    EXPECT_FALSE(f->codeBox()->isEnabled());
    EXPECT_FALSE(f->continueBox()->isHidden());
    f->nameBox()->setText(QStringLiteral("张叁"));
    // With continueBox unchecked a successful update closes the form and shows no message, so none
    // is scripted.
    f->save();
    EXPECT_FALSE(f->isVisible());
  }
  EXPECT_EQ(operatorName(QStringLiteral("P1")), QStringLiteral("张叁"));
  EXPECT_EQ(personName(QStringLiteral("P1")), QStringLiteral("张叁"));
  {
    // A person who is no operator: no operator row changes.
    auto f = form(kUpdateMode, QStringLiteral("P2"));
    f->nameBox()->setText(QStringLiteral("张叁"));
    // 张叁 now belongs to P1, so saving it for P2 asks first; No leaves the stored name as it was.
    messages->expectQuestion(QStringLiteral("已经存在这个人员姓名了,还要修改吗?"), Answer::No);
    f->save();
    EXPECT_EQ(personName(QStringLiteral("P2")), QStringLiteral("李四"));
    f->nameBox()->setText(QStringLiteral("李肆"));
    f->save();
  }
  EXPECT_EQ(personName(QStringLiteral("P2")), QStringLiteral("李肆"));
  EXPECT_EQ(operatorName(QStringLiteral("P1")), QStringLiteral("张叁"));
  EXPECT_EQ(operatorName(QStringLiteral("P3")), QStringLiteral("abc"));
  {
    // Neither code nor name changed: the operator is not touched.
    conn().exec(QStringLiteral("update sp_czyb set czyxm = '旧名' where czybh = 'P1'"));
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    boxOf<QLineEdit>(*f, "positionBox")->setText(QStringLiteral("主管"));
    f->save();
  }
  EXPECT_EQ(operatorName(QStringLiteral("P1")), QStringLiteral("旧名"));
  {
    // A change of letter case alone asks nothing and is a rename.
    auto f = form(kUpdateMode, QStringLiteral("P3"));
    f->nameBox()->setText(QStringLiteral("ABC"));
    f->save();
  }
  EXPECT_EQ(operatorName(QStringLiteral("P3")), QStringLiteral("ABC"));

  // A save refused inside the transaction takes the operator's rename back.
  person(QStringLiteral("00000"), QStringLiteral("管理员"));
  // The row was added behind the list's back, so the list must be read again before form() can
  // find it.
  window->browser().showAll();
  {
    auto f = form(kUpdateMode, QStringLiteral("00000"));
    f->nameBox()->setText(QStringLiteral("新管理员"));
    messages->expectInformation(kAdminRefused);
    f->save();
    // A refused save leaves the form open with the typed text.
    EXPECT_TRUE(f->isVisible());
  }
  EXPECT_EQ(operatorName(QStringLiteral("00000")), QStringLiteral("管理员"));
  EXPECT_EQ(personName(QStringLiteral("00000")), QStringLiteral("管理员"));
}

// In "update" the code and its caption are disabled and read as disabled:
// the caption takes the disabled text colour, no longer red, while the
// name's caption stays red; in "add" the code's caption is red.
TEST_F(PersonnelTest, UpdateShowsTheCodesCaptionDisabled) {
  person(QStringLiteral("P1"), QStringLiteral("张三"));
  openList();
  const auto colourOf = [](const QLabel* label) {
    // A palette holds a colour for each state of a widget. Reading the active group for a disabled
    // label would give a colour that is not the one on the screen.
    return label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  };
  const auto nameCaption = [](const PersonEntryForm& f) {
    const QLabel* found = nullptr;
    for (const QLabel* l : f.findChildren<QLabel*>()) {
      // The name's caption is found by its text; if no label carries it the result is null, which
      // the ASSERT below catches.
      if (l->text() == QStringLiteral("人员姓名")) found = l;
    }
    return found;
  };
  auto adding = form(kAddMode);
  EXPECT_TRUE(adding->codeLabel()->isEnabled());
  EXPECT_EQ(colourOf(adding->codeLabel()), QColor(Qt::red));
  adding->reject();

  auto f = form(kUpdateMode, QStringLiteral("P1"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("修改人员信息"));
  EXPECT_FALSE(f->codeBox()->isEnabled());
  const QLabel* code = f->codeLabel();
  ASSERT_TRUE(code);
  EXPECT_FALSE(code->isEnabled());
  EXPECT_NE(colourOf(code), QColor(Qt::red));
  // Compared with the application's own palette for labels and not with a fixed colour, so the
  // test holds under whatever style is in use.
  EXPECT_EQ(colourOf(code), QApplication::palette(code).color(QPalette::Disabled, QPalette::WindowText));
  const QLabel* name = nameCaption(*f);
  ASSERT_TRUE(name);
  EXPECT_EQ(colourOf(name), QColor(Qt::red));
}

TEST_F(PersonnelTest, UpdateRefusesAMissingDepartmentAndContinuesToTheNextRow) {
  department(QStringLiteral("00000001"), QStringLiteral("销售部"));
  // 00000009 is not in sp_bmb. The person can be listed and opened all the same; the missing
  // department matters at the time of saving.
  person(QStringLiteral("P1"), QStringLiteral("甲"), QStringLiteral("00000009"));
  person(QStringLiteral("P2"), QStringLiteral("乙"), QStringLiteral("00000001"));
  openList();  // newest first: P2, P1
  auto f = form(kUpdateMode, QStringLiteral("P2"));
  // The box shows the text stored with the person, not the dictionary's 销售部. The code is held
  // apart from it, in the values of the form's fields.
  EXPECT_EQ(boxOf<QLineEdit>(*f, "departmentBox")->text(), QStringLiteral("部门00000001"));
  EXPECT_EQ(f->fields()->values().value(QStringLiteral("bmbh")).toString(), QStringLiteral("00000001"));
  f->continueBox()->setChecked(true);
  // With continueBox checked the form stays open, so a message confirms the save before the next
  // row, P1, is loaded.
  messages->expectInformation(QStringLiteral("数据保存成功!"));
  f->save();
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->codeBox()->text(), QStringLiteral("P1"));
  messages->expectInformation(QStringLiteral("没有这个所在部门!"));
  f->save();
  EXPECT_TRUE(f->isVisible());
}

// The newest person comes first, so P2 is the first row and P1 the last. The previous button is
// disabled at the one end and the next button at the other.
TEST_F(PersonnelTest, LookModeBrowsesTheRowsReadOnly) {
  person(QStringLiteral("P1"), QStringLiteral("甲"));
  person(QStringLiteral("P2"), QStringLiteral("乙"), {}, QStringLiteral("Y"));
  openList();
  auto f = form(kLookMode, QStringLiteral("P2"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("查看人员信息"));
  EXPECT_TRUE(f->nameBox()->isReadOnly());
  // A read-only text box would not be enough: the button could still bring in another department
  // through the picker.
  EXPECT_FALSE(boxOf<QPushButton>(*f, "departmentBoxButton")->isEnabled());
  EXPECT_TRUE(boxOf<QCheckBox>(*f, "disabledBox")->isChecked());
  EXPECT_TRUE(f->okButton()->isHidden());
  EXPECT_FALSE(f->previousButton()->isEnabled());
  f->nextButton()->click();
  EXPECT_EQ(f->codeBox()->text(), QStringLiteral("P1"));
  EXPECT_FALSE(boxOf<QCheckBox>(*f, "disabledBox")->isChecked());
  EXPECT_FALSE(f->nextButton()->isEnabled());
}

TEST_F(PersonnelTest, DeletingAnOperatorsPersonDeletesThePersonOnly) {
  person(QStringLiteral("P1"), QStringLiteral("张三"));
  operatorOf(QStringLiteral("P1"), QStringLiteral("张三"));
  MasterBrowser& list = openList();
  // The only row is current without being selected by hand. After No it must still be there, or
  // the second call would find nothing to delete and give another message than the question.
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::No);
  list.remove();
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  list.remove();
  EXPECT_TRUE(codes().isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_ryb")), 0);
  // Unlike a rename, a delete does not reach the operator of the same code.
  EXPECT_EQ(operatorName(QStringLiteral("P1")), QStringLiteral("张三"));
}

TEST_F(PersonnelTest, FilterListsADepartmentSubtreeAndKeepsItsBoxes) {
  department(QStringLiteral("00000001"), QStringLiteral("销售部"));
  department(QStringLiteral("000000010001"), QStringLiteral("销售一组"));
  department(QStringLiteral("00000002"), QStringLiteral("采购部"));
  person(QStringLiteral("P1"), QStringLiteral("甲"), QStringLiteral("00000001"));
  person(QStringLiteral("P2"), QStringLiteral("乙"), QStringLiteral("000000010001"), QStringLiteral("Y"));
  person(QStringLiteral("P3"), QStringLiteral("丙"), QStringLiteral("00000002"));
  MasterBrowser& list = openList();
  // This handler runs while the filter is open, and in turn arms one for the department picker
  // before it clicks the button that opens it.
  whenShown<dictionary::FilterDialog>([this](dictionary::FilterDialog& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("查询人员信息"));
    whenShown<dictionary::TreePicker>([](dictionary::TreePicker& p) {
      ASSERT_TRUE(p.editor().select(QStringLiteral("00000001")));
      p.pick();
    });
    f.pickButton(QStringLiteral("bmbh"))->click();
    // The box shows the department's name, while the filter keeps the code and searches by it.
    EXPECT_EQ(f.textBox(QStringLiteral("bmbh"))->text(), QStringLiteral("销售部"));
    f.apply();
    // The chosen code covers its subtree: P2 belongs to 000000010001, below 00000001. P3, in
    // 00000002, is left out.
    EXPECT_EQ(codes(), (QStringList{"P2", "P1"}));
    f.comboBox(QStringLiteral("ryty"))->setCurrentText(QStringLiteral("Y"));
    key(f.comboBox(QStringLiteral("ryty")), Qt::Key_Return);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("P2")});
    EXPECT_TRUE(f.isVisible());  // stays open
  });
  list.find();
  // Shown again from the list: the boxes are as they were left.
  whenShown<dictionary::FilterDialog>([this](dictionary::FilterDialog& f) {
    // The filter was hidden and not destroyed, so the department chosen in the first showing still
    // restricts this one.
    EXPECT_EQ(f.heldCode(QStringLiteral("bmbh")), QStringLiteral("00000001"));
    f.comboBox(QStringLiteral("ryty"))->setCurrentIndex(0);
    // Found inside the code and not just at its start: 1 matches P1. With the department still
    // held, P1 is the one row left.
    f.textBox(QStringLiteral("rybh"))->setText(QStringLiteral("1"));
    f.apply();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("P1")});
  });
  list.find();
}

TEST_F(PersonnelTest, PickerCopiesTheChosenPersonAndStaysUntilFreed) {
  person(QStringLiteral("P1"), QStringLiteral("甲"), QStringLiteral("00000001"));
  person(QStringLiteral("P2"), QStringLiteral("乙"));
  // The helper person() does not fill the position, so it is set here to check that the picker
  // copies it too.
  conn().exec(QStringLiteral("update sp_ryb set ryzw = '经理' where rybh = 'P1'"));
  // Armed before pickPerson(), which returns once this handler has chosen a row and the picker has
  // closed.
  whenShown<MasterPicker>([](MasterPicker& p) {
    EXPECT_EQ(personPick().pickerStatus, 0);
    data::RecordSet& rows = p.browser().rows();
    rows.setCurrentRow(rows.findRow(QStringLiteral("rybh"), QStringLiteral("P1")));
    key(&p.browser().grid(), Qt::Key_Return);
  });
  ASSERT_TRUE(pickPerson());
  EXPECT_EQ(personPick().pickerStatus, 2);
  EXPECT_EQ(personPick().rybh, QStringLiteral("P1"));
  EXPECT_EQ(personPick().ryxm, QStringLiteral("甲"));
  EXPECT_EQ(personPick().rybm, QStringLiteral("部门00000001"));
  EXPECT_EQ(personPick().ryzw, QStringLiteral("经理"));

  // Hidden, not freed: the next showing keeps the list; closing without a
  // choice leaves status 1.
  const QString pickerClass = personnelDescriptor().pickerClass();
  // Keeps the address to compare with after the second showing: the same object must still be
  // registered under the class name.
  QWidget* kept = dictionary::globalForm(pickerClass);
  ASSERT_NE(kept, nullptr);
  whenShown<MasterPicker>([](MasterPicker& p) { key(&p.browser().grid(), Qt::Key_Escape); });
  EXPECT_FALSE(pickPerson());
  EXPECT_EQ(personPick().pickerStatus, 1);
  EXPECT_EQ(dictionary::globalForm(pickerClass), kept);
  freePersonPicker();
  EXPECT_EQ(dictionary::globalForm(pickerClass), nullptr);
}

TEST_F(PersonnelTest, PrintAndExportShowTheListsRowsUnderItsCaptions) {
  person(QStringLiteral("P1"), QStringLiteral("甲"));
  MasterBrowser& list = openList();
  const report::ReportViewer saved = report::reportViewer();
  QStringList titles;
  int pages = 0;
  report::reportViewer() = [&](const report::PreparedReport& r, const QString& title, QWidget*) {
    titles << title;
    pages = r.pages.size();
  };
  // The argument is a position in the print entries, 0 being the first. A single title collected
  // below means the viewer was called once.
  list.print(0);
  report::reportViewer() = saved;
  EXPECT_EQ(titles, QStringList{QStringLiteral("人员信息")});
  EXPECT_EQ(pages, 1);
  const report::ReportDescriptor d = personnelDescriptor().reportDescriptor();
  ASSERT_EQ(d.columns.size(), 6);
  EXPECT_EQ(d.columns[1].caption, QStringLiteral("人员姓名"));

  // The export writes the grid as shown, under the list's captions.
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("persons.csv"));
  // Replaces the file dialog and hands back the chooser installed before, which must be restored
  // because the lambda refers to a local file name.
  const pictures::FileChooser previous = pictures::installFileChooser(
      [&file](const pictures::FileChoiceRequest& request) -> std::optional<pictures::FileChoice> {
        // Only the beginning of the suggested name is checked; what follows it is left open.
        EXPECT_TRUE(request.fileName.startsWith(QStringLiteral("人员信息")));
        return pictures::FileChoice{file, 3};
      });
  messages->expectInformation(QStringLiteral("数据导出成功!"));
  list.button(ListCommand::Export)->click();
  pictures::installFileChooser(previous);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(written.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("人员编号"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("P1"))) << text.toStdString();
}

}  // namespace
}  // namespace sd::basic::test
