/*
 * Puts the main window together and carries out what the operator chooses in it. Menu, navigation
 * tree and toolbar actions lead to runAction, which looks the name up in the catalogue and opens a
 * child window, a dialog or an outside program, or starts a new login. After the login,
 * prepareAfterLogin trims the menu and then builds the tree from it; the first show opens the
 * start page and lets the connection watch begin its work. Child windows are found by class name,
 * and the title follows the front one. Quitting goes through quitNow, whose quitting_ flag lets
 * closeEvent pass without a question.
 */
#include "core/ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/platform/AppIdentity.h"
#include "core/platform/SettingsStore.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/MainMenu.h"
#include "core/ui/MdiChild.h"
#include "core/ui/MessageBoxService.h"
#include "core/ui/Messages.h"
#include "core/ui/NavigationTree.h"
#include "core/ui/OpenWindowBar.h"
#include "core/ui/Reconnection.h"
#include "core/ui/StartPage.h"
#include "core/ui/SystemWebsite.h"
#include "core/ui/WindowRegistry.h"

namespace sd::ui {
namespace {

constexpr double kRestAfterSeconds = 259200;  // three days
// The connection watch looks every 30 seconds; while a message box is open it
// looks again a second later, so that its dialogs follow the message instead
// of opening over it.
constexpr int kWatchMs = 30000;
// Passed to start(), which also replaces the timer's interval; watchTick therefore passes kWatchMs
// again once it has done its checks.
constexpr int kWatchAgainMs = 1000;
const QString kEdition = QStringLiteral("标准版");
const QString kMainTitle = QStringLiteral("Tavrel软件");

// The first of `programs` found on this computer, started detached.
bool startFirstProgram(const QStringList& programs) {
  // A program that is installed but does not start is passed over for the next one; false means
  // that none could be started.
  for (const QString& p : programs) {
    if (!QStandardPaths::findExecutable(p).isEmpty() && QProcess::startDetached(p, {})) return true;
  }
  return false;
}

}  // namespace

QString applicationTitle() {
  return QStringLiteral("Tavrel进销存管理系统") + kEdition + platform::kAppVersion +
         QStringLiteral("<Tavrel软件>");
}

// The order matters: buildBottomBar takes actions from menu_, and the connections further down
// need tree_ and bar_, which the two build methods create.
MainWindow::MainWindow() {
  setObjectName(QStringLiteral("sp_main_frm"));
  setWindowTitle(kMainTitle);
  setMinimumSize(200, 200);

  menu_ = new MainMenu(this);
  mdi_ = new QMdiArea;
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  auto* middle = new QWidget;
  auto* middleLayout = new QHBoxLayout(middle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  middleLayout->setSpacing(2);
  middleLayout->addWidget(buildNavigationPanel());
  middleLayout->addWidget(mdi_, 1);

  auto* central = new QWidget;
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  centralLayout->addWidget(middle, 1);
  centralLayout->addWidget(buildBottomBar());
  setCentralWidget(central);

  // From left to right the panels hold company, server, operator and clock. The last one has
  // stretch 1 and takes the width the others leave.
  const int widths[4] = {250, 450, 100, 50};
  const QString texts[4] = {QStringLiteral("公司名称:"), QStringLiteral("服务器:"), QString(), QString()};
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(texts[i]);
    panels_[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
    panels_[i]->setMinimumWidth(widths[i]);
    panels_[i]->setAlignment(i == 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
  }

  connect(menu_, &MainMenu::actionTriggered, this, &MainWindow::runAction);
  connect(menu_, &MainMenu::closeAllRequested, this, &MainWindow::closeAllChildren);
  connect(tree_, &NavigationTree::actionActivated, this, &MainWindow::runAction);
  connect(&OpenWindowHub::instance(), &OpenWindowHub::message, bar_, &OpenWindowBar::handleMessage);
  connect(bar_, &OpenWindowBar::windowChosen, this, [this](const QString& className) {
    if (QMdiSubWindow* w = findChildWindow(className)) {
      if (w->isMinimized()) w->showNormal();
      mdi_->setActiveSubWindow(w);
      w->showMaximized();
    }
  });
  // Qt passes nullptr when no child is active any more, and then only the title is refreshed.
  // Otherwise the title is set once more at the end, since maximising the child or reporting it
  // may have changed it.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    keepTitle();
    if (!w) return;
    w->showMaximized();
    if (auto* child = qobject_cast<MdiChild*>(w->widget())) child->reportActivated();
    keepTitle();
  });
  // The window menu lists the open child windows below "关闭全部子窗体".
  QMenu* windows = menu_->windowMenu();
  // The list is rebuilt each time the menu opens: everything but the close-all action goes, the
  // old separator included, and the children open now are added, with the active one checked.
  connect(windows, &QMenu::aboutToShow, this, [this, windows] {
    for (QAction* a : windows->actions()) {
      if (a != menu_->closeAllAction()) windows->removeAction(a), a->deleteLater();
    }
    const QList<QMdiSubWindow*> children = mdi_->subWindowList();
    if (!children.isEmpty()) windows->addSeparator();
    for (QMdiSubWindow* w : children) {
      QAction* a = windows->addAction(w->windowTitle());
      a->setCheckable(true);
      a->setChecked(w == mdi_->activeSubWindow());
      connect(a, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
    }
  });

  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, &MainWindow::clockTick);
  clock_.start();
  watch_.setInterval(kWatchMs);
  connect(&watch_, &QTimer::timeout, this, &MainWindow::watchTick);
  watch_.start();
  // A lost connection that the operator gives up on ends in quitNow, which asks no question.
  setConnectionLostQuit([this] { quitNow(); });
  menu_->refreshAvailability();
}

MainWindow::~MainWindow() {
  // The handler set in the constructor captures this, so it is taken back before the window is
  // gone.
  setConnectionLostQuit({});
  // The child windows go with the main window; none asks for its title then.
  for (QMdiSubWindow* w : mdi_->subWindowList()) w->disconnect(this);
}

// Creates navPanel_ and tree_. The tree stays empty until prepareAfterLogin builds it from the
// trimmed menu.
QWidget* MainWindow::buildNavigationPanel() {
  navPanel_ = new QWidget;
  navPanel_->setObjectName(QStringLiteral("Panel1"));
  navPanel_->setFixedWidth(185);
  auto* title = new QLabel(QStringLiteral("导航栏"));
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* hide = new QToolButton;
  hide->setObjectName(QStringLiteral("btnHideBar"));
  hide->setAutoRaise(true);
  hide->setText(QStringLiteral("«"));
  hide->setToolTip(QStringLiteral("隐藏导航栏"));
  connect(hide, &QToolButton::clicked, this, &MainWindow::toggleNavigation);
  auto* header = new QHBoxLayout;
  header->addWidget(title);
  header->addStretch();
  header->addWidget(hide);
  tree_ = new NavigationTree;
  auto* layout = new QVBoxLayout(navPanel_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(header);
  layout->addWidget(tree_, 1);
  return navPanel_;
}

QWidget* MainWindow::buildBottomBar() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Panel4"));
  panel->setFixedHeight(27);
  auto* tools = new QToolBar;
  tools->setIconSize(QSize(16, 16));
  navToggle_ = new QToolButton;
  navToggle_->setObjectName(QStringLiteral("SpeedButton_ycdhl"));
  navToggle_->setText(QStringLiteral("隐藏导航栏"));
  navToggle_->setAutoRaise(true);
  connect(navToggle_, &QToolButton::clicked, this, &MainWindow::toggleNavigation);
  tools->addWidget(navToggle_);
  // These are the menu's own QActions, so a right that hides the menu item hides the button too. A
  // name that is not in the catalogue simply gets no button.
  if (QAction* calc = menu_->action(QStringLiteral("fzsz_jsq"))) tools->addAction(calc);
  if (QAction* contact = menu_->action(QStringLiteral("fzsz_lxwm"))) tools->addAction(contact);
  tools->addSeparator();
  bar_ = new OpenWindowBar;
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(bar_, 1);
  return panel;
}

// The hide button in the panel's header disappears with the panel, so the one in the bottom bar,
// whose caption follows the new state, is the way to bring it back.
void MainWindow::toggleNavigation() {
  navPanel_->setVisible(!navPanel_->isVisible());
  navToggle_->setText(navPanel_->isVisible() ? QStringLiteral("隐藏导航栏") : QStringLiteral("显示导航栏"));
}

// Expects the login to have filled the current user, company and settings. Rights come first, then
// switches, then empty menus, and the tree last, because each step works on what the one before
// left visible.
void MainWindow::prepareAfterLogin() {
  const session::User& user = session::curUser();
  const session::SystemSettings& settings = session::sysSettings();
  menu_->applyRights(user.czyqx, session::isAdministrator());

  // PostgreSQL returns null for address and port on a Unix-domain socket, so the text is then
  // "本机:" with nothing after the colon. A failed query must not stop the login, so its exception
  // ends here.
  try {
    const QString server = db::accountSetConnection()
                               .scalar(QStringLiteral(
                                   "select coalesce(host(inet_server_addr()), '本机') || ':' || "
                                   "coalesce(inet_server_port()::text, '')"))
                               .toString();
    panels_[1]->setText(QStringLiteral("服务器:") + server + QStringLiteral("  数据库中文名:") +
                        platform::SettingsStore().value(QStringLiteral("Initial Catalog")));
  } catch (const std::exception&) {
    // the panel keeps its text
  }
  panels_[0]->setText(QStringLiteral("公司名称:") + session::curCompany().gsmc);
  panels_[2]->setText(QStringLiteral("操作员:") + user.czyxm);
  // Fills the clock panel at once instead of leaving it empty until the timer's next tick.
  clockTick();
  secondsRunning_ -= 1;  // the tick above is not a second of running time

  // Any setting other than 1 counts as off.
  menu_->applySwitches(settings.multiCurrencyEnabled == 1, settings.salesPerformanceEnabled == 1);
  menu_->hideEmptyMenus(5);
  menu_->refreshAvailability();
  tree_->build(menu_->menuBar());
  // Without a window manager a maximise request has no effect; the window
  // then covers the screen by itself.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  showMaximized();
}

// A window can be shown many times, for example after being hidden, but the steps below the guard
// belong to the first show. mainShown_ also holds watchTick back until then.
void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (mainShown_) return;
  mainShown_ = true;
  db::closeConnection(db::ConnectionRole::Master);
  openStartPage();
}

// Runs once a second and serves two purposes: it renews the date panel and counts the running time
// that watchTick compares with the three-day limit.
void MainWindow::clockTick() {
  panels_[3]->setText(QStringLiteral("当前日期:") +
                      session::formatDateTime(QDateTime::currentDateTime()));
  secondsRunning_ += 1;
}

void MainWindow::watchTick() {
  if (!mainShown_) return;
  // The dialogs below run event loops of their own, in which a running timer would fire again and
  // open a second dialog over the first.
  watch_.stop();
  if (MessageBoxService::isShowing()) {
    watch_.start(kWatchAgainMs);
    return;
  }
  // The limit is 3 * 24 * 3600 = 259200 ticks of clockTick. Time in which the event loop does not
  // run is not made up for, so the count can lag behind real time.
  if (secondsRunning_ > kRestAfterSeconds) {
    RestReminderDialog reminder(this);
    connect(&reminder, &RestReminderDialog::quitRequested, this, &MainWindow::quitNow);
    reminder.exec();
    // The reminder's button has called quitNow by now; the timer stays stopped and no reconnection
    // is offered to a program that is ending.
    if (quitting_) return;
  }
  regainAccountSetConnection(this);
  // quitNow may also have run inside the reconnection dialog, and starting the timer again would
  // undo its stop.
  if (!quitting_) watch_.start(kWatchMs);
}

// Compares class names without regard to case and returns the first match, or nullptr. Frames
// whose widget is not an MdiChild are skipped.
QMdiSubWindow* MainWindow::findChildWindow(const QString& className) const {
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (auto* child = qobject_cast<MdiChild*>(w->widget())) {
      if (child->className().compare(className, Qt::CaseInsensitive) == 0) return w;
    }
  }
  return nullptr;
}

// Ctrl+F4 closes a child window by a binding of its own, whatever the
// platform's close key is (Ctrl+W on some desktops, Ctrl+F4 on others): the
// frame's own actions give the key up, so that it is never ambiguous.
void MainWindow::bindCloseKey(QMdiSubWindow& frame) {
  const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
  for (QAction* action : frame.findChildren<QAction*>()) {
    // Only Ctrl+F4 is taken away; an action keeps its other shortcuts.
    QList<QKeySequence> keys = action->shortcuts();
    if (keys.removeAll(closeKey) > 0) action->setShortcuts(keys);
  }
  // The frame owns the shortcut, which works only while the focus is inside that frame, so several
  // open children do not compete for the key.
  auto* key = new QShortcut(closeKey, &frame, &frame, &QMdiSubWindow::close, Qt::WidgetWithChildrenShortcut);
  key->setObjectName(QStringLiteral("closeKey"));
}

void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowTitleChange) keepTitle();
}

// Builds the title anew from kMainTitle, so that with child "A" in front it ends in " - [A]"
// whatever was set before. The null test is for the constructor, which sets a title before mdi_
// exists. Setting a title comes back here through changeEvent, and the comparison at the end stops
// that loop.
void MainWindow::keepTitle() {
  const QMdiSubWindow* front = mdi_ ? mdi_->currentSubWindow() : nullptr;
  const QString child = front ? front->windowTitle() : QString();
  const QString title = child.isEmpty() ? kMainTitle : kMainTitle + QStringLiteral(" - [") + child + u']';
  if (windowTitle() != title) setWindowTitle(title);
}

// Closing a frame deletes it together with its child. The title refresh on destroyed is queued, so
// it runs after the frame's destructor has finished.
QMdiSubWindow* MainWindow::addChild(MdiChild* child, bool closable) {
  QMdiSubWindow* w = mdi_->addSubWindow(child);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // A window that closes leaves another in front, or none.
  connect(w, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, &MainWindow::keepTitle, Qt::QueuedConnection); });
  if (closable) bindCloseKey(*w);
  // Leaves the frame a title without a close button or system menu; it gets no Ctrl+F4 shortcut
  // from bindCloseKey either.
  if (!closable) w->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  w->showMaximized();
  mdi_->setActiveSubWindow(w);
  return w;
}

// At most one start page is opened: an existing one is found by this class name, which StartPage
// has to report for the lookup to work.
void MainWindow::openStartPage() {
  if (QMdiSubWindow* w = findChildWindow(QStringLiteral("Tsp_zjm_frm"))) {
    mdi_->setActiveSubWindow(w);
    return;
  }
  addChild(new StartPage(menu_->action(QStringLiteral("xtsz_xtcssz")), session::isAdministrator()),
           false);
}

// closeAllSubWindows asks the start page to close as well, its missing close button
// notwithstanding. It is then created again or, if still open, brought to the front.
void MainWindow::closeAllChildren() {
  mdi_->closeAllSubWindows();
  openStartPage();
}

// An unknown name does nothing. The connection is checked only when a new window would open: a
// child that is already open is just brought forward, and outside programs and a new login work
// without the account set.
void MainWindow::runAction(const QString& name) {
  const ActionEntry* entry = findAction(name);
  if (!entry) return;
  // A window reads the account set as it opens: a connection lost meanwhile
  // is offered again first, and the window opens once it is back.
  const bool opensWindow = entry->mode == OpenMode::Modal ||
                           (entry->mode == OpenMode::Mdi && !findChildWindow(entry->className));
  if (opensWindow && !regainAccountSetConnection(this)) return;
  try {
    switch (entry->mode) {
      case OpenMode::Mdi:
        openMdi(entry->className, entry->caption);
        break;
      case OpenMode::Modal:
        openModal(entry->className);
        break;
      case OpenMode::Program:
        openProgram(static_cast<int>(entry->program));
        break;
      case OpenMode::Restart:
        relogin();
        break;
    }
  } catch (const std::exception&) {
    // A window that fails to open shows nothing.
  }
}

// Keeps one child per class: an open one is restored and brought to the front, otherwise a new one
// is created.
void MainWindow::openMdi(const QString& className, const QString& caption) {
  if (QMdiSubWindow* w = findChildWindow(className)) {
    if (w->isMinimized()) w->showNormal();
    mdi_->setActiveSubWindow(w);
    w->showMaximized();
    return;
  }
  QWidget* widget = createWindow(className);
  auto* child = qobject_cast<MdiChild*>(widget);
  // The cast gives nullptr both for a null widget and for one that is not an MdiChild; deleting a
  // null pointer does nothing, so both cases end here.
  if (!child) {
    delete widget;
    return;
  }
  // The catalogue caption stands in for a missing title, since the window menu and the main title
  // show it.
  if (child->windowTitle().isEmpty()) child->setWindowTitle(caption);
  addChild(child);
}

// The unique_ptr deletes the dialog after exec(), so a class opened this way must not delete
// itself on close. A widget that is not a QDialog is destroyed without being shown.
void MainWindow::openModal(const QString& className) {
  std::unique_ptr<QWidget> widget(createWindow(className));
  if (auto* dialog = qobject_cast<QDialog*>(widget.get())) {
    // setParent without flags would clear the window flags and embed the dialog in the main window
    // as an ordinary child.
    dialog->setParent(this, dialog->windowFlags());
    dialog->exec();
  }
}

void MainWindow::openProgram(int target) {
  switch (static_cast<ProgramTarget>(target)) {
    case ProgramTarget::Calculator:
      // Tried in this order; the message appears only when none of them could be started.
      if (!startFirstProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                              QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                              QStringLiteral("xcalc")})) {
        information(QStringLiteral("没有找到计算器程序!"));
      }
      break;
    case ProgramTarget::TextEditor:
      if (!startFirstProgram({QStringLiteral("gedit"), QStringLiteral("gnome-text-editor"),
                              QStringLiteral("kate"), QStringLiteral("mousepad"),
                              QStringLiteral("pluma"), QStringLiteral("xed"),
                              QStringLiteral("leafpad")})) {
        information(QStringLiteral("没有找到记事本程序!"));
      }
      break;
    case ProgramTarget::HelpFile: {
      // The path is joined without a separator, so programFolder() has to end with one.
      const QString file = session::programFolder() + QStringLiteral("help/index.htm");
      if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        information(QStringLiteral("没有找到帮助文件!"));
      }
      break;
    }
    case ProgramTarget::Website:
      openSystemWebsite();
      break;
    case ProgramTarget::None:
      break;
  }
}

// The flag is set before quitNow so that a receiver of quitRequested can already see that a
// restart is wanted. The hook runs here because closeEvent skips it once quitting_ is set.
void MainWindow::relogin() {
  restartRequested_ = true;
  if (logoutHook_) logoutHook_();
  quitNow();
}

// quitting_ is set before the signal, so a close that the signal causes is accepted without a
// question. The logout hook is left to relogin and closeEvent.
void MainWindow::quitNow() {
  quitting_ = true;
  watch_.stop();
  Q_EMIT quitRequested();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (quitting_) {
    e->accept();
    return;
  }
  // Any answer but Yes keeps the window open. After Yes the hook runs before quitNow announces the
  // end, and a further close event stops at the check above, so closing does not run the hook
  // twice.
  if (question(QStringLiteral("真的要退出本系统吗?"), Buttons::YesNo, Answer::Yes, kInformationTitle) !=
      Answer::Yes) {
    e->ignore();
    return;
  }
  if (logoutHook_) logoutHook_();
  e->accept();
  quitNow();
}

}  // namespace sd::ui
