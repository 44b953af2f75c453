#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "server/ServerLogin.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace sd::server {

class ManagerSettings;

// "登录" (Tsp_server01_frm): the administrator logs in to a database server
// as a superuser. A successful login opens the connection kManagerConnection
// to the master database (creating the account-set list there when missing),
// remembers the instance and login name, and accepts the dialog.
class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  // `masterDatabase`: the database that plays the master database.
  explicit LoginDialog(ManagerSettings& settings, QWidget* parent = nullptr,
                       const QString& masterDatabase = kMasterDatabase);

  // "确定&O".
  void logIn();
  // Fills the instance box with this computer's instances.
  void fillInstances();
  // Where the instances of this computer are found (tests put a list of
  // their own in place); startup::localInstances unless set.
  void setInstanceFinder(std::function<QList<startup::LocalInstance>()> find) { findInstances_ = std::move(find); }
  // The login, once it succeeded.
  const std::optional<ManagerLogin>& result() const { return result_; }

  QComboBox* instanceBox() const { return instance_; }
  QLineEdit* loginBox() const { return login_; }
  QLineEdit* passwordBox() const { return password_; }
  QString hint() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void installEngine();
  void showInstances();

  ManagerSettings& settings_;
  QString masterDatabase_;
  std::function<QList<startup::LocalInstance>()> findInstances_ = startup::localInstances;
  QList<startup::LocalInstance> local_;
  std::optional<ManagerLogin> result_;
  QComboBox* instance_;
  QLineEdit* login_;
  QLineEdit* password_;
  QPlainTextEdit* hint_;
};

}  // namespace sd::server
