#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>

#include "admin/AdminWindows.h"
#include "basic/BasicWindows.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/TreeDictionaryWindow.h"
#include "core/dictionary/TreeEditor.h"
#include "core/session/Session.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/AltLetters.h"
#include "core/ui/MainWindow.h"
#include "core/ui/WindowRegistry.h"
#include "goods/GoodsWindows.h"
#include "stock/StockFilters.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

using namespace Qt::StringLiterals;

// Keys as the window system delivers them: to the focus widget, the
// window's shortcuts first.
class WindowKeysTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    basic::registerBasicWindows();
    registerAdminWindows();
    stock::registerStockWindows();
    goods::registerGoodsWindows();
  }

  // Whether the window the main window opened for `action` is gone after
  // `key` in the widget named `focus` of its page `tab` (the widget that
  // has the focus when the window opens: empty `focus`).
  bool closesOn(const char* action, int tab, const char* focus, int key, Qt::KeyboardModifiers modifiers) {
    ui::MainWindow main;
    main.show();
    QApplication::setActiveWindow(&main);
    main.runAction(QString::fromLatin1(action));
    QMdiSubWindow* frame = main.findChildWindow(ui::findAction(QString::fromLatin1(action))->className);
    EXPECT_TRUE(frame) << action;
    if (!frame) return false;
    QApplication::processEvents();
    if (tab > 0) frame->widget()->findChild<QTabWidget*>()->setCurrentIndex(tab);
    QWidget* target = QApplication::focusWidget();
    if (*focus) {
      target = frame->widget()->findChild<QWidget*>(QString::fromLatin1(focus));
      EXPECT_TRUE(target) << action << " " << focus;
      if (!target) return false;
      target->setFocus();
    }
    EXPECT_TRUE(target && frame->isAncestorOf(target)) << action << ": the focus is outside the window";
    const QPointer<QMdiSubWindow> watched(frame);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
    return watched.isNull() || !watched->isVisible();
  }

  sd::test::ScriptedMessagesScope messages;
};

// Escape closes a window from its grid or tree where the window says so,
// also from the grid or tree it opens in; Ctrl+F4 closes every one.
TEST_F(WindowKeysTest, EscapeAndCtrlF4CloseTheWindows) {
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('01', '东仓')");
  const struct {
    const char* action;
    int tab;
    const char* focus;  // empty: where the window opens
    const char* opensIn;
    bool escapeCloses;
  } cases[] = {
      {"kcgl_spkc", 0, "", "DBGridEh1", true},       // 商品库存信息
      {"kcgl_spkc", 1, "DBGridEh2", "", true},       //
      {"kcgl_spkc", 0, "TreeView1", "", true},       //
      {"kcgl_kcbj", 0, "", "DBGridEh1", true},       // 库存报警信息
      {"kcgl_kcbj", 1, "DBGridEh2", "", true},       //
      {"xtsz_qxsz", 0, "", "operatorTree", true},    // 权限设置
      {"xtsz_qxsz", 0, "roleViewTree", "", true},    //
      {"xtsz_qxsz", 1, "roleTree", "", true},        //
      {"kcgl_pdkqygb", 0, "", "DBGridEh1", true},    // 盘点开启与关闭
      {"jcxx_txmxx", 0, "DBGridEh1", "", true},      // 条码信息
      {"jcxx_txmxx", 0, "", "", true},               // where it opens
      {"kcgl_spkccbfxb", 0, "", "DBGridEh1", true},  // a window of one page, as before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.focus);
    if (*c.opensIn) {
      ui::MainWindow main;
      main.show();
      QApplication::setActiveWindow(&main);
      main.runAction(QString::fromLatin1(c.action));
      QApplication::processEvents();
      ASSERT_TRUE(QApplication::focusWidget());
      EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.opensIn);
    }
    {
      // Ctrl+F4 is the window's own binding, not the platform's close key
      // (which is Ctrl+W on some desktops and would leave Ctrl+F4 unbound).
      ui::MainWindow main;
      main.show();
      main.runAction(QString::fromLatin1(c.action));
      QMdiSubWindow* frame = main.findChildWindow(ui::findAction(QString::fromLatin1(c.action))->className);
      ASSERT_TRUE(frame);
      auto* own = frame->findChild<QShortcut*>(u"closeKey"_s);
      ASSERT_TRUE(own);
      EXPECT_EQ(own->key(), QKeySequence(Qt::CTRL | Qt::Key_F4));
      for (QAction* a : frame->findChildren<QAction*>())
        EXPECT_FALSE(a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) << a->text().toStdString();
    }
    EXPECT_EQ(closesOn(c.action, c.tab, c.focus, Qt::Key_Escape, Qt::NoModifier), c.escapeCloses);
    EXPECT_TRUE(closesOn(c.action, c.tab, c.focus, Qt::Key_F4, Qt::ControlModifier));
  }
}

// The main window's title names the window in front, also once a window
// has closed and another (the start page among them) has come to the front.
TEST_F(WindowKeysTest, TheMainTitleNamesTheWindowInFront) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  QApplication::processEvents();
  const QString start = u"Tavrel软件 - [主界面]"_s;
  EXPECT_EQ(main.windowTitle(), start);
  main.runAction(u"kcgl_spkc"_s);
  QApplication::processEvents();
  EXPECT_EQ(main.windowTitle(), u"Tavrel软件 - [商品库存信息]"_s);
  main.runAction(u"kcgl_kcbj"_s);
  QApplication::processEvents();
  EXPECT_EQ(main.windowTitle(), u"Tavrel软件 - [库存报警信息]"_s);
  // Closing the windows one by one: the title names the one left in front.
  for (int left = 2; left > 0; --left) {
    main.mdiArea()->currentSubWindow()->close();
    QApplication::processEvents();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), left);
    const QString front = main.mdiArea()->currentSubWindow()->windowTitle();
    EXPECT_TRUE(front == u"主界面"_s || front == u"商品库存信息"_s) << front.toStdString();
    EXPECT_EQ(main.windowTitle(), u"Tavrel软件 - ["_s + front + u"]"_s);
    if (front == u"主界面"_s && left == 2) {
      // The other window to the front and closed: the start page is left.
      main.runAction(u"kcgl_spkc"_s);
      QApplication::processEvents();
      EXPECT_EQ(main.windowTitle(), u"Tavrel软件 - [商品库存信息]"_s);
    }
  }
  EXPECT_EQ(main.windowTitle(), start);
  main.runAction(u"kcgl_spkc"_s);
  main.closeAllChildren();
  QApplication::processEvents();
  EXPECT_EQ(main.windowTitle(), start);
}

// Alt with a letter that no button of the window holds types nothing into
// the focused box; a letter a button holds still clicks it.
class AltLettersTest : public WindowKeysTest {
 protected:
  void SetUp() override {
    WindowKeysTest::SetUp();
    static const bool installed = (ui::installAltLetterGuard(*QCoreApplication::instance()), true);
    (void)installed;
  }
};

TEST_F(AltLettersTest, AnAltLetterOfNoButtonLeavesTheBoxAsItWas) {
  // The departments window: "部门名称" has the focus when it opens.
  // The window frees itself when it closes.
  const QPointer<QWidget> departments(ui::createWindow(u"Tsp_bm_frm"_s));
  const auto freed = qScopeGuard([&departments] { delete departments; });
  auto* window = qobject_cast<dictionary::TreeDictionaryWindow*>(departments.data());
  ASSERT_TRUE(window);
  window->show();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
  QLineEdit& name = window->editor().nameBox();
  ASSERT_EQ(QApplication::focusWidget(), &name);
  name.setText(u"销售部"_s);
  for (Qt::Key letter : {Qt::Key_F, Qt::Key_Y, Qt::Key_P, Qt::Key_1}) QTest::keyClick(&name, letter, Qt::AltModifier);
  EXPECT_EQ(name.text(), u"销售部"_s);
  QTest::keyClick(&name, Qt::Key_F);  // without Alt the letter is typed
  EXPECT_EQ(name.text(), u"销售部f"_s);
  QTest::keyClick(&name, Qt::Key_Q, Qt::AltModifier);  // "退出&Q", clicked a moment later
  EXPECT_TRUE(QTest::qWaitFor([&departments] { return !departments || !departments->isVisible(); }, 1000));

  // A filter dialog: its boxes and its "确定&Y"/"退出&Q".
  dictionary::FilterDialog filter(stock::stockFilter(), {u"sp_find_frm"_s, u"查询"_s, {}, {}});
  filter.show();
  QApplication::setActiveWindow(&filter);
  QApplication::processEvents();
  QLineEdit* box = filter.box(0);
  ASSERT_TRUE(box);
  box->setFocus();
  box->setText(u"SP"_s);
  for (Qt::Key letter : {Qt::Key_P, Qt::Key_F, Qt::Key_N}) QTest::keyClick(box, letter, Qt::AltModifier);
  EXPECT_EQ(box->text(), u"SP"_s);
  QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&filter] { return !filter.isVisible(); }, 1000));
}

// "添加子级&K" and "帮助&K" share their letter in a tree dictionary's window:
// Alt+K adds a child under the selected entry; where the operator may not
// add, the same letter opens the help.
TEST_F(AltLettersTest, AltKAddsAChildAndOpensTheHelpOnlyWhereAddingIsNotOffered) {
  struct Case {
    const char* rights;
    bool adds;
  };
  const Case cases[] = {{"", true}, {"03a1f2k2z_2/03a1f2k3z_2/", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    conn().exec(u"delete from sp_bmb"_s);
    if (*c.rights) session::curUser() = {u"00001"_s, u"张三"_s, QString::fromUtf8(c.rights)};
    const QPointer<QWidget> departments(ui::createWindow(u"Tsp_bm_frm"_s));
    const auto freed = qScopeGuard([&departments] { delete departments; });
    auto* window = qobject_cast<dictionary::TreeDictionaryWindow*>(departments.data());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->editor().button(dictionary::TreeCommand::Help)->text(), u"帮助&K"_s);
    EXPECT_EQ(window->editor().button(dictionary::TreeCommand::AddChild)->text(), u"添加子级&K"_s);
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    QLineEdit& name = window->editor().nameBox();
    ASSERT_EQ(QApplication::focusWidget(), &name);
    name.setText(u"销售部"_s);
    if (!c.adds) messages->expectInformation(u"没有找到帮助文件!"_s);
    QTest::keyClick(&name, Qt::Key_K, Qt::AltModifier);
    QTest::qWait(300);  // a button's letter clicks it a moment later
    const QStringList stored = [] {
      QStringList rows;
      for (const db::Row& r : conn().query(u"select bmbh || ' ' || bmmc from sp_bmb order by 1"_s)) {
        rows << r.value(0).toString();
      }
      return rows;
    }();
    EXPECT_EQ(stored, c.adds ? QStringList{u"00000001 销售部"_s} : QStringList{});
    EXPECT_EQ(messages->pending(), 0);
  }
}

}  // namespace
}  // namespace sd::admin::test
