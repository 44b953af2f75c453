/*
 * Runs the client from splash to exit. runClient() takes an instance slot, builds ClientStartup
 * and enters the event loop, while start() shows the first window that routeStartup() decides on.
 * From then on signals lead from window to window: a made connection opens the picker, a chosen
 * account set opens the login, and a refused one returns to the picker. Where no window is left to
 * go to, finished() is emitted, which runClient() ties to the application's quit.
 */
#include "core/startup/ClientStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "core/dictionary/ShownGridSource.h"
#include "core/grid/ProgressDialog.h"
#include "core/platform/InstanceLimit.h"
#include "core/platform/LocalEngine.h"
#include "core/startup/AccountSetPicker.h"
#include "core/startup/LocalSetup.h"
#include "core/startup/LoginService.h"
#include "core/startup/LoginWindow.h"
#include "core/startup/ServerConnect.h"
#include "core/startup/ServerConnectionForm.h"
#include "core/startup/SplashWindow.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/MainWindow.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"
#include "core/ui/WindowRegistry.h"

namespace sd::startup {

// Lets the login window reach the main window through the LoginTarget interface alone. The pointer
// is not owned, so the window must outlive this object.
class MainWindowLoginTarget : public LoginTarget {
 public:
  explicit MainWindowLoginTarget(ui::MainWindow* w) : window_(w) {}
  void prepareAfterLogin() override { window_->prepareAfterLogin(); }

 private:
  ui::MainWindow* window_;
};

ClientStartup::ClientStartup(platform::SettingsStore& settings, platform::LocalEngine* engine)
    : settings_(settings), engine_(engine) {
  ui::registerWindow(QStringLiteral("Tsp_lxwm_frm"), [] { return new ui::ContactDialog; });
  dictionary::connectGridExport();
  main_ = std::make_unique<ui::MainWindow>();
  main_->setLogoutHook(&logExit);
  // Made after main_ and, being declared after it, destroyed before it, so the plain pointer
  // inside stays valid.
  target_ = std::make_unique<MainWindowLoginTarget>(main_.get());
  connect(main_.get(), &ui::MainWindow::quitRequested, this, &ClientStartup::finished);
  // A new password for the clients' login typed where the connection was
  // lost is kept as the connection form keeps it.
  ui::setNewPasswordSaver([this](const QString& password) {
    // The values in memory change along with the saved ones, so connections opened later in this
    // run use the new password too.
    serverConn().password = password;
    saveServerPassword(settings_, password);
  });
}

ClientStartup::~ClientStartup() {
  // The saver captures this and must be removed before the object goes.
  ui::setNewPasswordSaver({});
  // The windows have no parent, so they are deleted here, before target_, which the login window
  // points to. A guarded pointer is null once its window has been deleted, and deleting null does
  // nothing.
  delete picker_.data();
  delete login_.data();
  delete form_.data();
}

AccountSetPicker* ClientStartup::picker() const { return picker_; }
LoginWindow* ClientStartup::login() const { return login_; }
ServerConnectionForm* ClientStartup::connectionForm() const { return form_; }

StartRoute ClientStartup::start() {
  StartRoute route = routeStartup(settings_, engine_);
  // A failed setup changes the route itself, so the caller is told of the connection form that was
  // really shown.
  if (route == StartRoute::AutomaticSetup && !runAutomaticSetup()) route = StartRoute::ConnectionForm;
  switch (route) {
    case StartRoute::AutomaticSetup:
    case StartRoute::Picker:
      showPicker();
      break;
    case StartRoute::Login:
      showLogin();
      break;
    case StartRoute::ConnectionForm:
      showConnectionForm(ReturnTo::Nowhere);
      break;
    case StartRoute::LoginRefused:
      ui::information(kSavedLoginRefused);
      showConnectionForm(ReturnTo::Nowhere);
      // Must follow showConnectionForm(), which creates form_ when there is none.
      form_->fillSavedLogin();
      break;
  }
  return route;
}

bool ClientStartup::runAutomaticSetup() {
  if (!platform::LocalEngine::serverProgramsPresent()) return false;
  // An engine made here is kept in the member ownEngine_, so it lives on after this method
  // returns.
  platform::LocalEngine& engine = engine_ ? *engine_ : ownEngine_.emplace();
  // The first start makes the engine and its first account set, some ten
  // seconds of work: the operator sees what is being done meanwhile.
  grid::ProgressDialog progress(3);
  progress.setObjectName(QStringLiteral("sp_jd_frm"));
  progress.setCancellable(false);
  progress.setText(kMakingEngineText);
  progress.setValue(1);
  progress.start();
  try {
    progress.runAside([&engine] { engine.ensureRunning(); });
  } catch (const std::exception& e) {
    // The progress window is ended before the message, so the two are not on screen together.
    progress.finish();
    ui::information(engineFailureText(e));
    return false;
  }
  progress.setText(kMakingAccountSetText);
  progress.step();
  const std::optional<ServerConn> values = prepareLocalEngine(engine);
  // Without values from prepareLocalEngine() no connection is tried; done is then false and
  // start() falls back to the connection form.
  const bool done = values && connectAndSave(*values, kModeAutomatic, false, settings_, &engine);
  progress.finish();
  return done;
}

// A hidden picker is reused. One that was closed has deleted itself and left picker_ null, so a
// new one is made and its signals are connected again.
void ClientStartup::showPicker() {
  if (!picker_) {
    picker_ = new AccountSetPicker(settings_);
    connect(picker_, &AccountSetPicker::chosen, this, &ClientStartup::showLogin);
    connect(picker_, &AccountSetPicker::otherServer, this,
            [this] { showConnectionForm(ReturnTo::Picker); });
    connect(picker_, &AccountSetPicker::abandoned, this, &ClientStartup::finished);
  }
  picker_->show();
  picker_->raise();
  picker_->activateWindow();
}

void ClientStartup::showLogin() {
  if (!login_) {
    login_ = new LoginWindow;
    login_->setTarget(target_.get());
    connect(login_, &LoginWindow::connectOtherServer, this,
            [this] { showConnectionForm(ReturnTo::Login); });
    connect(login_, &LoginWindow::accountSetRefused, this, &ClientStartup::showPicker);
    connect(login_, &LoginWindow::quitRequested, this, &ClientStartup::finished);
  }
  login_->show();
  login_->raise();
  login_->activateWindow();
}

void ClientStartup::showConnectionForm(ReturnTo from) {
  if (!form_) {
    form_ = new ServerConnectionForm(settings_);
    connect(form_, &ServerConnectionForm::connected, this, &ClientStartup::showPicker);
    connect(form_, &ServerConnectionForm::abandoned, this, [this, from] {
      // Login and picker get their window back; from Nowhere there is none to return to, so the
      // program ends.
      switch (from) {
        case ReturnTo::Login:
          showLogin();
          break;
        case ReturnTo::Picker:
          showPicker();
          break;
        case ReturnTo::Nowhere:
          Q_EMIT finished();
          break;
      }
    });
  }
  form_->show();
  form_->raise();
  form_->activateWindow();
}

int runClient(bool showSplash) {
  // Between picker, login and form there can be moments with no window open, and Qt would then
  // quit by itself. The end comes through finished() instead.
  QApplication::setQuitOnLastWindowClosed(false);
  if (showSplash) {
    SplashWindow splash;
    splash.show();
    QElapsedTimer shown;
    shown.start();
    // Keeps the splash painted for three seconds. User input is held back until later, and the
    // short sleep stops the loop from taking a whole processor core.
    while (shown.elapsed() < 3000) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
      QThread::msleep(20);
    }
  }

  // Counted once the splash has gone, as the main window is made: a third
  // copy of the user's own ends without a word, the first two run on.
  const platform::InstanceLimit limit(ui::applicationTitle(), 2);
  if (!limit.acquired()) return 0;

  bool restart = false;
  {
    // The inner block destroys startup with its windows first, then the settings it refers to, and
    // both before a new copy is launched.
    platform::SettingsStore settings;
    ClientStartup startup(settings);
    // Queued because finished() can come while start() is still running, when quit() would find no
    // event loop to end.
    QObject::connect(&startup, &ClientStartup::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    startup.start();
    QApplication::exec();
    // Read while the main window still exists; it goes with startup at the end of the block.
    restart = startup.mainWindow()->restartRequested();
  }
  if (restart) QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
  return 0;
}

}  // namespace sd::startup
