#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "admin/AdminWindows.h"
#include "basic/BasicWindows.h"
#include "core/session/Session.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainWindow.h"
#include "core/ui/WindowRegistry.h"
#include "goods/GoodsWindows.h"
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
      {"jcxx_txmxx", 0, "DBGridEh1", "", false},     // 条码信息: Escape is the grid's own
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
    EXPECT_EQ(closesOn(c.action, c.tab, c.focus, Qt::Key_Escape, Qt::NoModifier), c.escapeCloses);
    EXPECT_TRUE(closesOn(c.action, c.tab, c.focus, Qt::Key_F4, Qt::ControlModifier));
  }
}

}  // namespace
}  // namespace sd::admin::test
