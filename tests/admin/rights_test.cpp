/*
 * Tests the permission system from the catalogue to the menu. Rights travel as a text of
 * "code_state/" entries, where 1 is denied, 2 ticked and 3 partly ticked; showRights puts such a
 * text into a check tree and rightsTextOf turns the tree back into text. The fixtures build on
 * each other: RightsTest resets settings, operators and roles, RightsTextTest swaps in a catalogue
 * of seven rights, and RightsWindowTest keeps the real catalogue and adds an operator and two
 * roles. The window tests edit, save and then read the result through rights_store or a real
 * login.
 */
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "admin/RightsStore.h"
#include "admin/RightsText.h"
#include "admin/RightsWindow.h"
#include "admin/RoleAddDialog.h"
#include "core/dictionary/NameBox.h"
#include "core/platform/PasswordHash.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/startup/LoginService.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainMenu.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

using grid::CheckTree;
using ui::Answer;

// The states of the tree's nodes in tree order, as "code=state".
QStringList statesOf(const CheckTree& tree) {
  QStringList states;
  for (const QTreeWidgetItem* node : tree.nodesInTreeOrder()) {
    states << grid::nodeCode(node) + QLatin1Char('=') + QString::number(CheckTree::state(node));
  }
  return states;
}

// Gives nullptr when the tree has no such code. The tests use the result directly, so ask only for
// codes that the filled catalogue contains.
QTreeWidgetItem* nodeOf(const CheckTree& tree, const QString& code) {
  for (QTreeWidgetItem* node : tree.nodesInTreeOrder()) {
    if (grid::nodeCode(node) == code) return node;
  }
  return nullptr;
}

class RightsTest : public sd::test::DatabaseTest {
 protected:
  // The settings are global, so they are put back to their defaults both before and after a test.
  // Operator 00000 stays, and the role table starts empty.
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    conn().exec(QStringLiteral("delete from sp_czyb where czybh <> '00000'"));
    conn().exec(QStringLiteral("delete from sp_jsqxb"));
  }
  void TearDown() override { session::sysSettings() = session::defaultSystemSettings(); }

  sd::test::ScriptedMessagesScope messages;
};

// The catalogue holds every right the main window tests, in a tree whose
// parents precede their children and whose codes extend their parents'.
TEST_F(RightsTest, CatalogueHoldsEveryActionRightAsATree) {
  const db::Rows rows = readRightsCatalogue(conn(), true);
  // Filled while the rows are read, so a parent is found only if its row came earlier. That makes
  // the lookup below a check of the order as well.
  QHash<QString, QString> codeAt;  // pxbh -> qxbh
  for (const db::Row& row : rows) {
    const QString pxbh = row.value(0).toString();
    const QString qxbh = row.value(1).toString();
    SCOPED_TRACE(qxbh.toStdString());
    EXPECT_TRUE(qxbh.endsWith(QLatin1Char('z')));
    EXPECT_EQ(pxbh.size() % 2, 0);
    // A level is two digits of pxbh: "0101" has the parent "01". The right code must extend the
    // parent's without its final z, as "01a1z" extends "01z".
    if (pxbh.size() > 2) {
      const QString parent = codeAt.value(pxbh.left(pxbh.size() - 2));
      ASSERT_FALSE(parent.isEmpty());
      EXPECT_TRUE(qxbh.startsWith(parent.chopped(1)));
    }
    codeAt.insert(pxbh, qxbh);
  }
  const QList<QString> codes = codeAt.values();
  for (const ui::ActionEntry& entry : ui::actionCatalogue()) {
    // An action with no right code has nothing to look up in the catalogue.
    if (entry.rightCode.isEmpty()) continue;
    EXPECT_TRUE(codes.contains(entry.rightCode)) << entry.rightCode.toStdString();
  }
  for (const char* code : {"03a1f1k1z", "03a1f1k9z", "03a1f2k3z", "03a5f1k5z", "06a9f4k1z", "03a4f1k4z"}) {
    EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
  }
}

// A small catalogue with a right that only exists with goods pictures on.
class RightsTextTest : public RightsTest {
 protected:
  // The base SetUp runs first, then the real catalogue is replaced by two branches: 01 with three
  // leaves, and 02 with a single chain two levels deep. With pictures off, 01a2z disappears from
  // the tree, while 02a1z stays under a shorter caption.
  void SetUp() override {
    RightsTest::SetUp();
    conn().exec(QStringLiteral("delete from sp_xtqxb"));
    conn().exec(QStringLiteral(
        "insert into sp_xtqxb (pxbh, qxbh, qxmc, px) values "
        "('01', '01z', '甲', 1), ('0101', '01a1z', '甲一', 2), ('0102', '01a2z', '打印(有默认图)', 3),"
        "('0103', '01a3z', '甲三', 4), ('02', '02z', '乙', 5), ('0201', '02a1z', '导出(无默认图)', 6),"
        "('020101', '02a1k1z', '乙一一', 7)"));
  }

  // The tree is nested by pxbh, while its nodes are identified by qxbh, the code that the rights
  // text uses.
  static void fill(CheckTree& tree, bool pictures) {
    grid::fillCheckTree(QStringLiteral("qxbh"), QStringLiteral("qxmc"), QStringLiteral("pxbh"), tree,
                        readRightsCatalogue(conn(), pictures));
  }
};

TEST_F(RightsTextTest, RoundTripKeepsPartlyGrantedAndHiddenEntries) {
  // Consistent on purpose: 01z is 3 because 01a3z is denied beside two ticked leaves. Parents are
  // derived from their children, so a text that did not agree with itself would not come back
  // unchanged.
  const QString stored = QStringLiteral("01z_3/01a1z_2/01a2z_2/01a3z_1/02z_2/02a1z_2/02a1k1z_2/");

  CheckTree all;
  fill(all, true);
  showRights(all, stored);
  EXPECT_EQ(rightsTextOf(all, stored), stored);

  // Pictures off: the picture right is not shown, the export caption reads "导出".
  CheckTree shown;
  fill(shown, false);
  // A freshly filled tree has everything ticked, so showRights must be called before the states
  // mean anything for a role or an operator.
  EXPECT_EQ(statesOf(shown).join(QLatin1Char(' ')), "01z=2 01a1z=2 01a3z=2 02z=2 02a1z=2 02a1k1z=2");
  EXPECT_EQ(nodeOf(shown, QStringLiteral("02a1z"))->text(0), "导出");
  showRights(shown, stored);
  EXPECT_EQ(statesOf(shown).join(QLatin1Char(' ')), "01z=3 01a1z=2 01a3z=1 02z=2 02a1z=2 02a1k1z=2");
  // Saving keeps the hidden right as it was.
  const QString saved = rightsTextOf(shown, stored);
  // The shown nodes are written in tree order and the hidden entry is carried over from the old
  // text at the end, so 01a2z_2 moves from third to last place. This is why rightsTextOf needs the
  // stored text as well as the tree.
  EXPECT_EQ(saved, "01z_3/01a1z_2/01a3z_1/02z_2/02a1z_2/02a1k1z_2/01a2z_2/");
  EXPECT_EQ(rightState(saved, QStringLiteral("01a2z")), CheckTree::Ticked);

  // Ticking the last unticked leaf makes its parent ticked; unticking the
  // deepest leaf leaves its ancestors unticked.
  shown.toggle(nodeOf(shown, QStringLiteral("01a3z")));
  shown.toggle(nodeOf(shown, QStringLiteral("02a1k1z")));
  EXPECT_EQ(rightsTextOf(shown, stored), "01z_2/01a1z_2/01a3z_2/02z_1/02a1z_1/02a1k1z_1/01a2z_2/");
}

TEST_F(RightsTextTest, ParentsFollowTheirChildren) {
  CheckTree tree;
  fill(tree, true);
  // In the second case 02z is stored as 1, but its one leaf is ticked, so 02a1z and then 02z
  // become 2; 01z becomes 3, as one of its three leaves is ticked. In the last case the leaf 01a2z
  // keeps its 3, which also makes 01z partly ticked.
  struct Case {
    const char* text;
    const char* states;
  } cases[] = {
      // No rights text: everything denied; saved, one entry per node.
      {"", "01z=1 01a1z=1 01a2z=1 01a3z=1 02z=1 02a1z=1 02a1k1z=1"},
      // Only leaves stored: parents are derived, whatever their own entry says.
      {"01a1z_2/02z_1/02a1k1z_2/", "01z=3 01a1z=2 01a2z=1 01a3z=1 02z=2 02a1z=2 02a1k1z=2"},
      {"01z_2/01a1z_2/01a2z_2/01a3z_2/", "01z=2 01a1z=2 01a2z=2 01a3z=2 02z=1 02a1z=1 02a1k1z=1"},
      // A state other than 2 or 3 counts as denied.
      {"01a1z_9/01a2z_3/", "01z=3 01a1z=1 01a2z=3 01a3z=1 02z=1 02a1z=1 02a1k1z=1"},
  };
  // One tree serves all the cases, so showRights also has to reset the nodes that the new text
  // does not name; otherwise ticks from the case before would remain.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    showRights(tree, QString::fromUtf8(c.text));
    EXPECT_EQ(statesOf(tree).join(QLatin1Char(' ')).toStdString(), c.states);
  }
  showRights(tree, {});
  // Denied rights are written out too, so even an empty text is saved as seven entries.
  EXPECT_EQ(rightsTextOf(tree, {}), "01z_1/01a1z_1/01a2z_1/01a3z_1/02z_1/02a1z_1/02a1k1z_1/");
}

// The permission window over the real catalogue: administrator rows, the
// role applied to an operator, and the operator's login then shows only the
// granted actions.
class RightsWindowTest : public RightsTest {
 protected:
  // The purchaser's text names neither the upper levels nor the denied rights, so the window has
  // to derive them. The second role has null rights, which must read as everything denied.
  void SetUp() override {
    RightsTest::SetUp();
    static const QString stored = platform::hashPassword(QStringLiteral("abc"));
    conn().exec(QStringLiteral("delete from sp_gsxxb"));
    conn().exec(QStringLiteral("insert into sp_czyb (czybh, czyxm, czymm) values (?, ?, ?)"),
                {QStringLiteral("00001"), QStringLiteral("张三"), stored});
    // The purchaser may open the purchase receipts and the personnel list.
    conn().exec(QStringLiteral("insert into sp_jsqxb (jsmc, jsqx) values (?, ?), (?, null)"),
                {QStringLiteral("采购员"), QStringLiteral("04a3f1z_2/04a3f1k1z_2/04a3f4z_2/04a3f4k1z_2/03a1f1z_2/03a1f1k1z_2/"),
                 QStringLiteral("仓管员")});
  }
};

TEST_F(RightsWindowTest, RoleAppliedToAnOperatorDecidesItsActions) {
  std::unique_ptr<RightsWindow> window(RightsWindow::create());
  ASSERT_TRUE(window);
  QTableWidget* ops = window->operatorGrid();
  ASSERT_EQ(ops->rowCount(), 2);
  EXPECT_EQ(ops->item(0, 0)->text(), "00000");
  EXPECT_EQ(window->roleGrid()->item(0, 0)->text(), "管理员");
  // Two roles are in the table; the third row is the administrator's, which the window itself puts
  // first.
  EXPECT_EQ(window->roleGrid()->rowCount(), 3);
  // The administrator and its role show everything ticked and cannot be changed.
  for (QTreeWidgetItem* node : window->operatorTree()->nodesInTreeOrder()) ASSERT_EQ(CheckTree::state(node), 2);
  for (QTreeWidgetItem* node : window->roleViewTree()->nodesInTreeOrder()) ASSERT_EQ(CheckTree::state(node), 2);
  messages->expectInformation(QStringLiteral("管理员不能被修改!"));
  window->editOperator();
  messages->expectInformation(QStringLiteral("管理员不能被删除!"));
  window->deleteOperator();
  messages->expectInformation(QStringLiteral("管理员不能被修改!"));
  window->editRole();
  // Assigning a role is possible only while an operator is being edited, and the refused edit
  // above did not start that.
  EXPECT_FALSE(window->assignButton()->isEnabled());

  // The new operator has no rights; the purchaser role is applied and saved.
  window->selectOperator(QStringLiteral("00001"));
  for (QTreeWidgetItem* node : window->operatorTree()->nodesInTreeOrder()) ASSERT_EQ(CheckTree::state(node), 1);
  window->selectRole(QStringLiteral("采购员"));
  EXPECT_EQ(CheckTree::state(nodeOf(*window->roleViewTree(), QStringLiteral("04z"))), 3);
  // Stored as 2 but shown as 3: of the rights below it the role holds 03a1f1k1z but not, for
  // example, 03a1f1k2z, and the children decide.
  EXPECT_EQ(CheckTree::state(nodeOf(*window->roleViewTree(), QStringLiteral("03a1f1z"))), 3);
  window->editOperator();
  EXPECT_TRUE(window->assignButton()->isEnabled());
  // Editing the rights locks the password change until the operator is saved.
  EXPECT_FALSE(window->operatorButton(QStringLiteral("修改密码&T"))->isEnabled());
  window->assignRole();
  messages->expectQuestion(QStringLiteral("是否真的要保存?"), Answer::Yes);
  window->saveOperator();
  EXPECT_TRUE(window->operatorButton(QStringLiteral("修改&E"))->isEnabled());

  const QString saved = rights_store::operatorRights(conn(), QStringLiteral("00001"));
  // An entry ends with a slash, so counting slashes counts entries: the saved text must cover the
  // whole catalogue, denied rights included.
  EXPECT_EQ(saved.count(QLatin1Char('/')), conn().scalar(QStringLiteral("select count(*) from sp_xtqxb")).toInt());
  // The role's text has 04a3f1z_2, but the saved state is the derived 3. 04a3f2z is not in that
  // text at all and is saved as 1.
  EXPECT_EQ(rightState(saved, QStringLiteral("04a3f1z")), 3);
  EXPECT_EQ(rightState(saved, QStringLiteral("04a3f1k1z")), 2);
  EXPECT_EQ(rightState(saved, QStringLiteral("04a3z")), 3);
  EXPECT_EQ(rightState(saved, QStringLiteral("04a3f2z")), 1);
  EXPECT_EQ(rightState(saved, QStringLiteral("03a1f1k1z")), 2);
  EXPECT_EQ(rightState(saved, QStringLiteral("03a1f1k2z")), 1);

  // The operator logs in and sees the granted actions only.
  startup::LoginService service;
  service.prepareShow(QString());
  ASSERT_EQ(service.login(startup::LoginService::kDefaultCompany, QStringLiteral("00001"), QStringLiteral("abc"))
                .outcome,
            startup::LoginOutcome::LoggedIn);
  // The login must hand over the saved text unchanged, since the menu below is built from it.
  EXPECT_EQ(session::curUser().czyqx, saved);
  QMainWindow main;
  auto* menu = new ui::MainMenu(&main);
  menu->applyRights(session::curUser().czyqx, session::isAdministrator());
  QStringList visible;
  for (const ui::ActionEntry& entry : ui::actionCatalogue()) {
    // Actions without a right code do not depend on the rights and are left out of the comparison.
    if (!entry.rightCode.isEmpty() && menu->action(entry.name)->isVisible()) visible << entry.name;
  }
  // The role grants something under three functions, 04a3f1, 04a3f4 and 03a1f1, and three actions
  // come up. Their order is that of the action catalogue, not that of the rights text.
  EXPECT_EQ(visible.join(QLatin1Char(',')), "jcxx_ryxx,cggl_cgjhgl,cggl_cgjhmx");
  // The login changed the global user, which the TearDown of this fixture does not reset.
  session::curUser() = {};
}

// The operator list shows each code and name whole: a name of twenty
// characters with spaces is not cut, neither is its title.
TEST_F(RightsWindowTest, TheOperatorListShowsNamesWhole) {
  const QString longName = QStringLiteral("华东区 销售一部 业务主管 欧阳晓明");
  conn().exec(QStringLiteral("insert into sp_czyb (czybh, czyxm) values (?, ?)"), {QStringLiteral("00002"), longName});
  std::unique_ptr<RightsWindow> window(RightsWindow::create());
  ASSERT_TRUE(window);
  window->resize(1366, 768);
  window->show();
  // The column widths are settled only once the window has been laid out, so it is sized, shown
  // and its events are processed before anything is measured.
  QApplication::processEvents();
  QTableWidget* ops = window->operatorGrid();
  ASSERT_EQ(ops->rowCount(), 3);
  const int title = ops->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("操作员姓名"));
  const int name = ops->fontMetrics().horizontalAdvance(longName);
  // Strictly wider than the longer of title and name, each measured in its own font, because the
  // cell needs some room beside the text.
  EXPECT_GT(ops->columnWidth(1), std::max(title, name));
  EXPECT_GT(ops->columnWidth(0), ops->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("操作员编号")));
  // The right edge of the name column must also lie inside the viewport, so the name is readable
  // without scrolling sideways.
  EXPECT_LE(ops->columnViewportPosition(1) + ops->columnWidth(1), ops->viewport()->width());
}

TEST_F(RightsWindowTest, RoleEditingAndDeleting) {
  std::unique_ptr<RightsWindow> window(RightsWindow::create());
  ASSERT_TRUE(window);
  window->tabs()->setCurrentIndex(1);
  window->selectRole(QStringLiteral("仓管员"));
  for (QTreeWidgetItem* node : window->roleTree()->nodesInTreeOrder()) ASSERT_EQ(CheckTree::state(node), 1);
  window->editRole();
  // The role list is locked during editing, so the selection cannot move away from the role being
  // changed.
  EXPECT_FALSE(window->roleEditGrid()->isEnabled());
  // Clicking a partly ticked node ticks its whole subtree.
  CheckTree* tree = window->roleTree();
  // This first click only prepares the case: with one right below it ticked, 06a1z becomes partly
  // ticked. The click on 06a1z then has to tick 06a1f3z too, which was never clicked itself.
  tree->toggle(nodeOf(*tree, QStringLiteral("06a1f1z")));
  EXPECT_EQ(CheckTree::state(nodeOf(*tree, QStringLiteral("06a1z"))), 3);
  tree->toggle(nodeOf(*tree, QStringLiteral("06a1z")));
  EXPECT_EQ(CheckTree::state(nodeOf(*tree, QStringLiteral("06a1f3z"))), 2);
  messages->expectQuestion(QStringLiteral("是否真的要保存?"), Answer::Yes);
  window->saveRole();
  const QString saved = rights_store::roleRights(conn(), QStringLiteral("仓管员"));
  EXPECT_EQ(rightState(saved, QStringLiteral("06a1f2z")), 2);
  // Still 3 after the save, because 06 has other branches in which nothing was ticked.
  EXPECT_EQ(rightState(saved, QStringLiteral("06z")), 3);
  // The view on the other tab must show the saved rights without the role being selected again.
  EXPECT_EQ(CheckTree::state(nodeOf(*window->roleViewTree(), QStringLiteral("06a1z"))), 2);

  messages->expectQuestion(QStringLiteral("是否真的要删除这个角色?"), Answer::Yes);
  window->deleteRole();
  EXPECT_FALSE(rights_store::roleExists(conn(), QStringLiteral("仓管员")));
  // The administrator's row and the purchaser remain, and both role lists have to drop the deleted
  // one.
  EXPECT_EQ(window->roleGrid()->rowCount(), 2);
  EXPECT_EQ(window->roleEditGrid()->rowCount(), 2);
}

TEST_F(RightsWindowTest, AddRoleRefusesEmptyAndExistingNames) {
  RoleAddDialog dialog;
  struct Case {
    const char* name;
    const char* message;
  } refused[] = {
      {"", "角色名称不能为空!"},
      {"采购员", "已经存在这个角色了,请输入另外一个!"},
      {"管理员", "已经存在这个角色了,请输入另外一个!"},
  };
  for (const Case& c : refused) {
    dialog.nameBox()->setText(QString::fromUtf8(c.name));
    messages->expectInformation(QString::fromUtf8(c.message));
    dialog.confirm();
    // The same dialog is used for all the names, so a refusal must not leave it accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  dialog.nameBox()->setText(QStringLiteral("员"));
  dialog.nameBox()->fillSuggestions();
  // Both stored roles contain "员". The administrator's name does as well, but it is not in the
  // table and is not counted.
  EXPECT_EQ(dialog.nameBox()->suggestions().rowCount(), 2);
  dialog.nameBox()->setText(QStringLiteral("出纳"));
  dialog.confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(rights_store::roleExists(conn(), QStringLiteral("出纳")));
  // A new role starts with an empty rights text, which the trees show as everything denied.
  EXPECT_TRUE(rights_store::roleRights(conn(), QStringLiteral("出纳")).isEmpty());
}

}  // namespace
}  // namespace sd::admin::test
