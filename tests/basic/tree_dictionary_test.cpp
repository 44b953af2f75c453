/*
 * Tests the list window, the picker and the store of one tree dictionary, the regions in sp_dqb,
 * with sp_wldwb holding the partners that refer to a region. A test fills the table, opens the
 * window that reads it, lets act() select a node, type a name and run a command, then checks both
 * the tree and the rows. A code spells out its path: every level appends four digits to the
 * parent's code, starting from the root's 0000, so a prefix stands for a subtree. A tree is read
 * when its window is created, so rows changed afterwards are unknown to it; several tests rely on
 * that.
 */
#include <QLabel>
#include <QToolButton>

#include "core/dictionary/TreeCodes.h"
#include "core/dictionary/TreePicker.h"
#include "core/dictionary/TreeStore.h"
#include "core/grid/DataGrid.h"
#include "tests/basic/tree_fixture.h"

namespace sd::basic::test {
namespace {

using dictionary::kTreeDeleteQuestion;
using dictionary::kTreeSaveFailed;
using dictionary::TreePicker;
using ui::Answer;

// The regions stand for every tree dictionary.
class RegionsTest : public TreeTest {
 protected:
  const TreeDescriptor& d = treeDescriptor(TreeDictionary::Regions);

  // A partner stores the region's code and a copy of its name. The copy is what a rename has to
  // bring up to date.
  static void addPartner(const QString& key, const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, dqbh, dqmc) values (?, ?, ?)"), {key, code, name});
  }
  static QString partnerRegion(const QString& key) {
    return conn().scalar(QStringLiteral("select dqmc from sp_wldwb where wldwbh = ?"), {key}).toString();
  }
};

TEST_F(RegionsTest, SetUpShowsTheWholeTableUnderTheRoot) {
  // Given out of order, so the tree's own sorting shows. 000000030001 lacks its parent 00000003,
  // and 00000001000100010001 lacks 0000000100010001, although 000000010001 further up exists.
  fill(d, {{"00000002", "华南"}, {"00000001", "华北"}, {"000000010001", "北京"},
           {"000000030001", "无父级"}, {"00000001000100010001", "跳级"}});
  TreeEditor& editor = openList(d);
  ASSERT_TRUE(window->isReady());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("地区信息"));
  EXPECT_EQ(window->className(), QStringLiteral("Tsp_dq_frm"));
  EXPECT_EQ(window->objectName(), QStringLiteral("sp_dq_frm"));
  EXPECT_EQ(editor.nameLabel().text(), QStringLiteral("地区名称"));
  EXPECT_EQ(editor.nameBox().objectName(), QStringLiteral("Edit1"));
  EXPECT_EQ(editor.tree().objectName(), QStringLiteral("TreeView1"));
  EXPECT_EQ(editor.nameBox().suggestionList().objectName(), QStringLiteral("DBGridEh1"));
  EXPECT_TRUE(editor.nameBox().suggestionList().isHidden());
  const QList<std::pair<TreeCommand, const char*>> buttons = {
      {TreeCommand::AddSibling, "SpeedButton1"}, {TreeCommand::AddChild, "SpeedButton2"},
      {TreeCommand::Rename, "SpeedButton3"},     {TreeCommand::Delete, "SpeedButton4"},
      {TreeCommand::Help, "SpeedButton_help"},   {TreeCommand::Quit, "SpeedButton5"}};
  for (const auto& [command, name] : buttons) {
    // Stops before the next line would use a missing button.
    ASSERT_TRUE(editor.offers(command)) << name;
    EXPECT_EQ(editor.button(command)->objectName(), QString::fromUtf8(name));
  }
  // Choosing belongs to the picker, so the list window has no such button.
  EXPECT_EQ(editor.button(TreeCommand::Choose), nullptr);

  // The root carries "0000" and the caption; it is selected and all is expanded.
  ASSERT_EQ(editor.tree().topLevelItemCount(), 1);
  QTreeWidgetItem* root = editor.tree().topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("地区信息"));
  // The root is no row of the table, yet it has a code, which lets commands treat it as the parent
  // of the first level.
  EXPECT_EQ(editor.currentCode(), QStringLiteral("0000"));
  EXPECT_EQ(childCodes(root), (QStringList{"00000001", "00000002"}));
  EXPECT_EQ(childCodes(root->child(0)), QStringList{"000000010001"});
  EXPECT_TRUE(root->child(0)->isExpanded());
  // Rows without their parent are not shown.
  EXPECT_EQ(editor.findNode(QStringLiteral("000000030001")), nullptr);
  EXPECT_EQ(editor.findNode(QStringLiteral("00000001000100010001")), nullptr);

  messages->expectInformation(QStringLiteral("没有找到帮助文件!"));
  editor.help();
}

// The new segment is the highest one among the siblings plus one. With 00000001 and 00000003
// present the next is 00000004, and the gap at 00000002 stays open.
TEST_F(RegionsTest, NewCodesFollowTheHighestSiblingAndAreNeverReused) {
  struct Case {
    const char* label;
    QStringList existing;
    const char* selected;
    TreeCommand command;
    const char* expected;
  };
  // Grandchildren must not count: below 00000001 the highest child is 0002, giving 0003, whatever
  // the 0007 one level deeper says. After 9999 there is no higher segment of four digits, so the
  // search falls back to the first free one, here 0003 after 0001 and 0002.
  const Case cases[] = {
      {"first entry under the root", {}, "0000", TreeCommand::AddChild, "00000001"},
      {"first child", {"00000001"}, "00000001", TreeCommand::AddChild, "000000010001"},
      {"gap not reused (sibling of 0001)", {"00000001", "00000003"}, "00000001", TreeCommand::AddSibling,
       "00000004"},
      {"gap not reused (sibling of 0003)", {"00000001", "00000003"}, "00000003", TreeCommand::AddSibling,
       "00000004"},
      {"child among grandchildren", {"00000001", "000000010002", "0000000100020007"}, "00000001",
       TreeCommand::AddChild, "000000010003"},
      {"after 9999 the lowest free segment", {"00000001", "00000002", "00009999"}, "00009999",
       TreeCommand::AddSibling, "00000003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QList<std::pair<QString, QString>> rows;
    for (const QString& code : c.existing) rows.append({code, QStringLiteral("x") + code});
    fill(d, rows);
    TreeEditor& editor = openList(d);
    // The blanks around the name show that it is trimmed for the table as well as for the node.
    act(editor, QString::fromUtf8(c.selected), QStringLiteral("  新地区 "), c.command);
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_TRUE(codes(d).contains(expected));
    EXPECT_EQ(codes(d).size(), c.existing.size() + 1);
    EXPECT_EQ(storedName(d, expected), QStringLiteral("新地区"));  // trimmed
    // The node is the last child of the parent; the box is emptied.
    QTreeWidgetItem* node = editor.findNode(expected);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("新地区"));
    // The parent's code is the new one without its last four digits: 000000010003 belongs below
    // 00000001.
    EXPECT_EQ(grid::nodeCode(node->parent()), dictionary::treeParent(expected));
    // Holds for the fallback case too: 00000003 is appended behind 00009999, although sorting by
    // code would put it in front.
    EXPECT_EQ(node->parent()->indexOfChild(node), node->parent()->childCount() - 1);
    EXPECT_TRUE(editor.nameBox().text().isEmpty());
    // Adding does not move the selection to the new node, so several entries can be added at the
    // same place one after another.
    EXPECT_EQ(editor.currentCode(), QString::fromUtf8(c.selected));
  }
}

// The root is not stored, so it can be neither renamed nor given a sibling. The names typed there
// are valid, so the message must come from the rule for the root and not from the check for an
// empty name.
TEST_F(RegionsTest, RootRulesAndEmptyNamesChangeNothing) {
  fill(d, {{"00000001", "华北"}});
  TreeEditor& editor = openList(d);
  messages->expectInformation(QStringLiteral("第一项只能添加子级!"));
  act(editor, QStringLiteral("0000"), QStringLiteral("华东"), TreeCommand::AddSibling);
  messages->expectInformation(QStringLiteral("第一项不能修改!"));
  act(editor, QStringLiteral("0000"), QStringLiteral("华东"), TreeCommand::Rename);
  EXPECT_EQ(editor.tree().topLevelItem(0)->text(0), QStringLiteral("地区信息"));
  for (TreeCommand command : {TreeCommand::AddSibling, TreeCommand::AddChild, TreeCommand::Rename}) {
    messages->expectInformation(QStringLiteral("地区名称不能为空!"));
    // Blanks alone count as empty, and the refused text is cleared from the box.
    act(editor, QStringLiteral("00000001"), QStringLiteral("   "), command);
    EXPECT_TRUE(editor.nameBox().text().isEmpty());
  }
  EXPECT_EQ(codes(d), QStringList{"00000001"});
  EXPECT_EQ(storedName(d, QStringLiteral("00000001")), QStringLiteral("华北"));
  // Two messages from the root and three from the loop, all shown under the information title.
  EXPECT_EQ(messages->titles(), QStringList(5, ui::kInformationTitle));
}

TEST_F(RegionsTest, NineteenLevelsAtMost) {
  QList<std::pair<QString, QString>> chain;
  QString code = QStringLiteral("0000");
  // Builds one branch with a single node on each level. Level 1 is 00000001 with 8 characters and
  // each further level adds 4, so level 19 has 4 + 19 * 4 = 80.
  for (int level = 1; level <= 19; ++level) {
    code += QStringLiteral("0001");
    chain.append({code, QStringLiteral("L%1").arg(level)});
  }
  fill(d, chain);
  // The list counts from 0, so position 17 holds level 18.
  const QString level18 = chain.at(17).first;
  const QString level19 = chain.at(18).first;
  TreeEditor& editor = openList(d);
  ASSERT_NE(editor.findNode(level19), nullptr);

  // A level-19 node takes siblings but no children.
  messages->expectInformation(QStringLiteral("地区的级别太多,不符合实际,本次操作失败!"));
  // A child here would need a code of 84 characters.
  act(editor, level19, QStringLiteral("太深"), TreeCommand::AddChild);
  // The sibling hangs below level 18 and has 80 characters itself, so the limit does not stop it.
  act(editor, level19, QStringLiteral("同级"), TreeCommand::AddSibling);
  EXPECT_TRUE(codes(d).contains(level18 + QStringLiteral("0002")));
  // A level-18 node takes a child of 80 characters.
  fill(d, chain.mid(0, 18));
  TreeEditor& fresh = openList(d);
  act(fresh, level18, QStringLiteral("最深"), TreeCommand::AddChild);
  EXPECT_EQ(codes(d).last(), level19);
  EXPECT_EQ(level19.size(), 80);
}

TEST_F(RegionsTest, TenThousandRowsAtMostAndAFullParentFailsTheSave) {
  // 9999 entries fill every first-level segment.
  conn().exec(QStringLiteral("insert into sp_dqb (dqbh, dqmc) select '0000' || lpad(i::text, 4, '0'), 'r' || i "
                             "from generate_series(1, 9999) i"));
  TreeEditor& editor = openList(d);
  messages->expectInformation(kTreeSaveFailed + QStringLiteral("\n编码0000下已没有空余的编码"));  // says what failed
  act(editor, QStringLiteral("00000005"), QStringLiteral("没位置"), TreeCommand::AddSibling);
  // A failed save keeps the typed name, while a successful one empties the box.
  EXPECT_EQ(editor.nameBox().text(), QStringLiteral("没位置"));
  EXPECT_EQ(editor.tree().topLevelItem(0)->childCount(), 9999);

  // The 10000th entry is still accepted, the next one by neither add button.
  act(editor, QStringLiteral("00000005"), QStringLiteral("第一万"), TreeCommand::AddChild);
  EXPECT_EQ(storedName(d, QStringLiteral("000000050001")), QStringLiteral("第一万"));
  // Free codes still exist for both commands, 0000000500010001 for the child and 000000050002 for
  // the sibling. The refusal therefore comes from the number of rows.
  for (TreeCommand command : {TreeCommand::AddChild, TreeCommand::AddSibling}) {
    messages->expectInformation(QStringLiteral("地区数太多,不符合实际,本次操作失败!"));
    act(editor, QStringLiteral("000000050001"), QStringLiteral("多余"), command);
  }
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_dqb")).toInt(), 10000);
}

TEST_F(RegionsTest, DuplicateNamesAskButLetterCaseAloneDoesNot) {
  fill(d, {{"00000001", "North"}, {"00000002", "South"}});
  TreeEditor& editor = openList(d);
  // Names are compared without letter case, so NORTH meets North. No saves nothing and leaves the
  // text in the box.
  messages->expectQuestion(QStringLiteral("已经存在这个地区名称,继续保存吗?"), Answer::No);
  act(editor, QStringLiteral("00000001"), QStringLiteral("NORTH"), TreeCommand::AddSibling);
  EXPECT_EQ(editor.nameBox().text(), QStringLiteral("NORTH"));
  EXPECT_EQ(codes(d).size(), 2);
  messages->expectQuestion(QStringLiteral("已经存在这个地区名称,继续保存吗?"), Answer::Yes);
  // The entry it clashes with is its own parent and not a sibling, so the search for duplicates
  // goes beyond the children of one node.
  act(editor, QStringLiteral("00000001"), QStringLiteral("NORTH"), TreeCommand::AddChild);
  EXPECT_EQ(storedName(d, QStringLiteral("000000010001")), QStringLiteral("NORTH"));

  // Renaming to its own name in other letters saves without a question.
  act(editor, QStringLiteral("00000002"), QStringLiteral("SOUTH"), TreeCommand::Rename);
  EXPECT_EQ(storedName(d, QStringLiteral("00000002")), QStringLiteral("SOUTH"));
  EXPECT_EQ(editor.findNode(QStringLiteral("00000002"))->text(0), QStringLiteral("SOUTH"));
  messages->expectQuestion(QStringLiteral("已经存在这个地区名称,继续保存吗?"), Answer::No);
  // The entry's own name is left out of the search, other entries are not: north still meets North
  // and NORTH.
  act(editor, QStringLiteral("00000002"), QStringLiteral("north"), TreeCommand::Rename);
  EXPECT_EQ(storedName(d, QStringLiteral("00000002")), QStringLiteral("SOUTH"));
  EXPECT_EQ(messages->titles().first(), ui::kInformationTitle);
}

TEST_F(RegionsTest, EntryDeletedBehindTheWindowIsReportedGone) {
  fill(d, {{"00000001", "华北"}});
  TreeEditor& editor = openList(d);
  // Empties the table behind the open window. The node can still be selected, so the check has to
  // ask the database and not the tree.
  fill(d, {});
  for (TreeCommand command : {TreeCommand::AddSibling, TreeCommand::AddChild, TreeCommand::Rename}) {
    messages->expectInformation(QStringLiteral("您选中的地区信息可能被删除掉了,请重新打开此界面!"));
    act(editor, QStringLiteral("00000001"), QStringLiteral("华东"), command);
  }
  EXPECT_TRUE(codes(d).isEmpty());
  // Under the root there is nothing to have vanished.
  act(editor, QStringLiteral("0000"), QStringLiteral("华东"), TreeCommand::AddChild);
  // The new code is worked out from the table. That is empty, so 00000001 is given out once more
  // although the window was opened with an entry of that code.
  EXPECT_EQ(codes(d), QStringList{"00000001"});
}

TEST_F(RegionsTest, RenameRewritesThePartnersOfExactlyThatCodeInOneTransaction) {
  fill(d, {{"00000001", "华北"}, {"000000010001", "北京"}});
  addPartner(QStringLiteral("W1"), QStringLiteral("00000001"), QStringLiteral("华北"));
  addPartner(QStringLiteral("W2"), QStringLiteral("000000010001"), QStringLiteral("北京"));
  TreeEditor& editor = openList(d);
  // The partners' copies change where the code is equal, not where it merely begins with it: W2,
  // in the child region 000000010001, keeps its name.
  act(editor, QStringLiteral("00000001"), QStringLiteral(" 华北区 "), TreeCommand::Rename);
  EXPECT_EQ(storedName(d, QStringLiteral("00000001")), QStringLiteral("华北区"));
  EXPECT_EQ(partnerRegion(QStringLiteral("W1")), QStringLiteral("华北区"));
  EXPECT_EQ(partnerRegion(QStringLiteral("W2")), QStringLiteral("北京"));
  EXPECT_EQ(editor.currentNode()->text(0), QStringLiteral("华北区"));
  EXPECT_TRUE(editor.nameBox().text().isEmpty());

  // The dictionary's update fails after the partners' one: both roll back.
  conn().execScript(QStringLiteral(
      "create function tree_test_refuse() returns trigger language plpgsql as "
      "$$ begin raise exception 'refused'; end $$;"
      "create trigger tree_test_refuse before update on sp_dqb for each row execute function tree_test_refuse();"));
  // Only the start is compared, since the database may add further lines to its error text.
  messages->expectStartingWith(ui::MessageKind::Information, kTreeSaveFailed + QStringLiteral("\nrefused"));
  act(editor, QStringLiteral("00000001"), QStringLiteral("坏名"), TreeCommand::Rename);
  // Removed before the checks, or the trigger would go on refusing updates of the table.
  conn().execScript(QStringLiteral("drop trigger tree_test_refuse on sp_dqb; drop function tree_test_refuse();"));
  EXPECT_EQ(partnerRegion(QStringLiteral("W1")), QStringLiteral("华北区"));
  EXPECT_EQ(storedName(d, QStringLiteral("00000001")), QStringLiteral("华北区"));
  // The node's text changes after a save that worked, so the tree still agrees with the table.
  EXPECT_EQ(editor.currentNode()->text(0), QStringLiteral("华北区"));
}

TEST_F(RegionsTest, DeleteIsRefusedWhileThePartnersUseTheSubtreeAndTakesItWhole) {
  fill(d, {{"00000001", "华北"}, {"000000010001", "北京"}, {"0000000100010001", "朝阳"}, {"00000002", "华南"}});
  // The partner uses the lowest entry, 朝阳. Deleting 00000001, two levels above, must be refused on
  // account of it, and so must deleting the root.
  addPartner(QStringLiteral("W1"), QStringLiteral("0000000100010001"), QStringLiteral("朝阳"));
  TreeEditor& editor = openList(d);
  for (const char* code : {"00000001", "0000"}) {
    messages->expectInformation(QStringLiteral("这个地区已经有往来单位信息了,不能删除!"));
    ASSERT_TRUE(editor.select(QString::fromUtf8(code)));
    editor.remove();
  }
  EXPECT_EQ(codes(d).size(), 4);

  // Moves the partner to a region outside the subtree of 00000001, which may now be deleted after
  // a question.
  conn().exec(QStringLiteral("update sp_wldwb set dqbh = '00000002'"));
  messages->expectQuestion(kTreeDeleteQuestion, Answer::No);
  editor.select(QStringLiteral("00000001"));
  editor.remove();
  EXPECT_EQ(codes(d).size(), 4);
  messages->expectQuestion(kTreeDeleteQuestion, Answer::Yes);
  editor.button(TreeCommand::Delete)->click();
  EXPECT_EQ(codes(d), QStringList{"00000002"});
  EXPECT_EQ(childCodes(editor.tree().topLevelItem(0)), QStringList{"00000002"});
  // The selected node is gone, and the selection falls back to the root.
  EXPECT_EQ(editor.currentCode(), QStringLiteral("0000"));

  // The root: refused while any partner carries a code, then every row goes.
  messages->expectInformation(QStringLiteral("这个地区已经有往来单位信息了,不能删除!"));
  editor.select(QStringLiteral("0000"));
  editor.remove();
  conn().exec(QStringLiteral("delete from sp_wldwb"));
  messages->expectQuestion(kTreeDeleteQuestion, Answer::Yes);
  editor.remove();
  EXPECT_TRUE(codes(d).isEmpty());
  // Deleting at the root clears the table, but the root node itself stays, so that new entries can
  // be added below it.
  ASSERT_EQ(editor.tree().topLevelItemCount(), 1);
  EXPECT_EQ(editor.tree().topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(editor.currentCode(), QStringLiteral("0000"));
}

TEST_F(RegionsTest, SubtreeDeleteRechecksTheUsageInItsTransaction) {
  // A partner that took a code of the subtree after the window's test (while
  // the question was open) still stops the delete.
  fill(d, {{"00000001", "华北"}, {"000000010001", "北京"}});
  // Works on the store without a window, so a partner can be added exactly between the two checks.
  const dictionary::TreeStore store(conn(), d);
  EXPECT_FALSE(store.inUse(QStringLiteral("00000001")));
  addPartner(QStringLiteral("W1"), QStringLiteral("000000010001"), QStringLiteral("北京"));
  // The store looks for partners again as part of the delete. It then returns false and leaves
  // both rows in place, though the partner uses only the child's code.
  EXPECT_FALSE(store.removeSubtree(QStringLiteral("00000001")));
  EXPECT_EQ(codes(d).size(), 2);
  conn().exec(QStringLiteral("delete from sp_wldwb"));
  EXPECT_TRUE(store.removeSubtree(QStringLiteral("00000001")));
  EXPECT_TRUE(codes(d).isEmpty());
}

TEST_F(RegionsTest, PickerReturnsTheChosenEntryAndTheRootAsEmpty) {
  fill(d, {{"00000001", "华北"}, {"000000010001", "北京"}});
  // A reference to the shared result, so the checks below read what the latest showing wrote.
  TreePick& pick = regionPick();
  TreePicker& picker = treePicker(TreeDictionary::Regions);
  EXPECT_EQ(&treePicker(TreeDictionary::Regions), &picker);  // one instance per process
  EXPECT_EQ(picker.objectName(), QStringLiteral("sp_dqselect_frm"));
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("地区信息"));
  TreeEditor& editor = picker.editor();
  EXPECT_EQ(editor.button(TreeCommand::Choose)->objectName(), QStringLiteral("SpeedButton6"));
  EXPECT_EQ(editor.button(TreeCommand::Help), nullptr);

  // Armed before pickTreeEntry(), which comes back after the picker has closed and returns true
  // for a choice.
  whenShown<TreePicker>([](TreePicker& p) {
    EXPECT_EQ(regionPick().pickerStatus, 0);
    EXPECT_EQ(p.width(), 528);
    p.editor().select(QStringLiteral("000000010001"));
    p.editor().button(TreeCommand::Choose)->click();
  });
  EXPECT_TRUE(pickTreeEntry(TreeDictionary::Regions));
  EXPECT_EQ(pick.code, QStringLiteral("000000010001"));
  EXPECT_EQ(pick.name, QStringLiteral("北京"));
  EXPECT_EQ(pick.pickerStatus, 2);
  EXPECT_FALSE(picker.isVisible());
  // Choosing hides the picker and leaves it registered, so the next call shows the same object.
  EXPECT_EQ(dictionary::globalForm(d.pickerClass()), &picker);

  // Shown again it keeps its selection; Escape and Enter do not choose.
  whenShown<TreePicker>([](TreePicker& p) {
    EXPECT_EQ(p.editor().currentCode(), QStringLiteral("000000010001"));
    // Enter in the tree does nothing here, so the picker must still be open before Escape closes
    // it.
    key(&p.editor().tree(), Qt::Key_Return);
    EXPECT_TRUE(p.isVisible());
    key(&p.editor().tree(), Qt::Key_Escape);
  });
  EXPECT_FALSE(pickTreeEntry(TreeDictionary::Regions));
  EXPECT_EQ(pick.pickerStatus, 1);
  // Closing without a choice changes the status but not the code and name of the earlier pick. A
  // caller must therefore look at the return value or the status before using them.
  EXPECT_EQ(pick.name, QStringLiteral("北京"));

  // A double click on the root chooses "all": empty code and name.
  whenShown<TreePicker>([](TreePicker& p) {
    QTreeWidgetItem* root = p.editor().tree().topLevelItem(0);
    // A real double click makes the item current first; emitting the signal does not, so the test
    // does it.
    p.editor().tree().setCurrentItem(root);
    Q_EMIT p.editor().tree().itemDoubleClicked(root, 0);
  });
  // Choosing the root is a real choice, true with status 2, although the code and the name are
  // empty.
  EXPECT_TRUE(pickTreeEntry(TreeDictionary::Regions));
  EXPECT_TRUE(pick.code.isEmpty());
  EXPECT_TRUE(pick.name.isEmpty());
  EXPECT_EQ(pick.pickerStatus, 2);

  // Escape in the name box closes too; the caller frees the picker.
  whenShown<TreePicker>([](TreePicker& p) { key(&p.editor().nameBox(), Qt::Key_Escape); });
  EXPECT_FALSE(pickTreeEntry(TreeDictionary::Regions));
  freeTreePicker(TreeDictionary::Regions);
  EXPECT_EQ(dictionary::globalForm(d.pickerClass()), nullptr);
}

TEST_F(RegionsTest, PickerEditsLikeTheListButReadsItsTreeOnlyWhenCreated) {
  fill(d, {{"00000001", "华北"}});
  TreePicker& picker = treePicker(TreeDictionary::Regions);
  // The picker exists already, so 00000002 reaches the table but not its tree.
  fill(d, {{"00000001", "华北"}, {"00000002", "华南"}});
  EXPECT_EQ(picker.editor().findNode(QStringLiteral("00000002")), nullptr);
  // The new code takes the unseen row into account: the table already holds 00000002, so the entry
  // becomes 00000003 and does not collide.
  act(picker.editor(), QStringLiteral("00000001"), QStringLiteral("华东"), TreeCommand::AddSibling);
  EXPECT_EQ(storedName(d, QStringLiteral("00000003")), QStringLiteral("华东"));
  freeTreePicker(TreeDictionary::Regions);
  // Freeing the picker makes the next call create a new one, which reads the table afresh.
  EXPECT_NE(treePicker(TreeDictionary::Regions).editor().findNode(QStringLiteral("00000002")), nullptr);
}

TEST_F(RegionsTest, RightsDecideTheEditingButtons) {
  fill(d, {});
  struct Case {
    const char* rights;
    bool add;
    bool rename;
    bool remove;
  };
  // 03a2f2k1 governs both add buttons, 03a2f2k2 renaming and 03a2f2k3 deleting. The entries ending
  // in z_2 and z_3 grant the button, while those ending in z_1 leave it away.
  const Case cases[] = {
      {"03a2f2k1z_2/", true, false, false},
      {"03a2f2k2z_3/03a2f2k3z_1/", false, true, false},
      {"03a2f2k1z_1/03a2f2k3z_2/", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QString::fromUtf8(c.rights)};
    // List window and picker are both created after the user has been set, and must follow the
    // same rights.
    for (TreeEditor* editor : {&openList(d), &treePicker(TreeDictionary::Regions).editor()}) {
      EXPECT_EQ(editor->offers(TreeCommand::AddSibling), c.add);
      EXPECT_EQ(editor->offers(TreeCommand::AddChild), c.add);
      EXPECT_EQ(editor->offers(TreeCommand::Rename), c.rename);
      EXPECT_EQ(editor->offers(TreeCommand::Delete), c.remove);
      EXPECT_TRUE(editor->offers(TreeCommand::Quit));
    }
    EXPECT_TRUE(window->editor().offers(TreeCommand::Help));
    EXPECT_TRUE(treePicker(TreeDictionary::Regions).editor().offers(TreeCommand::Choose));
    // Otherwise the next round would be handed this same picker again, created under the rights of
    // the round before.
    freeTreePicker(TreeDictionary::Regions);
  }
}

TEST_F(RegionsTest, NameLookupFillsTheBoxAndEscapeClosesTheWindow) {
  fill(d, {{"00000001", "华北一"}, {"00000002", "华北二"}, {"00000003", "华北三"}, {"00000004", "华北四"},
           {"00000005", "华北五"}, {"00000006", "华北六"}, {"00000007", "华南"}});
  TreeEditor& editor = openList(d);
  dictionary::NameBox& box = editor.nameBox();
  key(&box, Qt::Key_F1);
  // With an empty box there is nothing to look for, so F1 opens no list.
  EXPECT_FALSE(box.suggestionsShown());
  box.setText(QStringLiteral("北"));
  key(&box, Qt::Key_F1);
  ASSERT_TRUE(box.suggestionsShown());
  // 北 occurs in six names, and the list stops at five. It is found inside a name, not just at the
  // start.
  EXPECT_EQ(box.suggestions().rowCount(), 5);
  EXPECT_EQ(box.suggestionList().columnTitle(QStringLiteral("dqmc")), QStringLiteral("地区名称"));
  EXPECT_EQ(box.suggestionList().fieldWidth(QStringLiteral("dqmc")), 90);
  key(&box, Qt::Key_F2);
  EXPECT_FALSE(box.suggestionsShown());
  box.setText(QStringLiteral("南"));
  key(&box, Qt::Key_F1);
  // Only 华南 contains 南, so moving down and pressing Enter can take no other entry. The list closes
  // with it.
  key(&box, Qt::Key_Down);
  key(&box, Qt::Key_Return);
  EXPECT_EQ(box.text(), QStringLiteral("华南"));
  EXPECT_FALSE(box.suggestionsShown());
  // The lookup does not move the tree.
  EXPECT_EQ(editor.currentCode(), QStringLiteral("0000"));

  key(&box, Qt::Key_Escape);
  // Closing leaves the deletion to a posted event, and without a running event loop such events
  // have to be sent by hand. Then the pointer turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(RegionsTest, FailedSetUpSaysSoAndTheWindowClosesItself) {
  // A missing table makes the reading of the tree fail, which here stands for a lost connection.
  conn().exec(QStringLiteral("alter table sp_dqb rename to sp_dqb_away"));
  messages->expectInformation(QStringLiteral("出现错误,可能是数据库连接中断引起的!"));
  openList(d);
  // Put back before the checks, so a failed one cannot leave later tests without the table.
  conn().exec(QStringLiteral("alter table sp_dqb_away rename to sp_dqb"));
  EXPECT_FALSE(window->isReady());
  // The window does not close inside its own set-up but through a queued event. That has to run
  // first, as it is what asks for the deletion sent on the next line.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace sd::basic::test
