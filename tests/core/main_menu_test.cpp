/*
 * Tests the main menu built from the action catalogue and the navigation tree derived from it. A
 * menu is narrowed by the user's rights and by two feature switches, and the tree is then built
 * from the menu bar, so one check often reads the same outcome twice: as visible actions and as
 * tree nodes. The helpers flatten menus and trees into comma-joined text that is compared with
 * literals. The fixture holds one window, menu and tree per test, and its login step must run
 * before the tree has nodes. The last test uses a hand-made menu bar, independent of the
 * catalogue.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainMenu.h"
#include "core/ui/NavigationTree.h"
#include "core/ui/WindowRegistry.h"
#include "tests/support/WidgetTest.h"

namespace sd::ui {
namespace {

// Comparing one joined UTF-8 string instead of two lists makes a failed check print both sides in
// readable form.
std::string menuJoined(const QStringList& list) { return list.join(QLatin1Char(',')).toStdString(); }

// The captions of a menu's items, "-" for a separator.
QStringList itemTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

// Looks only at the direct items of the menu and gives null when none opens a submenu with exactly
// this caption. The callers use the result at once, so the caption must match to the letter.
QMenu* submenuOf(const QMenu* menu, const QString& caption) {
  for (const QAction* a : menu->actions()) {
    if (a->menu() && a->text() == caption) return a->menu();
  }
  return nullptr;
}

// Catalogue items and separators below `menu`.
void countItems(const QMenu* menu, int& items, int& separators) {
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      ++separators;
    } else if (a->menu()) {
      // The item that opens a submenu is not counted itself, only what lies below it. The counters
      // are references, so the sums carry on through the recursion and from one top menu to the
      // next.
      countItems(a->menu(), items, separators);
    } else if (findAction(a->objectName())) {
      ++items;
    }
  }
}

// Every action node of the tree as "root/…/node=action", depth first.
void collectNodes(const QTreeWidgetItem* node, const QString& path, QStringList& out) {
  const QString here = path.isEmpty() ? node->text(0) : path + QLatin1Char('/') + node->text(0);
  // A menu node has no action name and adds no line, but its children are still visited with its
  // caption in their path. An empty menu therefore leaves no trace in the list and has to be
  // checked through the tree itself.
  if (!NavigationTree::actionName(node).isEmpty()) {
    out << here + QLatin1Char('=') + NavigationTree::actionName(node);
  }
  for (int i = 0; i < node->childCount(); ++i) collectNodes(node->child(i), here, out);
}

class MainMenuTest : public test::WidgetTest {
 protected:
  // The order matters: rights and switches both hide actions, so menus can be judged empty only
  // after the two, and the tree comes last because it takes up only what is visible when it is
  // built.
  void login(const QString& rights, bool administrator, bool multiCurrency = true,
             bool salesPerformance = true) {
    menu->applyRights(rights, administrator);
    menu->applySwitches(multiCurrency, salesPerformance);
    menu->hideEmptyMenus(5);
    tree.build(menu->menuBar());
  }

  QStringList visibleTopMenus() const {
    QStringList captions;
    for (const QAction* a : menu->menuBar()->actions()) {
      if (a->isVisible()) captions << a->text();
    }
    return captions;
  }

  // Walks the catalogue, not the menus, so an action that stands in two menus is listed once and
  // the order is the catalogue's.
  QStringList visibleActions() const {
    QStringList names;
    for (const ActionEntry& e : actionCatalogue()) {
      if (menu->action(e.name)->isVisible()) names << e.name;
    }
    return names;
  }

  QStringList treeRoots() const {
    QStringList roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) roots << tree.topLevelItem(i)->text(0);
    return roots;
  }

  // Counts places rather than actions: one action in two menus gives two nodes, unlike in
  // visibleActions().
  QStringList treeNodes() const {
    QStringList nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) collectNodes(tree.topLevelItem(i), {}, nodes);
    return nodes;
  }

  // Must stay above the menu: members are initialised in the order of declaration, and the menu's
  // constructor is handed this window.
  QMainWindow window;
  MainMenu* menu = new MainMenu(&window);
  NavigationTree tree;
};

TEST_F(MainMenuTest, MenuBarFollowsTheCatalogue) {
  EXPECT_EQ(window.menuBar(), menu->menuBar());
  QStringList tops;
  for (const QAction* a : menu->menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, topLevelMenus());

  int items = 0, separators = 0;
  for (const QString& caption : topLevelMenus()) {
    if (caption != kWindowMenuCaption) countItems(menu->topMenu(caption), items, separators);
  }
  EXPECT_EQ(items, kBoundMenuItemCount);
  EXPECT_EQ(separators, menuSeparators().size());  // every separator found its place

  const QMenu* basic = menu->topMenu(QStringLiteral("基础信息"));
  EXPECT_EQ(menuJoined(itemTexts(basic)), "人员,往来单位,商品,-,仓库,财务");
  EXPECT_EQ(menuJoined(itemTexts(submenuOf(basic, QStringLiteral("商品")))),
            "商品信息,-,商品分类信息,商品单位信息,-,条码信息");
  const QMenu* stock = menu->topMenu(QStringLiteral("库存管理"));
  EXPECT_EQ(menuJoined(itemTexts(submenuOf(stock, QStringLiteral("库存调整")))),
            "库存调整管理,库存调整明细表,库存调整汇总表,-,库存调整原因");
  const QStringList stockItems = itemTexts(stock);
  // Takes a caption and the two entries after it, which pins the separator's place without
  // spelling out the whole menu.
  EXPECT_EQ(menuJoined(stockItems.mid(stockItems.indexOf(QStringLiteral("商品盘点")), 3)), "商品盘点,-,借入单");
  EXPECT_EQ(menuJoined(stockItems.mid(stockItems.indexOf(QStringLiteral("其它出库")), 3)), "其它出库,-,商品库存信息");
  const QMenu* finance = menu->topMenu(QStringLiteral("财务管理"));
  // Receipts before payments, each side's offsets after them, then the
  // sales side's reports and the purchase side's.
  EXPECT_EQ(menuJoined(itemTexts(finance)),
            "收款单,付款单,-,预收冲应收,预付冲应付,-,客户对帐明细表,销售单据收款分析表,销售单据应收款列表,"
            "销售订单订金收款分析表,-,供应商对帐明细表,采购单据付款分析表,采购单据应付款列表,采购订单订金付款分析表");
  EXPECT_EQ(menuJoined(itemTexts(submenuOf(finance, QStringLiteral("收款单")))), "收款单管理,收款单明细表,收款单汇总表");
  EXPECT_EQ(menuJoined(itemTexts(menu->windowMenu())), "关闭全部子窗体");

  // A finance action is one QAction in two menus.
  QAction* payments = menu->action(QStringLiteral("cwgl_fkdgl"));
  ASSERT_NE(payments, nullptr);
  EXPECT_EQ(payments->objectName(), QStringLiteral("cwgl_fkdgl"));
  EXPECT_EQ(payments->text(), QStringLiteral("付款单管理"));
  // The pointer itself is looked up in both menus, so hiding or disabling the action once takes
  // effect in both places.
  const QMenu* purchasePay =
      submenuOf(menu->topMenu(QStringLiteral("采购管理")), QStringLiteral("采购付款"));
  EXPECT_TRUE(purchasePay->actions().contains(payments));
  EXPECT_TRUE(submenuOf(finance, QStringLiteral("付款单"))->actions().contains(payments));
}

TEST_F(MainMenuTest, AdministratorSeesEverything) {
  login(QString(), true);
  EXPECT_EQ(visibleTopMenus(), topLevelMenus());
  EXPECT_EQ(visibleActions().size(), kActionCount);
  // The menu of open windows is visible on the bar but gets no root in the tree.
  EXPECT_EQ(menuJoined(treeRoots()), "基础信息,采购管理,销售管理,库存管理,财务管理,系统设置,辅助设置,帮助文件");
  EXPECT_EQ(treeNodes().size(), kBoundMenuItemCount);
  // Collapsed after the build.
  for (int i = 0; i < tree.topLevelItemCount(); ++i) EXPECT_FALSE(tree.topLevelItem(i)->isExpanded());
}

TEST_F(MainMenuTest, OperatorWithoutRightsKeepsOnlyTheUnguardedMenus) {
  login(QString(), false);
  EXPECT_EQ(menuJoined(visibleTopMenus()), "辅助设置,已开窗体,帮助文件");
  EXPECT_EQ(visibleActions().size(), kActionCount - kGuardedActionCount);
  EXPECT_EQ(menuJoined(treeRoots()), "辅助设置,帮助文件");
  EXPECT_EQ(menuJoined(treeNodes()),
            "辅助设置/修改密码=fzsz_mmxg,辅助设置/重新登录=fzsz_zxdl,辅助设置/计算器=fzsz_jsq,"
            "辅助设置/记事本=fzsz_jsb,辅助设置/联系我们=fzsz_lxwm,辅助设置/系统网站=fzsz_xtwz,"
            "帮助文件/帮助文件=fzsz_help");
}

TEST_F(MainMenuTest, OperatorSeesExactlyTheGrantedActions) {
  // Receipts granted, receipt day report denied, receipt list partly granted,
  // and only a button of the quotation list.
  login(QStringLiteral("04a3f1z_2/04a3f2z_1/07a1f1z_3/05a1f1k1z_2/"), false);
  QStringList guarded;
  for (const QString& name : visibleActions()) {
    // An action with an empty right code is there for every operator and would only blur the
    // result.
    if (!findAction(name)->rightCode.isEmpty()) guarded << name;
  }
  EXPECT_EQ(menuJoined(guarded), "cggl_cgjhgl,cwgl_skdgl");
  EXPECT_EQ(menuJoined(visibleTopMenus()), "采购管理,销售管理,财务管理,辅助设置,已开窗体,帮助文件");
  EXPECT_EQ(menuJoined(treeRoots()), "采购管理,销售管理,财务管理,辅助设置,帮助文件");

  QStringList guardedNodes;
  for (const QString& node : treeNodes()) {
    // Nodes carry no right code, so the unguarded ones are dropped by name; the help item's name
    // starts with fzsz_ too.
    if (!node.contains(QStringLiteral("=fzsz_"))) guardedNodes << node;
  }
  // Two granted actions make three nodes, since the receipts item stands under both sales and
  // finance. It is also the only reason the sales menu is visible here.
  EXPECT_EQ(menuJoined(guardedNodes),
            "采购管理/采购进货/采购进货管理=cggl_cgjhgl,销售管理/销售收款/收款单管理=cwgl_skdgl,"
            "财务管理/收款单/收款单管理=cwgl_skdgl");
}

TEST_F(MainMenuTest, SwitchesHideForEveryoneAndNeverShow) {
  login(QString(), true, false, false);
  EXPECT_FALSE(menu->action(QStringLiteral("jcxx_bbyhl"))->isVisible());
  // The two switches together take away five actions, even from the administrator.
  EXPECT_EQ(visibleActions().size(), kActionCount - 5);
  const QMenu* sales = menu->topMenu(QStringLiteral("销售管理"));
  // A submenu is shown or hidden through its menu action; QMenu's own isVisible() would only tell
  // whether it is popped up at the moment.
  EXPECT_FALSE(submenuOf(sales, QStringLiteral("销售业绩分析"))->menuAction()->isVisible());
  EXPECT_TRUE(submenuOf(sales, QStringLiteral("销售排行榜"))->menuAction()->isVisible());
  for (const QString& node : treeNodes()) {
    EXPECT_FALSE(node.contains(QStringLiteral("销售业绩分析"))) << node.toStdString();
    EXPECT_FALSE(node.contains(QStringLiteral("币别与汇率"))) << node.toStdString();
  }

  // A granted report stays hidden while its switch is off; a switch that is
  // on does not show what the rights hid.
  QMainWindow otherWindow;
  auto* second = new MainMenu(&otherWindow);
  second->applyRights(QStringLiteral("05a9f1z_2/"), false);
  second->applySwitches(true, false);
  EXPECT_FALSE(second->action(QStringLiteral("xsgl_ywyyjmx"))->isVisible());
  // The first argument was already true in the call before, so the currency action is held back by
  // the missing right alone.
  second->applySwitches(true, true);
  EXPECT_FALSE(second->action(QStringLiteral("jcxx_bbyhl"))->isVisible());
}

TEST_F(MainMenuTest, ActionsWithoutTheirWindowAreDisabledAndTriggersAreReported) {
  QAction* contact = menu->action(QStringLiteral("fzsz_lxwm"));
  EXPECT_FALSE(contact->isEnabled());
  EXPECT_FALSE(menu->action(QStringLiteral("cggl_cgjhgl"))->isEnabled());
  EXPECT_TRUE(menu->action(QStringLiteral("fzsz_jsq"))->isEnabled());
  EXPECT_TRUE(menu->action(QStringLiteral("fzsz_zxdl"))->isEnabled());

  registerWindow(QStringLiteral("Tsp_lxwm_frm"), [] { return new QWidget; });
  // Registering a window does not by itself enable the action; availability is worked out again
  // here.
  menu->refreshAvailability();
  EXPECT_TRUE(contact->isEnabled());

  QStringList triggered;
  int closeAll = 0;
  QObject::connect(menu, &MainMenu::actionTriggered, [&](const QString& name) { triggered << name; });
  QObject::connect(menu, &MainMenu::closeAllRequested, [&] { ++closeAll; });
  contact->trigger();
  menu->action(QStringLiteral("fzsz_jsq"))->trigger();
  menu->closeAllAction()->trigger();
  // The close-all action reports through its own signal and must not appear among the named
  // triggers.
  EXPECT_EQ(menuJoined(triggered), "fzsz_lxwm,fzsz_jsq");
  EXPECT_EQ(closeAll, 1);
}

TEST_F(MainMenuTest, TreeDoubleClickRunsTheNodeAction) {
  login(QString(), true);
  QStringList activated;
  QObject::connect(&tree, &NavigationTree::actionActivated,
                   [&](const QString& name) { activated << name; });
  QTreeWidgetItem* purchase = tree.topLevelItem(1);
  QTreeWidgetItem* receipts = purchase->child(2)->child(0);
  // The node was reached by position, so this stops the test if the catalogue's order has shifted.
  ASSERT_EQ(receipts->text(0), QStringLiteral("采购进货管理"));
  // The signal is emitted directly, so the tree needs neither to be shown nor to receive mouse
  // events.
  Q_EMIT tree.itemDoubleClicked(purchase, 0);  // a menu node runs nothing
  Q_EMIT tree.itemDoubleClicked(receipts, 0);  // its window is not registered: runs all the same
  EXPECT_EQ(menuJoined(activated), "cggl_cgjhgl");
}

TEST(NavigationTree, NodesFollowVisibleItemsWithCleanedCaptions) {
  struct Case {
    const char* caption;
    const char* text;
  };
  // A bracketed shortcut goes with its brackets, as do the dots after it; any other ampersand is
  // dropped but its letter stays. So "保存&S(&V)&" loses "(&V)" and two ampersands and becomes
  // "保存S", while "(&X)" alone leaves nothing.
  const Case cases[] = {
      {"文件(&F)", "文件"}, {"打印(&P)...", "打印"}, {"A&B", "AB"},
      {"&&双", "双"},       {"(&X)", ""},          {"保存&S(&V)&", "保存S"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NavigationTree::nodeText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.text))
        << c.caption;
  }

  QMenuBar bar;
  QMenu* file = bar.addMenu(QStringLiteral("文件(&F)"));
  file->addAction(QStringLiteral("打开(&O)"))->setObjectName(QStringLiteral("open"));
  file->addSeparator();
  file->addAction(QStringLiteral("隐藏"))->setVisible(false);
  QMenu* more = file->addMenu(QStringLiteral("更多&M"));
  more->addAction(QStringLiteral("另存"))->setObjectName(QStringLiteral("saveAs"));
  // Visible and named, yet expected to be missing from the tree, as the hidden item and the
  // separator are.
  file->addAction(QStringLiteral("退出(&X)"))->setObjectName(QStringLiteral("quit"));
  QMenu* view = bar.addMenu(QStringLiteral("视图"));
  view->addAction(QStringLiteral("隐藏导航栏"));
  bar.addMenu(QStringLiteral("已开窗体"))->addAction(QStringLiteral("关闭全部子窗体"));

  NavigationTree tree;
  EXPECT_EQ(tree.objectName(), QStringLiteral("TreeView1"));
  tree.build(&bar);
  tree.build(&bar);  // a rebuild starts from an empty tree
  QStringList nodes;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) collectNodes(tree.topLevelItem(i), {}, nodes);
  EXPECT_EQ(menuJoined(nodes), "文件/打开=open,文件/更多M/另存=saveAs");
  // Three menus were added, but the one for open windows gets no root.
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  // A menu keeps its root even when none of its items becomes a node; build() does not drop empty
  // menus that are still visible.
  EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("视图"));
  EXPECT_EQ(tree.topLevelItem(1)->childCount(), 0);

  // Every node, menu or action, shows the tree's node picture, another one
  // while it is selected.
  for (QTreeWidgetItem* node : {tree.topLevelItem(0), tree.topLevelItem(0)->child(0)}) {
    const QIcon icon = node->icon(0);
    ASSERT_FALSE(icon.isNull()) << node->text(0).toStdString();
    // QPixmap has no equality operator, so the two states are compared as images.
    EXPECT_NE(icon.pixmap(16, QIcon::Normal).toImage(), icon.pixmap(16, QIcon::Selected).toImage());
  }
}

}  // namespace
}  // namespace sd::ui
