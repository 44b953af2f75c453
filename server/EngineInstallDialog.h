#pragma once

#include <QDialog>
#include <memory>

namespace sd::platform {
class LocalEngine;
}

namespace sd::server {

// "安装本机数据库" (Tsp_msde_frm): installs the private PostgreSQL instance of
// this computer, the one the client's automatic set-up uses: initdb into the
// data folder with a superuser password made at random (handed to initdb in
// a temporary private file, kept in a private file, never shown), a free port
// on 127.0.0.1, then started. Accepted once the instance runs.
class EngineInstallDialog : public QDialog {
  Q_OBJECT
 public:
  // `engine`: the instance to install (tests); this user's private engine when null.
  explicit EngineInstallDialog(QWidget* parent = nullptr, platform::LocalEngine* engine = nullptr);
  ~EngineInstallDialog() override;

  // "安装&Y".
  void install();

 private:
  platform::LocalEngine* engine_;
  std::unique_ptr<platform::LocalEngine> own_;
};

}  // namespace sd::server
