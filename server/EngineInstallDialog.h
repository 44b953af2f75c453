#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "core/platform/EngineService.h"

class QLineEdit;
class QPushButton;

namespace sd::platform {
class LocalEngine;
}

namespace sd::server {

// Asked when the database of this computer is installed.
inline const QString kOfficeQuestion = QStringLiteral(
    "办公室的其它电脑也要连接这台电脑的数据库吗?\n"
    "选[是]:同一局域网里的电脑可以用客户端登录名与密码连接它(超级用户仍然只能在这台电脑上登录);\n"
    "选[否]:只有这台电脑能连接它。");

// "安装本机数据库" (Tsp_msde_frm): installs the private PostgreSQL instance of
// this computer, the one the client's automatic set-up uses: initdb into the
// data folder with a superuser password made at random (handed to initdb in
// a temporary private file, kept in a private file, never shown) and a free
// port, then started. Asked first whether the office's other computers are to
// connect: the instance then listens on the network for the clients' login
// (see LocalEngine::installForOffice), else on 127.0.0.1 only; the office's
// instance is made a service of the system's service manager, so that it
// starts with the computer (installEngineService). Accepted once the
// instance runs, after saying who may connect and where, and how it starts.
// The office's instance listens on the port in "端口号": the first free one
// of the office's ports unless the administrator types another; once
// installed, "更改端口号" moves it to the port typed there (another program
// may hold its port, which the administrator cannot end) and says what
// every operator's computer must type.
class EngineInstallDialog : public QDialog {
  Q_OBJECT
 public:
  // `engine`: the instance to install (tests); this user's private engine when null.
  explicit EngineInstallDialog(QWidget* parent = nullptr, platform::LocalEngine* engine = nullptr);
  ~EngineInstallDialog() override;

  // "安装&Y".
  void install();
  // "更改端口号&P".
  void movePort();
  QLineEdit* portBox() const { return port_; }
  QPushButton* movePortButton() const { return movePort_; }
  // The service manager an office's instance is given to (tests).
  void setServiceManager(const platform::ServiceManager& manager) { services_ = manager; }

 private:
  // The port typed, or 0 with a message.
  int typedPort();

  platform::LocalEngine* engine_;
  QLineEdit* port_;
  QPushButton* movePort_;
  platform::ServiceManager services_ = platform::ServiceManager::ofThisComputer();
  std::unique_ptr<platform::LocalEngine> own_;
};

}  // namespace sd::server
