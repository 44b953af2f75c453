#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace sd::ui {

class MainMenu;
class NavigationTree;
class OpenWindowBar;
class MdiChild;

// The application title: the key of the limit on running copies.
QString applicationTitle();

// "Tavrel软件" (Tsp_main_frm): the MDI frame through which every window is
// opened. Start-up creates it hidden; a successful login prepares and shows
// it. It watches the account-set connection every 30 seconds, reminds the
// operator to rest after three days, and ends or restarts the program.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;

  // The login's part: rights and switches applied to the actions, the status
  // bar, empty menus hidden, the navigation tree built, the window shown.
  void prepareAfterLogin();

  // Runs the catalogue action `name` as its menu item does.
  void runAction(const QString& name);
  // "重新登录": the logout row, then the program ends and starts again.
  void relogin();

  // Called when the program ends by the exit question or re-login (the
  // "退出系统" row of the operation log).
  void setLogoutHook(std::function<void()> hook) { logoutHook_ = std::move(hook); }

  bool restartRequested() const { return restartRequested_; }
  bool mainShown() const { return mainShown_; }
  double secondsRunning() const { return secondsRunning_; }
  void setSecondsRunning(double s) { secondsRunning_ = s; }

  // One tick of the clock (every second) and of the connection watch
  // (every 30 seconds); public so that tests can drive them.
  void clockTick();
  void watchTick();
  // Opens the start page, or brings it to the front.
  void openStartPage();
  // "关闭全部子窗体".
  void closeAllChildren();

  MainMenu* menu() const { return menu_; }
  NavigationTree* navigationTree() const { return tree_; }
  OpenWindowBar* openWindowBar() const { return bar_; }
  QMdiArea* mdiArea() const { return mdi_; }
  QLabel* statusPanel(int i) const { return panels_[i]; }
  QTimer* watchTimer() { return &watch_; }
  // The open MDI child of a class, or nullptr.
  QMdiSubWindow* findChildWindow(const QString& className) const;

 Q_SIGNALS:
  // The program is to end now (dialog quit buttons, exit, re-login).
  void quitRequested();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The title names the child window in front: "Tavrel软件 - [主界面]"; the
  // title the child windows' frames set (or take away as one closes) is
  // put right at once.
  void keepTitle();
  QWidget* buildNavigationPanel();
  QWidget* buildBottomBar();
  void toggleNavigation();
  void openMdi(const QString& className, const QString& caption);
  QMdiSubWindow* addChild(MdiChild* child, bool closable = true);
  static void bindCloseKey(QMdiSubWindow& frame);
  void openModal(const QString& className);
  void openProgram(int target);
  void quitNow();

  MainMenu* menu_;
  QMdiArea* mdi_ = nullptr;
  QWidget* navPanel_;
  NavigationTree* tree_;
  OpenWindowBar* bar_;
  QToolButton* navToggle_;
  QLabel* panels_[4];
  QTimer clock_;
  QTimer watch_;
  double secondsRunning_ = 0;
  bool mainShown_ = false;
  bool restartRequested_ = false;
  bool quitting_ = false;
  std::function<void()> logoutHook_;
};

}  // namespace sd::ui
