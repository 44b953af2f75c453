/*
 * Checks the five tree dictionaries against expected values written out by hand, then drives each
 * one through its real tables. One table of expected members feeds the first two tests: one
 * compares descriptors and menu actions, the other runs add, rename, pick and delete in a window.
 * The remaining tests cover departments, whose users are persons, and code allocation when several
 * connections insert at once. Message answers and dialog steps must be queued before the call that
 * opens the box, because that call blocks until it is answered.
 */
#include <QLabel>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <thread>

#include "core/dictionary/TreeCodes.h"
#include "core/dictionary/TreePicker.h"
#include "core/dictionary/TreeStore.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "tests/basic/tree_fixture.h"
#include "tests/support/Utf8.h"

namespace sd::basic::test {
namespace {

using dictionary::kTreeDeleteQuestion;
using dictionary::TreePicker;
using ui::Answer;

using sd::test::s;

// The members as the catalogue of tree dictionaries lists them.
struct TreeMember {
  // Key that leads from the expected strings to the live descriptor, picker and pick result.
  TreeDictionary which;
  // Base of four names: "sp_dq" gives the classes Tsp_dq_frm and Tsp_dqselect_frm, and the forms
  // sp_dq_frm and sp_dqselect_frm.
  const char* stem;
  const char* caption;
  const char* action;
  const char* table;
  const char* code;
  const char* name;
  const char* label;
  // Prefix of the rights: "03a2f2" becomes 03a2f2z for opening the window from its action, and
  // 03a2f2k1z to 03a2f2k3z for the descriptor's rights 1 to 3.
  const char* rightCode;
  const char* users;     // the table that copies the name
  const char* userKey;   // its own key column
  // Column in the users table that holds the entry's code. It need not match the dictionary's own
  // column: goods categories use flbh at home and spflbh in sp_spb.
  const char* userCode;
  const char* userName;
  const char* noun;      // as the messages name an entry
  const char* rowGone;
  const char* inUse;
  const char* helpFolder;
};

// The first three members share the users table sp_wldwb and differ only in the column pair they
// fill there, so a mix-up between them shows as a wrong column, not a wrong table.
const TreeMember kTreeMembers[] = {
    {TreeDictionary::Regions, "sp_dq", "地区信息", "jcxx_dqxx", "sp_dqb", "dqbh", "dqmc", "地区名称", "03a2f2",
     "sp_wldwb", "wldwbh", "dqbh", "dqmc", "地区", "您选中的地区信息可能被删除掉了,请重新打开此界面!",
     "这个地区已经有往来单位信息了,不能删除!", "基础信息\\往来单位"},
    {TreeDictionary::Industries, "sp_hy", "行业信息", "jcxx_hyxx", "sp_hyb", "hybh", "hymc", "行业名称", "03a2f3",
     "sp_wldwb", "wldwbh", "hybh", "hymc", "行业", "您选中的行业信息可能被删除掉了,请重新打开此界面!",
     "这个行业已经有往来单位信息了,不能删除!", "基础信息\\往来单位"},
    {TreeDictionary::PartnerCategories, "sp_wldwfl", "往来单位分类", "jcxx_wldwfl", "sp_wldwflb", "flbh", "flmc",
     "分类名称", "03a2f7", "sp_wldwb", "wldwbh", "flbh", "flmc", "分类",
     "您选中的往来单位分类可能被删除掉了,请重新打开此界面!", "这个分类已经在往来单位信息中使用了,不能删除!",
     "基础信息\\往来单位"},
    {TreeDictionary::GoodsCategories, "sp_fl", "商品分类信息", "jcxx_spflxx", "sp_flb", "flbh", "flmc", "分类名称",
     "03a3f6", "sp_spb", "spbh", "spflbh", "spflmc", "分类",
     "您选中的商品分类信息可能被删除掉了,请重新打开此界面!", "商品表中已经存在这类商品了,不能删除!",
     "基础信息\\商品"},
    {TreeDictionary::Departments, "sp_bm", "部门信息", "jcxx_bmxx", "sp_bmb", "bmbh", "bmmc", "部门名称", "03a1f2",
     "sp_ryb", "rybh", "bmbh", "rybm", "部门", "您选中的部门信息可能被删除掉了,请重新打开此界面!",
     "这个部门已经有人员信息了,不能删除!", "基础信息\\人员"},
};

class TreeMembersTest : public TreeTest {
 protected:
  // Inserts one row that refers to an entry and carries its own copy of the entry's name. Table
  // and column names are joined into the SQL because only values can be bound as parameters.
  static void addUser(const TreeMember& m, const QString& key, const QString& code, const QString& name) {
    conn().exec(s("insert into ") + s(m.users) + " (" + s(m.userKey) + ',' + s(m.userCode) + ',' + s(m.userName) +
                    ") values (?, ?, ?)",
                {key, code, name});
  }
  // Reads the copied name back from the users table, whereas storedName reads the dictionary
  // itself; a rename has to be checked in both.
  static QString userName(const TreeMember& m, const QString& key) {
    return conn()
        .scalar(s("select ") + s(m.userName) + " from " + s(m.users) + " where " + s(m.userKey) + " = ?", {key})
        .toString();
  }
};

TEST_F(TreeMembersTest, DescriptorsGiveTheNamesCaptionsMessagesAndRights) {
  // Fails when a dictionary is added without a row here, which the loop below could not notice.
  ASSERT_EQ(static_cast<size_t>(treeDictionaries().size()), std::size(kTreeMembers));
  for (const TreeMember& m : kTreeMembers) {
    const TreeDescriptor& d = treeDescriptor(m.which);
    const QString noun = s(m.noun);
    SCOPED_TRACE(m.stem);
    EXPECT_EQ(d.listClass(), 'T' + s(m.stem) + "_frm");
    EXPECT_EQ(d.listForm(), s(m.stem) + "_frm");
    EXPECT_EQ(d.pickerClass(), 'T' + s(m.stem) + "select_frm");
    EXPECT_EQ(d.pickerForm(), s(m.stem) + "select_frm");
    EXPECT_EQ(d.caption, s(m.caption));
    EXPECT_EQ(d.table, s(m.table));
    EXPECT_EQ(d.codeColumn, s(m.code));
    EXPECT_EQ(d.nameColumn, s(m.name));
    EXPECT_EQ(d.nameLabel, s(m.label));
    EXPECT_EQ(d.right(1), s(m.rightCode) + "k1z");
    EXPECT_EQ(d.right(2), s(m.rightCode) + "k2z");
    EXPECT_EQ(d.right(3), s(m.rightCode) + "k3z");
    EXPECT_EQ(d.emptyNameMessage, s(m.label) + "不能为空!");
    EXPECT_EQ(d.tooDeepMessage, noun + "的级别太多,不符合实际,本次操作失败!");
    EXPECT_EQ(d.duplicateNameQuestion, "已经存在这个" + s(m.label) + ",继续保存吗?");
    EXPECT_EQ(d.tooManyMessage, noun + "数太多,不符合实际,本次操作失败!");
    EXPECT_EQ(d.rowGoneMessage, s(m.rowGone));
    EXPECT_EQ(d.inUseMessage, s(m.inUse));
    EXPECT_EQ(d.users.table, s(m.users));
    EXPECT_EQ(d.users.codeColumn, s(m.userCode));
    EXPECT_EQ(d.users.nameColumn, s(m.userName));
    EXPECT_EQ(d.helpTopic(), s(m.helpFolder) + '\\' + s(m.caption) + ".htm");

    // The main window's action opens this window under the same caption and right.
    const ui::ActionEntry* action = ui::findAction(s(m.action));
    // Must be fatal, since the lines below dereference the pointer.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(d.action, s(m.action));
    EXPECT_EQ(action->caption, s(m.caption));
    EXPECT_EQ(action->className, d.listClass());
    EXPECT_EQ(action->rightCode, s(m.rightCode) + 'z');
  }
}

// Each pass raises four message boxes: empty name, duplicate name, entry in use and delete
// confirmation. Five members therefore give the 20 titles compared at the end.
TEST_F(TreeMembersTest, EveryMemberAddsRenamesPicksAndDeletesThroughItsTables) {
  // Has to run before the lookup by class name below, which finds only registered windows.
  registerTreeDictionaryWindows();
  for (const TreeMember& m : kTreeMembers) {
    SCOPED_TRACE(m.stem);
    const TreeDescriptor& d = treeDescriptor(m.which);
    fill(d, {});
    conn().exec(s("delete from ") + s(m.users));
    ASSERT_TRUE(ui::hasWindow(d.listClass()));
    // Stored in the fixture's QPointer, so TearDown still deletes the window if a fatal assertion
    // leaves the test early.
    window = qobject_cast<TreeDictionaryWindow*>(ui::createWindow(d.listClass()));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isReady());
    EXPECT_EQ(window->windowTitle(), s(m.caption));
    EXPECT_EQ(window->objectName(), d.listForm());
    TreeEditor& editor = window->editor();
    EXPECT_EQ(editor.nameLabel().text(), s(m.label));
    EXPECT_EQ(editor.tree().topLevelItem(0)->text(0), s(m.caption));

    // The empty name is refused without using up a code, so the next add under the root 0000 still
    // gets 00000001. Each level appends four digits, which makes that entry's first child
    // 000000010001.
    messages->expectInformation(d.emptyNameMessage);
    act(editor, QStringLiteral("0000"), QString(), TreeCommand::AddChild);
    act(editor, QStringLiteral("0000"), QStringLiteral("甲"), TreeCommand::AddChild);
    act(editor, QStringLiteral("00000001"), QStringLiteral("乙"), TreeCommand::AddChild);
    // The name already exists one level down, at 000000010001, not among the new entry's siblings.
    // The question still comes, so the duplicate check is not limited to one parent.
    messages->expectQuestion(d.duplicateNameQuestion, Answer::Yes);
    act(editor, QStringLiteral("00000001"), QStringLiteral("乙"), TreeCommand::AddSibling);
    EXPECT_EQ(codes(d), (QStringList{"00000001", "000000010001", "00000002"}));

    // Both users hold the same name under different codes, which lets the rename show whether
    // copies are matched by code or by name.
    addUser(m, QStringLiteral("U1"), QStringLiteral("000000010001"), QStringLiteral("乙"));
    addUser(m, QStringLiteral("U2"), QStringLiteral("00000002"), QStringLiteral("乙"));
    act(editor, QStringLiteral("000000010001"), QStringLiteral("丙"), TreeCommand::Rename);
    EXPECT_EQ(storedName(d, QStringLiteral("000000010001")), QStringLiteral("丙"));
    EXPECT_EQ(userName(m, QStringLiteral("U1")), QStringLiteral("丙"));
    // U2 keeps the old name because its code is 00000002; matching by name would have changed it
    // too.
    EXPECT_EQ(userName(m, QStringLiteral("U2")), QStringLiteral("乙"));

    TreePicker& picker = treePicker(m.which);
    EXPECT_EQ(picker.objectName(), d.pickerForm());
    whenShown<TreePicker>([](TreePicker& p) {
      p.editor().select(QStringLiteral("000000010001"));
      p.editor().run(TreeCommand::Choose);
    });
    EXPECT_TRUE(pickTreeEntry(m.which));
    EXPECT_EQ(treePick(m.which).code, QStringLiteral("000000010001"));
    EXPECT_EQ(treePick(m.which).name, QStringLiteral("丙"));
    EXPECT_EQ(treePick(m.which).pickerStatus, 2);
    freeTreePicker(m.which);

    // U1 refers to the child 000000010001, not to the selected 00000001, so a user anywhere below
    // the entry blocks its removal.
    messages->expectInformation(d.inUseMessage);
    editor.select(QStringLiteral("00000001"));
    editor.remove();
    // With U1 gone only U2 remains, and its code lies outside the subtree. The refused removal
    // left the selection in place, so remove can be called again without selecting.
    conn().exec(s("delete from ") + s(m.users) + " where " + s(m.userKey) + " = 'U1'");
    messages->expectQuestion(kTreeDeleteQuestion, Answer::Yes);
    editor.remove();
    EXPECT_EQ(codes(d), QStringList{"00000002"});
    conn().exec(s("delete from ") + s(m.users));
    // Clears the QPointer as well, so the next pass starts without a window and TearDown has
    // nothing left to delete.
    delete window.data();
  }
  // Every message box of these windows is titled "信息框".
  EXPECT_EQ(messages->titles(), QStringList(5 * 4, ui::kInformationTitle));
}

// A rename updates persons whose code equals the department's exactly. R2 sits in a child
// department whose code starts with the renamed one, so a prefix match would wrongly change it.
TEST_F(TreeMembersTest, DepartmentRenameReachesOnlyThePersonsOfThatDepartment) {
  const TreeDescriptor& d = treeDescriptor(TreeDictionary::Departments);
  fill(d, {{"00000001", "销售部"}, {"000000010001", "销售一组"}});
  conn().exec(QStringLiteral("insert into sp_ryb (rybh, ryxm, bmbh, rybm) values "
                             "('R1', '张三', '00000001', '销售部'), ('R2', '李四', '000000010001', '销售一组')"));
  conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, bmbh, bmmc) values ('W1', '00000001', '销售部')"));
  TreeEditor& editor = openList(d);
  act(editor, QStringLiteral("00000001"), QStringLiteral("营销部"), TreeCommand::Rename);
  const auto personDepartment = [](const char* rybh) {
    return conn().scalar(QStringLiteral("select rybm from sp_ryb where rybh = ?"), {s(rybh)}).toString();
  };
  EXPECT_EQ(personDepartment("R1"), QStringLiteral("营销部"));
  EXPECT_EQ(personDepartment("R2"), QStringLiteral("销售一组"));
  // Partners keep the name they copied.
  EXPECT_EQ(conn().scalar(QStringLiteral("select bmmc from sp_wldwb")).toString(), QStringLiteral("销售部"));
}

TEST_F(TreeMembersTest, DepartmentDeleteLooksOnlyAtThePersons) {
  const TreeDescriptor& d = treeDescriptor(TreeDictionary::Departments);
  fill(d, {{"00000001", "销售部"}, {"000000010001", "销售一组"}, {"0000000100010001", "小队"}, {"00000002", "财务部"}});
  // The person is two levels below the entry to be deleted, so the check must cover the whole
  // subtree and not just direct children.
  conn().exec(QStringLiteral("insert into sp_ryb (rybh, ryxm, bmbh, rybm) values ('R1', '张三', '0000000100010001', '小队')"));
  // Partners carrying a department code do not hold the department.
  conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, bmbh, bmmc) values ('W1', '00000001', '销售部')"));
  TreeEditor& editor = openList(d);
  editor.select(QStringLiteral("00000001"));
  messages->expectInformation(QStringLiteral("这个部门已经有人员信息了,不能删除!"));
  editor.remove();
  EXPECT_EQ(codes(d).size(), 4);

  // Once the person moved, the whole subtree goes with one confirmation.
  conn().exec(QStringLiteral("update sp_ryb set bmbh = '00000002', rybm = '财务部'"));
  messages->expectQuestion(kTreeDeleteQuestion, Answer::Yes);
  editor.remove();
  EXPECT_EQ(codes(d), QStringList{"00000002"});
  // The nodes must leave the widget too, not only the rows in the table.
  EXPECT_EQ(editor.findNode(QStringLiteral("0000000100010001")), nullptr);
}

TEST_F(TreeMembersTest, DepartmentPickerGivesTheRootAsEmpty) {
  const TreeDescriptor& d = treeDescriptor(TreeDictionary::Departments);
  fill(d, {{"00000001", "销售部"}});
  // Starts from a filled pick with status 0, so the empty code and name and the status 2 below can
  // only come from the choice.
  departmentPick() = {QStringLiteral("00000001"), QStringLiteral("销售部"), 0};
  whenShown<TreePicker>([](TreePicker& p) {
    EXPECT_EQ(p.windowTitle(), QStringLiteral("部门信息"));
    EXPECT_EQ(p.objectName(), QStringLiteral("sp_bmselect_frm"));
    p.editor().select(QStringLiteral("0000"));
    p.editor().button(TreeCommand::Choose)->click();
  });
  EXPECT_TRUE(pickTreeEntry(TreeDictionary::Departments));
  EXPECT_TRUE(departmentPick().code.isEmpty());
  EXPECT_TRUE(departmentPick().name.isEmpty());
  EXPECT_EQ(departmentPick().pickerStatus, 2);
}

// Plays the race step by step on two connections: one works out a code, the other takes it, and
// the first then tries to use it.
TEST_F(TreeMembersTest, AnInsertThatLosesTheRaceTakesTheNextFreeCode) {
  const TreeDescriptor& d = treeDescriptor(TreeDictionary::Regions);
  fill(d, {{"00000001", "华北"}});
  const dictionary::TreeStore mine(conn(), d);
  // Only computes the code and reserves nothing, which leaves room for the other connection to
  // insert it.
  const QString chosen = mine.nextChildCode(QStringLiteral("0000"));
  EXPECT_EQ(chosen, QStringLiteral("00000002"));
  // Another client takes the chosen code first.
  const db::Connection other = openExtra(QStringLiteral("tree_other"));
  EXPECT_EQ(dictionary::TreeStore(other, d).addChild(QStringLiteral("0000"), QStringLiteral("华南")), chosen);
  // A taken code is reported as false rather than thrown, and the row already there keeps its
  // name, as the storedName check below confirms.
  EXPECT_FALSE(mine.tryInsert(chosen, QStringLiteral("华东")));
  EXPECT_EQ(mine.addChild(QStringLiteral("0000"), QStringLiteral("华东")), QStringLiteral("00000003"));
  EXPECT_EQ(storedName(d, chosen), QStringLiteral("华南"));
  db::Connection::remove(QStringLiteral("tree_other"));
}

TEST_F(TreeMembersTest, ClientsAddingUnderOneParentAtOnceGetDistinctCodes) {
  const TreeDescriptor& d = treeDescriptor(TreeDictionary::Regions);
  fill(d, {{"00000001", "华北"}});
  constexpr int kClients = 4;
  constexpr int kAdds = 25;
  std::atomic<int> ready{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kClients; ++t) {
    // The loop counter is captured by value because it changes while the threads run; the rest is
    // shared by reference and stays alive until the joins.
    threads.emplace_back([&, t] {
      const QString name = QStringLiteral("tree_client%1").arg(t);
      {
        // Each thread opens its own connection under its own name and shares none with the others.
        const db::Connection c = openExtra(name);
        const dictionary::TreeStore store(c, d);
        // Counts this client in, then spins until all four are connected, so that the adds overlap
        // instead of running one client after another.
        ++ready;
        while (ready < kClients) QThread::yieldCurrentThread();
        for (int i = 0; i < kAdds; ++i) {
          try {
            store.addChild(QStringLiteral("00000001"), QStringLiteral("c%1-%2").arg(t).arg(i));
          } catch (const std::exception& e) {
            // Caught inside the thread because an exception leaving a thread function would end
            // the whole program. The loop goes on, so one failed add does not hide later ones.
            ++failures;
            ADD_FAILURE() << "client " << t << ": " << e.what();
          }
        }
      }
      // The inner block has already destroyed the store and connection, so this thread holds
      // neither when the name is removed.
      db::Connection::remove(name);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  QStringList expected{QStringLiteral("00000001")};
  // Expects the parent followed by children 1 to 100 from the 4 × 25 adds. The parent sorts first
  // because its code is a prefix of theirs, which matches the order codes returns.
  for (int i = 1; i <= kClients * kAdds; ++i) expected << dictionary::treeChildCode(QStringLiteral("00000001"), i);
  EXPECT_EQ(codes(d), expected);  // every add kept, no gap, no duplicate
}

}  // namespace
}  // namespace sd::basic::test
