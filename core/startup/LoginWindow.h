#pragma once

#include <QWidget>

#include "core/startup/LoginService.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sd::startup {

// "操作员登录" (Tsp_userenter_frm): company, operator code and password on the
// open account-set connection. Each showing runs the show steps again. A
// successful login calls the target's prepareAfterLogin(), hides this window
// (it is never closed while the main window runs) and emits loginSucceeded().
// An account set the show steps refuse (their message said why) is no place
// to log in: the window hides itself and emits accountSetRefused(), never
// standing empty. Closing the window in any way emits quitRequested(): the
// program ends.
class LoginWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LoginWindow(QWidget* parent = nullptr);

  // The main window's part of a login; may be null (nothing is prepared).
  void setTarget(LoginTarget* target) { target_ = target; }
  LoginService& service() { return service_; }

  // "确定&Y".
  void confirm();

 Q_SIGNALS:
  void loginSucceeded();
  // "连接其它服务器&F": the window has hidden itself; the server-connection
  // form is to be shown, and shows this window again when it closes without
  // a connection.
  void connectOtherServer();
  // The account set was refused when the window was shown; the window has
  // hidden itself, and another account set is to be chosen.
  void accountSetRefused();
  void quitRequested();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void runShowSteps();

  LoginService service_;
  LoginTarget* target_ = nullptr;
  QLabel* version_;
  QComboBox* company_;
  QLineEdit* code_;
  QLineEdit* password_;
  QPushButton* ok_;
  QPushButton* quit_;
  QPushButton* otherServer_;
};

}  // namespace sd::startup
