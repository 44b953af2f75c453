#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sd::ui {

// How a try to connect again ended.
enum class ReconnectResult {
  Connected,
  Failed,        // nothing answered, or the database is closed for now
  LoginRefused,  // the server answered and refused the login's password
};

// What the connection-lost dialog says when the server refused the saved
// password (the administrator set the clients' login a new one meanwhile).
inline const QString kReconnectLoginRefused = QStringLiteral(
    "数据库服务器拒绝了这台电脑保存的登录名密码,可能管理员已经为客户端设置了新的密码。\n"
    "请在下面输入新的登录名密码,然后点击[连接]。");

// "提示信息" (Tsp_aab_frm): the account-set connection was lost. "连接&O"
// tries `reconnect` and closes on success; "退出&Q" ends the program. When a
// try finds the password refused, the dialog says so and shows a password
// box ("新的登录名密码", objectName "Edit_newpassword"); the next tries pass
// what is typed there to `reconnect` (nothing until then).
class ConnectionLostDialog : public QDialog {
  Q_OBJECT
 public:
  using Reconnect = std::function<ReconnectResult(const std::optional<QString>& newPassword)>;
  ConnectionLostDialog(Reconnect reconnect, QWidget* parent = nullptr);
  ConnectionLostDialog(std::function<bool()> reconnect, QWidget* parent = nullptr);
  // "连接&O".
  void tryReconnect();
  // The caption of the button that ends the program ("退出&Q" until set).
  void setQuitCaption(const QString& caption);
  // The password box (hidden until a password was refused).
  QLineEdit* newPasswordBox() const { return newPassword_; }

 Q_SIGNALS:
  void quitRequested();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void askForPassword();

  Reconnect reconnect_;
  QLabel* newPasswordLabel_ = nullptr;
  QLineEdit* newPassword_ = nullptr;
  QPushButton* connect_ = nullptr;
  QPushButton* quit_ = nullptr;
};

// "提示信息" (Tsp_aad_frm): the program has run for more than three days.
class RestReminderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RestReminderDialog(QWidget* parent = nullptr);

 Q_SIGNALS:
  void quitRequested();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// "联系我们" (Tsp_lxwm_frm). A click on its picture opens the product's web
// page, as "系统网站" does.
class ContactDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ContactDialog(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* picture_;
};

}  // namespace sd::ui
