#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/platform/LocalEngine.h"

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
// What the first start shows while it makes the private engine and its
// first account set.
inline const QString kMakingEngineText = QStringLiteral("第一次使用,正在建立本机数据库,大约需要十几秒,请稍候");
inline const QString kMakingAccountSetText = QStringLiteral("正在建立数据库(自动),请稍候");
// What start-up says when the server refused the saved login (its password
// was changed in the server manager) before it shows the connection form.
inline const QString kSavedLoginRefused = QStringLiteral(
    "这台电脑保存的登录名密码已经不能连接数据库服务器,可能管理员已经在数据库管理工具里为客户端设置了新的密码。\n"
    "请在“连接数据库”里输入新的登录名密码,然后点击[连接]。");

class ClientStartup : public QObject {
  Q_OBJECT
 public:
  // `engine` stands for the user's private engine (tests).
  explicit ClientStartup(platform::SettingsStore& settings, platform::LocalEngine* engine = nullptr);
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
  platform::LocalEngine* engine_;
  std::optional<platform::LocalEngine> ownEngine_;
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
