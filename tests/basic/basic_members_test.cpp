/*
 * Exercises the warehouse, money account and currency members against a database, through their
 * list windows, entry forms, pickers and filter dialogs. One table-driven test takes the three
 * members through the same add, update, pick and delete round, and the tests after it cover what
 * is particular to each member. A list window has to be open in `window` before form() is called,
 * because the entry form works on that window's rows. Each expected box is announced to `messages`
 * before the save, removal or filter that raises it. Pickers, filter forms and the warehouse pick
 * outlive a single test, so the fixture clears them.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "basic/BasicWindows.h"
#include "basic/Currencies.h"
#include "basic/MoneyAccounts.h"
#include "basic/Warehouses.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/FlagBox.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/grid/DataGrid.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "tests/dictionary/dictionary_fixture.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/Utf8.h"

namespace sd::basic::test {
namespace {

using dictionary::DictionaryBrowser;
using dictionary::DictionaryDescriptor;
using dictionary::DictionaryMember;
using dictionary::NameEntryForm;
using ui::Answer;

using sd::test::s;

class BasicMembersTest : public dictionary::test::DictionaryTest {
 protected:
  // Pickers and filter forms are held globally for each member, so one left over would carry its
  // state into the next test. The warehouse pick is global too and would otherwise keep its last
  // code, name and status.
  void TearDown() override {
    for (const DictionaryMember* m : {&warehouseMember(), &accountMember(), &currencyMember()}) {
      dictionary::freePicker(*m);
      dictionary::freeGlobalForm(m->descriptor().filterClass());
    }
    warehousePick() = {};
    DictionaryTest::TearDown();
  }

  // An entry form of the member on the list window's rows.
  std::unique_ptr<NameEntryForm> form(const DictionaryMember& member, const QString& mode, int row = 0) {
    // Fails without an open list window, since the rows come from its browser. A row outside the
    // range leaves the current row alone, which is what lets the default of 0 work on an empty
    // table.
    data::RecordSet& rows = window->browser().rows();
    if (row >= 0 && row < rows.rowCount()) rows.setCurrentRow(row);
    // The cast is unchecked, so a member may be passed here only if its entry form really is a
    // NameEntryForm. The form gets no parent, and the returned pointer is its sole owner.
    std::unique_ptr<NameEntryForm> f(static_cast<NameEntryForm*>(member.createEntryForm(nullptr)));
    f->entryMode = mode;
    // The form refers to the list's own rows, not to a copy, so it must be gone before the window
    // is deleted.
    f->callerQuery = &rows;
    f->show();
    return f;
  }

  // Gives null when no child has both that name and that type. The round-trip test relies on this
  // to skip boxes a member lacks, while the other callers dereference the result directly.
  template <class Box>
  static Box* child(QWidget& form, const char* name) {
    return form.findChild<Box*>(QString::fromLatin1(name));
  }

  // Answers Yes to the question about adding more, so the same form can take the next name. That
  // is how the warehouse test adds ten rows with one form.
  void addNamed(NameEntryForm& f, const QString& name) {
    f.nameBox()->setText(name);
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
    f.save();
  }

  // Reads the first column of each row as text, in the order the query returns them. A caller
  // expecting several rows needs an "order by" in its SQL.
  static QStringList column(const QString& sql) {
    QStringList values;
    for (const db::Row& r : conn().query(sql)) values << r.value(0).toString();
    return values;
  }
};

// ---- the three members as one table ---------------------------------------

struct FlatMember {
  // A function instead of an object, so the member is fetched while the test runs and not during
  // static initialisation.
  const DictionaryMember& (*member)();
  const char* listClass;
  const char* caption;
  const char* label;
  const char* table;
  // Stored without the closing "z" that the action catalogue has: "03a4f1" here is compared with
  // "03a4f1z".
  const char* rightCode;
  const char* helpFolder;
  const char* helpPage;
};

// The list topic is built from folder and caption, the entry topic from folder and page. In these
// rows both come to the same text, for example "基础信息\仓库\仓库信息.htm" for warehouses.
const FlatMember kFlatMembers[] = {
    {&warehouseMember, "Tsp_ck_frm", "仓库信息", "仓库名称", "sp_ckb", "03a4f1", "基础信息\\仓库", "仓库信息.htm"},
    {&accountMember, "Tsp_zhxx_frm", "帐户信息", "帐户名称", "sp_zhxxb", "03a5f2", "基础信息\\财务", "帐户信息.htm"},
    {&currencyMember, "Tsp_bbyhl_frm", "币别与汇率", "币别名称", "sp_bbyhlb", "03a2f5", "基础信息\\往来单位",
     "币别与汇率.htm"},
};

TEST_F(BasicMembersTest, DescriptorsMatchTheCatalogueAndEveryMemberRoundTrips) {
  // Comes before the loop because ui::createWindow() is asked for the list windows by class name.
  registerBasicWindows();
  for (const FlatMember& m : kFlatMembers) {
    SCOPED_TRACE(m.listClass);
    const DictionaryMember& member = m.member();
    const DictionaryDescriptor& d = member.descriptor();
    EXPECT_EQ(d.listClass(), s(m.listClass));
    EXPECT_EQ(d.table, s(m.table));
    EXPECT_EQ(d.nameLabel, s(m.label));
    EXPECT_EQ(d.emptyNameMessage, s(m.label) + "不能为空!");
    // The messages are composed from the label, so currencies give "已经存在这个币别名称,请输入另外一个!".
    EXPECT_EQ(d.duplicateNameMessage, "已经存在这个" + s(m.label) + ",请输入另外一个!");
    EXPECT_EQ(d.entryCaption(dictionary::kAddMode), "添加" + s(m.caption));
    EXPECT_EQ(d.filterCaption(), "查询" + s(m.caption));
    EXPECT_EQ(d.listHelpTopic(), s(m.helpFolder) + '\\' + s(m.caption) + ".htm");
    EXPECT_EQ(d.entryHelpTopic(), s(m.helpFolder) + '\\' + s(m.helpPage));
    const ui::ActionEntry* action = ui::findAction(d.action);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->className, s(m.listClass));
    EXPECT_EQ(action->caption, s(m.caption));
    EXPECT_EQ(action->rightCode, s(m.rightCode) + 'z');

    // The counts below are exact, one row after the add and none after the removal, so the table
    // has to start empty.
    conn().exec("delete from " + s(m.table));
    // The cast yields null both when no window was made and when it is of another type, so the
    // assertion after it covers the two cases.
    window = qobject_cast<dictionary::DictionaryListWindow*>(ui::createWindow(s(m.listClass)));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isReady());
    DictionaryBrowser& list = window->browser();
    {
      auto f = form(member, dictionary::kAddMode);
      f->nameBox()->setText(QStringLiteral("Aa"));
      // The account form has an "Edit2" as well, holding the account number, so finding the box is
      // not enough and the member is compared too. A currency cannot be saved with an empty rate.
      if (auto* rate = child<QLineEdit>(*f, "Edit2"); rate && &member == &currencyMember()) rate->setText("1");
      // An empty flag would be refused. "N" also avoids making this row the base currency.
      if (auto* flag = child<dictionary::FlagBox>(*f, "ComboBox2")) flag->setEditText("N");
      messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
      f->save();
    }
    ASSERT_EQ(list.rows().rowCount(), 1);
    {
      // A fresh form on row 0, the row just added. The block destroys it before the picker and the
      // removal use the table.
      auto f = form(member, dictionary::kUpdateMode);
      f->nameBox()->setText(QStringLiteral("Bb"));
      f->save();
    }
    EXPECT_EQ(column("select " + d.nameColumn + " from " + s(m.table)), QStringList{"Bb"});

    dictionary::DictionaryPicker& picker = dictionary::obtainPicker(member);
    EXPECT_EQ(picker.windowTitle(), s(m.caption));
    picker.show();
    picker.pick();
    // Status 2 marks a finished pick; quitting a picker leaves 1.
    EXPECT_EQ(member.pickerStatus(), 2);
    dictionary::freePicker(member);

    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
    list.remove();
    EXPECT_EQ(conn().scalar("select count(*) from " + s(m.table)).toInt(), 0);
    // `window` tracks a single list window, so this one is deleted before the next member's takes
    // its place. The `list` reference is dead from here on.
    delete window.data();
  }
}

// ---- warehouses ---------------------------------------------------------------

TEST_F(BasicMembersTest, WarehouseCodesComeFromACounterThatNeverGoesBack) {
  conn().exec("delete from sp_ckb");
  // The counter is a row of its own in sp_lsh, apart from the warehouses. Emptying sp_ckb alone
  // would not bring the numbering back to CK0001.
  conn().exec("delete from sp_lsh where dh = 'CKBH'");
  openList(warehouseMember());
  auto f = form(warehouseMember(), dictionary::kAddMode);
  // Ten rows take the code from one digit to two, showing that the zero padding shrinks: CK0009 is
  // followed by CK0010.
  for (int i = 1; i <= 10; ++i) addNamed(*f, QStringLiteral("仓库%1").arg(i));
  const QStringList codes = column("select ckbh from sp_ckb order by id");
  EXPECT_EQ(codes.first(), QStringLiteral("CK0001"));
  EXPECT_EQ(codes.at(8), QStringLiteral("CK0009"));
  EXPECT_EQ(codes.last(), QStringLiteral("CK0010"));
  // The code is not shown in the list.
  EXPECT_FALSE(window->browser().grid().isColumnShown(QStringLiteral("ckbh")));

  // Deleting the warehouse with the highest code does not free that code.
  conn().exec("delete from sp_ckb where ckbh = 'CK0010'");
  // The highest code left in the table is CK0009, yet the counter stands at 10, so the next code
  // is CK0011. Taking the table's maximum plus one would hand out CK0010 again.
  addNamed(*f, QStringLiteral("新仓库"));
  EXPECT_EQ(conn().scalar("select ckbh from sp_ckb where ckmc = '新仓库'").toString(), QStringLiteral("CK0011"));
  // A code typed elsewhere is skipped, never duplicated.
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0012', '外部')");
  // The counter's next value is 12, but CK0012 was inserted behind its back, so the save moves on
  // to CK0013.
  addNamed(*f, QStringLiteral("再一个"));
  EXPECT_EQ(conn().scalar("select ckbh from sp_ckb where ckmc = '再一个'").toString(), QStringLiteral("CK0013"));
}

// The two separators delimit names in the warehouse filter value, where "/A/b/" lists names to
// include and "\A\" names to exclude. A name containing one could not be told from two names.
TEST_F(BasicMembersTest, WarehouseNamesRefuseSeparatorsBeforeTheDuplicateTest) {
  conn().exec("delete from sp_ckb");
  // "A/B" is put in by SQL, past the form's check. Typing it again is then both a separator fault
  // and a duplicate, and the separator message shows which test comes first.
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0001', 'A/B'), ('CK0002', 'Main')");
  openList(warehouseMember());
  for (const char* mode : {"add", "update"}) {
    SCOPED_TRACE(mode);
    // Row 1 is "Main", so in update mode "A/B" is the name of another row and would count as a
    // duplicate there as well.
    auto f = form(warehouseMember(), QString::fromLatin1(mode), 1);
    for (const char* name : {"A/B", "A\\B"}) {
      f->nameBox()->setText(s(name));
      messages->expectInformation(kWarehouseNameSeparators);
      f->save();
      // A refused save leaves the typed name in the box for correction.
      EXPECT_EQ(f->nameBox()->text(), s(name));
    }
  }
  // A change of letter case only is saved; another warehouse's name is not.
  auto f = form(warehouseMember(), dictionary::kUpdateMode, 1);
  // The duplicate test has to leave out the row being edited, or "MAIN" would collide with its own
  // stored "Main".
  f->nameBox()->setText(QStringLiteral("MAIN"));
  f->save();
  EXPECT_EQ(column("select ckmc from sp_ckb order by ckbh"), (QStringList{"A/B", "MAIN"}));
  // The stored name is now "MAIN". The form refuses "main", and the insert of 'Main' below fails
  // in the database, so both compare names without regard to letter case.
  auto g = form(warehouseMember(), dictionary::kAddMode);
  g->nameBox()->setText(QStringLiteral("main"));
  messages->expectInformation(QStringLiteral("已经存在这个仓库名称,请输入另外一个!"));
  g->save();
  // The database refuses a second equal name too (a client that passed the test late).
  EXPECT_THROW(conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0009', 'Main')"), db::DbError);
}

TEST_F(BasicMembersTest, WarehouseInStockOrNamedByADocumentCannotBeDeleted) {
  conn().exec("delete from sp_ckb");
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0001', '有库存'), ('CK0002', '有单据'), "
              "('CK0003', '调入'), ('CK0004', '空')");
  // The quantity is 0 on purpose: the existence of a stock row blocks the removal, whatever amount
  // it holds.
  conn().exec("insert into sp_spkcb (ckbh, spbh, kcsl) values ('CK0001', 'G1', 0)");
  // A document kind made later is found as well: any ckbh or rkckbh column counts.
  conn().exec("select sp_create_document_tables('t_dbd', 't_dbdmx', array['warehouse', 'receiving_warehouse'])");
  // One document covers both columns: CK0002 stands in ckbh and CK0003 in rkckbh, so each blocks
  // its own warehouse.
  conn().exec("insert into t_dbd (djbh, ckbh, rkckbh) values ('D1', 'CK0002', 'CK0003')");

  DictionaryBrowser& list = openList(warehouseMember()).browser();
  struct Case {
    const char* name;
    QString message;
  };
  const Case cases[] = {{"有库存", kWarehouseHasStock}, {"有单据", kWarehouseInDocuments}, {"调入", kWarehouseInDocuments}};
  for (const Case& c : cases) {
    // Rows are looked up by name, so the test does not depend on the list's sort order. A refused
    // warehouse raises its own message in place of the delete question.
    list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("ckmc"), s(c.name)));
    messages->expectInformation(c.message);
    list.remove();
  }
  list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("ckmc"), QStringLiteral("空")));
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  list.remove();
  // CK0001 to CK0003 still being there shows that the three refusals removed nothing.
  EXPECT_EQ(column("select ckbh from sp_ckb order by ckbh"), (QStringList{"CK0001", "CK0002", "CK0003"}));
}

TEST_F(BasicMembersTest, WarehousePickerCopiesCodeAndNameAndHasHelp) {
  conn().exec("delete from sp_ckb");
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0007', '北库')");
  // The picker needs no list window; it is obtained from the member and brings its own browser.
  // The table holds a single warehouse, so that is the row pick() takes.
  dictionary::DictionaryPicker& picker = dictionary::obtainPicker(warehouseMember());
  EXPECT_TRUE(picker.browser().offers(ui::ListCommand::Help));
  picker.show();
  picker.pick();
  EXPECT_EQ(warehousePick().ckbh, QStringLiteral("CK0007"));
  EXPECT_EQ(warehousePick().ckmc, QStringLiteral("北库"));
  EXPECT_EQ(warehousePick().pickerStatus, 2);
}

// ---- money accounts --------------------------------------------------------------

TEST_F(BasicMembersTest, AccountsKeepFiveColumnsAndFilterOnAllOfThem) {
  conn().exec("delete from sp_zhxxb");
  openList(accountMember());
  auto f = form(accountMember(), dictionary::kAddMode);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("添加帐户信息"));
  // A name alone is enough.
  addNamed(*f, QStringLiteral("现金"));
  // The form is still in add mode after the Yes inside addNamed(), so the second account goes
  // through the same form.
  f->nameBox()->setText(QStringLiteral("工行"));
  child<QLineEdit>(*f, "Edit2")->setText(QStringLiteral("6222 0001"));
  child<QLineEdit>(*f, "Edit3")->setText(QStringLiteral("张三"));
  child<QLineEdit>(*f, "Edit4")->setText(QStringLiteral("工商银行"));
  child<QPlainTextEdit>(*f, "Memo1")->setPlainText(QStringLiteral("基本户\n第二行"));
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  f->save();
  // Yes empties the other boxes along with the name, so details of one account do not slip into
  // the next.
  EXPECT_TRUE(child<QLineEdit>(*f, "Edit3")->text().isEmpty());
  f->nameBox()->setText(QStringLiteral("现金"));
  messages->expectInformation(QStringLiteral("已经存在这个帐户名称,请输入另外一个!"));
  f->save();
  const auto row = conn().queryOne("select * from sp_zhxxb where zhmc = '工行'");
  // Stops the test here if the account was not saved, since the lines below dereference the row.
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("zh").toString(), QStringLiteral("6222 0001"));
  EXPECT_EQ(row->value("khr").toString(), QStringLiteral("张三"));
  EXPECT_EQ(row->value("khh").toString(), QStringLiteral("工商银行"));
  // The line break has to survive the way from the memo to the database.
  EXPECT_EQ(row->value("bz").toString(), QStringLiteral("基本户\n第二行"));

  DictionaryBrowser& list = window->browser();
  EXPECT_EQ(list.grid().fieldWidth(QStringLiteral("khh")), 200);
  const dictionary::DictionaryDescriptor& fd = accountMember().descriptor();
  // Box numbers follow the member's columns: 0 is the account name and 2 the holder.
  auto filter = std::make_unique<dictionary::FilterDialog>(fd.filterDescription(), fd.filterTarget());
  filter->targetQuery = &list.rows();
  // Both texts match within the value: "行" is found in "工行" and "张" in "张三".
  filter->box(0)->setText(QStringLiteral("行"));
  filter->box(2)->setText(QStringLiteral("张"));
  filter->apply();
  EXPECT_EQ(list.rows().rowCount(), 1);
  // The name still matches while the holder does not, and no row is left. The boxes are therefore
  // joined with "and"; with "or" the account would still show.
  filter->box(2)->setText(QStringLiteral("李"));
  filter->apply();
  EXPECT_EQ(list.rows().rowCount(), 0);
  // Empty boxes add no condition, so both accounts come back.
  for (int i = 0; i < 5; ++i) filter->box(i)->clear();
  filter->apply();
  EXPECT_EQ(list.rows().rowCount(), 2);
}

TEST_F(BasicMembersTest, AccountGridColumnsButtonNeedsItsOwnRight) {
  // This user holds the k4 entry but not k5, which is enough for View and not for Columns.
  session::curUser() = {QStringLiteral("00002"), QStringLiteral("李四"), QStringLiteral("03a5f2k4z_2/")};
  DictionaryBrowser& list = openList(accountMember()).browser();
  EXPECT_TRUE(list.offers(ui::ListCommand::View));
  EXPECT_FALSE(list.offers(ui::ListCommand::Columns));
  // The first window goes before the right is added, so the second check looks at a list opened
  // under the extended rights.
  delete window.data();
  session::curUser().czyqx += QStringLiteral("03a5f2k5z_2/");
  EXPECT_TRUE(openList(accountMember()).browser().offers(ui::ListCommand::Columns));
}

// ---- currencies -------------------------------------------------------------------

class CurrencyTest : public BasicMembersTest {
 protected:
  // Starts each currency test with an empty table. With a base currency left over, a later save
  // with "Y" would be refused.
  void SetUp() override {
    BasicMembersTest::SetUp();
    conn().exec("delete from sp_bbyhlb");
  }
  // The names belong to the currency form. On a form without them these return null, which callers
  // do not check.
  static QLineEdit* rate(QWidget& f) { return child<QLineEdit>(f, "Edit2"); }
  static dictionary::FlagBox* flag(QWidget& f) { return child<dictionary::FlagBox>(f, "ComboBox2"); }
};

TEST_F(CurrencyTest, RateAndFlagAreCheckedInOrder) {
  openList(currencyMember());
  auto f = form(currencyMember(), dictionary::kAddMode);
  EXPECT_TRUE(flag(*f)->currentText().isEmpty());
  f->nameBox()->setText(QStringLiteral("美元"));
  struct Case {
    const char* rate;
    const char* flag;
    const char* message;  // empty: saved
    const char* shownRate;
  };
  // Each row passes the checks of the rows before it and fails at the next: empty rate, not a
  // number, negative, empty flag, unknown flag. The rate is rounded to six decimals before the
  // flag is looked at, so 1.23456789 already shows as 1.234568 although the save is refused.
  const Case cases[] = {
      {"", "N", "汇率不能为空!", ""},
      {"abc", "N", "您输入的不是小数类型的汇率!", "abc"},
      {"-1.5", "N", "汇率不能小于零!", "-1.5"},
      {"1.23456789", "", "本位币不能为空!", "1.234568"},
      {"1.23456789", "X", "本位币不存在,请从下拉框中选择!", "1.234568"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    rate(*f)->setText(s(c.rate));
    flag(*f)->setEditText(s(c.flag));
    messages->expectInformation(s(c.message));
    f->save();
    EXPECT_EQ(rate(*f)->text(), s(c.shownRate));
  }
  // A typed lower-case y becomes "Y".
  flag(*f)->lineEdit()->setText(QStringLiteral("y"));
  // setText() does not emit textEdited, which Qt reserves for edits by the user, so the signal is
  // sent by hand.
  Q_EMIT flag(*f)->lineEdit()->textEdited(QStringLiteral("y"));
  EXPECT_EQ(flag(*f)->currentText(), QStringLiteral("Y"));
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  // The name and the rounded rate are still in their boxes from the refused saves, so this stores
  // 美元 with 1.234568.
  f->save();
  // After Yes the flag shows "N" and the rate is empty.
  EXPECT_EQ(flag(*f)->currentText(), QStringLiteral("N"));
  EXPECT_TRUE(rate(*f)->text().isEmpty());
  f->nameBox()->setText(QStringLiteral("日元"));
  // Zero is the lower limit: only rates below it are refused.
  rate(*f)->setText(QStringLiteral("0"));
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  EXPECT_EQ(conn().scalar("select hl from sp_bbyhlb where bbmc = '美元'").toDouble(), 1.234568);
  EXPECT_EQ(conn().scalar("select hl from sp_bbyhlb where bbmc = '日元'").toDouble(), 0.0);
}

// The base-currency flag takes the letter typed into the empty box: typing
// opens the list on it, Enter in the list or Tab takes it, and Enter in the
// box with its list closed saves. Another letter stays as typed and is
// refused.
TEST_F(CurrencyTest, TheTypedFlagIsTakenAndEnterWithTheListClosedSaves) {
  openList(currencyMember());
  const struct {
    const char* typed;
    Qt::Key leave;      // the key that leaves the list
    const char* saved;  // nullptr: refused
  } cases[] = {
      {"n", Qt::Key_Return, "N"}, {"N", Qt::Key_Return, "N"}, {"y", Qt::Key_Return, "Y"},
      {"n", Qt::Key_Tab, "N"},    {"y", Qt::Key_Tab, "Y"},    {"x", Qt::Key_Return, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.leave == Qt::Key_Tab ? " Tab" : " Enter"));
    // The same name is used in each pass and would be a duplicate otherwise. The final check also
    // expects at most one row.
    conn().exec("delete from sp_bbyhlb");
    auto f = form(currencyMember(), dictionary::kAddMode);
    // Keyboard focus takes effect only in the active window, and the keys typed below have to
    // reach the flag box.
    QApplication::setActiveWindow(f.get());
    const QString name = QStringLiteral("新加坡元 Singapore Dollar");
    f->nameBox()->setText(name);
    rate(*f)->setText(QStringLiteral("5.318427"));
    dictionary::FlagBox* box = flag(*f);
    ASSERT_TRUE(box->currentText().isEmpty());
    box->setFocus();
    sd::test::typeText(s(c.typed));
    // The list opens only for a letter that matches an entry. "x" matches none, so there is no
    // list to leave and the next Enter goes straight to saving.
    EXPECT_EQ(box->view()->isVisible(), c.saved != nullptr);
    if (c.saved) {
      sd::test::pressKey(c.leave);
      EXPECT_FALSE(box->view()->isVisible());
      EXPECT_TRUE(f->isVisible());  // leaving the list saves nothing
      EXPECT_EQ(box->currentText(), s(c.saved));
      // Tab may have moved the focus on, and the Enter that saves has to arrive in the flag box.
      box->setFocus();
      messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
    } else {
      messages->expectInformation(QStringLiteral("本位币不存在,请从下拉框中选择!"));
    }
    sd::test::pressKey(Qt::Key_Return);
    // Nothing pending means the announced box really appeared, be it the question or the refusal.
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(column("select bwb from sp_bbyhlb"), c.saved ? QStringList{s(c.saved)} : QStringList{});
  }
}

TEST_F(CurrencyTest, OnlyOneBaseCurrency) {
  conn().exec("insert into sp_bbyhlb (bbmc, hl, bwb) values ('人民币', 1, 'Y'), ('美元', 7.1, 'N')");
  DictionaryBrowser& list = openList(currencyMember()).browser();
  const int rmb = list.rows().findRow(QStringLiteral("bbmc"), QStringLiteral("人民币"));
  const int usd = list.rows().findRow(QStringLiteral("bbmc"), QStringLiteral("美元"));
  EXPECT_TRUE(currencyMember().paintsRed(list.rows(), rmb));
  EXPECT_FALSE(currencyMember().paintsRed(list.rows(), usd));
  // Checks that the grid uses the member's rule, beyond the rule itself being right.
  EXPECT_EQ(list.grid().rowColors()(list.rows(), rmb).text, QColor(Qt::red));

  {
    auto f = form(currencyMember(), dictionary::kAddMode);
    f->nameBox()->setText(QStringLiteral("欧元"));
    rate(*f)->setText(QStringLiteral("7.8"));
    flag(*f)->setEditText(QStringLiteral("Y"));
    messages->expectInformation(QStringLiteral("系统已经设置了[人民币]为本位币了,只能设置一个币别为本位币!"));
    f->save();
  }
  {
    // The rule holds for updates too: 美元 cannot take "Y" while 人民币 has it, and the message names
    // the present holder.
    auto f = form(currencyMember(), dictionary::kUpdateMode, usd);
    flag(*f)->setEditText(QStringLiteral("Y"));
    messages->expectInformation(QStringLiteral("系统已经设置了[人民币]为本位币了,只能设置一个币别为本位币!"));
    f->save();
  }
  {
    // The base currency itself saves again with "Y".
    auto f = form(currencyMember(), dictionary::kUpdateMode, rmb);
    EXPECT_EQ(rate(*f)->text(), QStringLiteral("1"));
    // The check has to skip the row being edited, or the base currency could no longer be changed
    // at all. A successful update closes the form without asking about more data.
    rate(*f)->setText(QStringLiteral("1.0"));
    f->save();
    EXPECT_FALSE(f->isVisible());
  }
  // Two clients that both passed the test: the database keeps one base currency.
  EXPECT_THROW(conn().exec("update sp_bbyhlb set bwb = 'y' where bbmc = '美元'"), db::DbError);
}

// sp_reportb has a bbmc column too, yet it must not block a removal. Unlike the warehouse check,
// this one cannot go by the column name alone.
TEST_F(CurrencyTest, DeleteIsRefusedWhileAPartnerOrDocumentNamesTheCurrency) {
  conn().exec("insert into sp_bbyhlb (bbmc, hl, bwb) values ('人民币', 1, 'Y'), ('美元', 7.1, 'N'), "
              "('欧元', 7.8, 'N')");
  conn().exec("insert into sp_wldwb (wldwbh, wldwmc, bbmc) values ('K1', '客户', '美元')");
  conn().exec("insert into sp_skdb (djbh, bbmc) values ('SK1', '欧元')");
  // A report layout whose name happens to be a currency's does not count.
  conn().exec("insert into sp_reportb (bbbh, bbmc) values ('x', '人民币')");
  DictionaryBrowser& list = openList(currencyMember()).browser();
  for (const char* used : {"美元", "欧元"}) {
    list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("bbmc"), s(used)));
    messages->expectInformation(kCurrencyInUse);
    list.remove();
  }
  // With its only document gone 欧元 can be deleted, while 美元 stays blocked by the partner and is
  // the one row left at the end.
  conn().exec("delete from sp_skdb");
  list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("bbmc"), QStringLiteral("欧元")));
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  list.remove();
  // The base currency may go when nothing names it.
  list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("bbmc"), QStringLiteral("人民币")));
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  list.remove();
  EXPECT_EQ(column("select bbmc from sp_bbyhlb"), QStringList{"美元"});
}

TEST_F(CurrencyTest, FilterMatchesTheRateExactlyAndChecksIt) {
  // 6.8 and 6.85 share their beginning, so a text match on "6.8" would return both rows.
  conn().exec("insert into sp_bbyhlb (bbmc, hl, bwb) values ('人民币', 1, 'Y'), ('美元', 6.8, 'N'), "
              "('港币', 6.85, 'N')");
  DictionaryBrowser& list = openList(currencyMember()).browser();
  const dictionary::DictionaryDescriptor& fd = currencyMember().descriptor();
  auto filter = std::make_unique<dictionary::FilterDialog>(fd.filterDescription(), fd.filterTarget());
  filter->targetQuery = &list.rows();
  filter->box(1)->setText(QStringLiteral("6.8"));
  filter->apply();
  EXPECT_EQ(dictionary::test::DictionaryTest::names(list.rows(), currencyMember().descriptor()),
            QStringList{"美元"});
  // The rate is cleared first so that the flag is the sole condition, which leaves 人民币.
  filter->box(1)->clear();
  filter->box(2)->setText(QStringLiteral("Y"));
  filter->apply();
  EXPECT_EQ(list.rows().rowCount(), 1);
  for (const char* bad : {"abc", "-1"}) {
    filter->box(1)->setText(s(bad));
    // The first character tells the two bad values apart: "-1" is a number below zero, "abc" is no
    // number.
    messages->expectInformation(s(*bad == '-' ? "汇率不能小于零!" : "您输入的不是小数类型的汇率!"));
    filter->apply();
  }
}

}  // namespace
}  // namespace sd::basic::test
