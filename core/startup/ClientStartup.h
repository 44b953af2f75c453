#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "core/platform/SettingsStore.h"
#include "core/startup/StartupRoute.h"

namespace sd::ui {
class MainWindow;
}

namespace sd::startup {

class AccountSetPicker;
class LoginWindow;
class ServerConnectionForm;

// The client's start-up: the main window created hidden, then exactly one of
// the account-set picker, the login and the connection form, moving between
// them until the login shows the main window or a window ends the program.
class ClientStartup : public QObject {
  Q_OBJECT
 public:
  explicit ClientStartup(platform::SettingsStore& settings);
  ~ClientStartup() override;

  // Decides the first window and shows it. Returns the route taken.
  StartRoute start();

  ui::MainWindow* mainWindow() const { return main_.get(); }
  AccountSetPicker* picker() const;
  LoginWindow* login() const;
  ServerConnectionForm* connectionForm() const;

  void showPicker();
  void showLogin();
  // `from`: where to go back when the form closes without a connection.
  enum class ReturnTo { Nowhere, Login, Picker };
  void showConnectionForm(ReturnTo from);

 Q_SIGNALS:
  // The program is to end (a window was closed without passing control on,
  // or the main window ended).
  void finished();

 private:
  bool runAutomaticSetup();

  platform::SettingsStore& settings_;
  std::unique_ptr<ui::MainWindow> main_;
  QPointer<AccountSetPicker> picker_;
  QPointer<LoginWindow> login_;
  QPointer<ServerConnectionForm> form_;
  std::unique_ptr<class MainWindowLoginTarget> target_;
};

// The whole client: instance limit, splash, start-up, event loop, and the
// restart after re-login. Returns the process exit code.
int runClient(bool showSplash = true);

}  // namespace sd::startup
