#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Connection.h"
#include "core/session/Session.h"

namespace sd::startup {

// What the login window does after "确定&Y".
enum class LoginOutcome {
  LoggedIn,     // the records are filled: prepare the main window and show it
  Stay,         // a message was shown; the window stays for another try
  QuitProgram,  // the third wrong password: the program ends
};

// The box that takes the focus when the window stays.
enum class LoginField { None, Company, OperatorCode, Password };

struct LoginResult {
  LoginOutcome outcome = LoginOutcome::Stay;
  LoginField focus = LoginField::None;
};

// What the window shows after its show steps.
struct LoginFormState {
  QStringList companies;   // the company box's list; the first is selected
  QString operatorCode;    // the code box
  bool focusPassword = false;
  // The account set was refused (another program, version or layout, or
  // objects the login cannot use): nobody can log in to it, and the window
  // gives way to the choice of another account set.
  bool refused = false;
};

// The main window's part of a successful login: rights applied to the
// actions, status bar, the currency and performance switches, empty menus
// hidden, the navigation tree built, the window shown.
class LoginTarget {
 public:
  virtual ~LoginTarget() = default;
  virtual void prepareAfterLogin() = 0;
};

// The operator login without widgets, on the account-set connection: the
// version gate, the company list, the checks of "确定&Y" with their messages,
// and the filling of the login records (curUser, curCompany, sysSettings, the
// user-defined goods columns) with the login row of the operation log.
class LoginService {
 public:
  // The company inserted into an empty sp_gsxxb.
  static inline const QString kDefaultCompany = QStringLiteral("我的公司");
  // The log texts of sp_czrzb.nrms.
  static inline const QString kLoginText = QStringLiteral("登录系统");
  static inline const QString kExitText = QStringLiteral("退出系统");

  // The show steps: the version gate (on a mismatch the message, empty boxes,
  // no password focus and `refused`), the same for objects of the account set
  // the login cannot use (the message names them), the failed-login count back to 0, the company
  // list, the last operator code from user.txt; `currentCode` is what the
  // code box holds now, kept when user.txt is missing.
  LoginFormState prepareShow(const QString& currentCode);

  // "确定&Y": the checks in order, each with its message, then the records,
  // user.txt and the login row.
  LoginResult login(const QString& company, const QString& operatorCode, const QString& password);

  int failedLogins() const { return failedLogins_; }
  const QStringList& companies() const { return companies_; }

  // The file whose first line is the code of the last successful login on
  // this computer, in the settings folder.
  static QString userFilePath();

  // True when sp_xtbb names this program and version exactly and the
  // account set is of the program's template layout (older and newer ones
  // alike are refused: an account set is never changed to another layout).
  static bool versionMatches(const db::Connection& conn);

 private:
  QStringList companies_;
  int failedLogins_ = 0;
};

// Writes the "退出系统" row of the operation log for the logged-in operator;
// every error is ignored. The main window calls it when the program ends by
// its exit question or by re-login.
void logExit();

}  // namespace sd::startup
