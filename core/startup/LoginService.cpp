/*
 * Runs the operator login against the account-set connection and reports the result as plain
 * values, while messages go straight to the operator. prepareShow has to come first: it checks
 * that the account set fits this program, and it loads the company list that login later checks
 * the chosen name against. login then goes through its checks and steps in a fixed order, filling
 * the session's global records on the way, and stops at the first that fails, except for one
 * catch-up call whose failure is only logged. The count of wrong passwords lives in the service
 * between calls, from one showing of the window to the next.
 */
#include "core/startup/LoginService.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <stdexcept>

#include "core/db/Connections.h"
#include "core/db/Log.h"
#include "core/platform/AppIdentity.h"
#include "core/platform/HostInfo.h"
#include "core/platform/PasswordHash.h"
#include "core/platform/SettingsStore.h"
#include "core/session/CustomGoodsColumns.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "schema/AccountSetOwnership.h"
#include "schema/TemplateLayout.h"

namespace sd::startup {
namespace {

// An unexpected failure (a file, a database error the steps do not name):
// its own text, and the steps stop.
void reportError(const std::exception& e) { ui::warning(db::operatorText(e)); }

// `exists` keeps a missing file apart from an empty one, since both yield an empty string: a
// missing file lets the caller keep the code it already has, an empty one replaces it. A file that
// is there but cannot be opened throws.
QString readLastOperator(bool& exists) {
  QFile f(LoginService::userFilePath());
  exists = f.exists();
  if (!exists) return QString();
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    throw std::runtime_error(QStringLiteral("无法读取文件 %1").arg(f.fileName()).toStdString());
  }
  QTextStream in(&f);
  return in.readLine();
}

// QSaveFile writes to a temporary file and puts it in place only at commit, so a failed write
// leaves the earlier user.txt as it was.
void writeLastOperator(const QString& code) {
  QSaveFile f(LoginService::userFilePath());
  const QByteArray line = code.toUtf8() + '\n';
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write(line) != line.size() ||
      !f.commit()) {
    throw std::runtime_error(QStringLiteral("无法写入文件 %1").arg(f.fileName()).toStdString());
  }
}

// The operator comes from curUser, so that record must be filled before the first call. The host
// name and address are cut to 100 characters in the statement itself, so a longer one is shortened
// instead of being passed on whole.
void writeLog(const db::Connection& conn, const QString& text) {
  const session::User& user = session::curUser();
  conn.exec(QStringLiteral("insert into sp_czrzb (czybh, czyxm, nrms, jsjmc, ipdz) "
                           "values (?, ?, ?, left(?, 100), left(?, 100))"),
            {user.czybh, user.czyxm, text, platform::hostName(), platform::hostAddress()});
}

QStringList readCompanies(const db::Connection& conn) {
  QStringList names;
  for (const db::Row& r : conn.query(QStringLiteral("select gsmc, lxdh from sp_gsxxb order by gsmc"))) {
    names << r.value(0).toString();
  }
  if (names.isEmpty()) {
    // Two clients may find the table empty at once; the second insert is a no-op.
    conn.exec(QStringLiteral("insert into sp_gsxxb (gsmc) values (?) on conflict do nothing"),
              {LoginService::kDefaultCompany});
    // The name is added here without a second query, so the list is never empty on return,
    // whichever client's insert took effect.
    names << LoginService::kDefaultCompany;
  }
  return names;
}

// Why an account set is refused at login, in words for the operator. An
// account set of an earlier layout of this program's tables is brought
// across by its backup and a restore in this build's server manager, which
// the text says first; a newer one needs the newer program.
QString versionRefusal(const db::Connection& conn) {
  const QString refused = QStringLiteral("数据库与此系统版本不符合,请与供应商联系!");
  std::optional<int> layout;
  try {
    const auto row = conn.queryOne(QStringLiteral("select xtmc, xtbb from sp_xtbb limit 1"));
    if (!row || row->value(0).toString() != platform::kAppCode || row->value(1).toString() != platform::kAppVersion) {
      return refused;
    }
    layout = schema::storedLayout(conn);
  } catch (const db::DbError&) {
    return refused;
  }
  // The layout is compared only after program and version have matched. An empty layout passes
  // neither this test nor the next and ends in the general text.
  if (layout && *layout < schema::kTemplateLayout) {
    return QStringLiteral("这个账套是本程序的旧版本建立的,本版本不能直接使用。请在服务器管理程序中备份这个账套,"
                          "再用本版本的服务器管理程序把备份恢复到这个账套,恢复后就可以在本版本中使用了。");
  }
  if (layout && *layout > schema::kTemplateLayout) {
    return refused + QStringLiteral("\n这个账套是本程序的新版本建立的,请使用新版本的程序。");
  }
  return refused;
}

}  // namespace

QString LoginService::userFilePath() {
  return platform::SettingsStore::defaultFolder() + QStringLiteral("/user.txt");
}

bool LoginService::versionMatches(const db::Connection& conn) {
  try {
    const auto row = conn.queryOne(QStringLiteral("select xtmc, xtbb from sp_xtbb limit 1"));
    // The `&&` chain stops at the first mismatch, so the layout is read only for an account set of
    // this program and version. A database error, such as a missing sp_xtbb, counts as no match.
    return row && row->value(0).toString() == platform::kAppCode &&
           row->value(1).toString() == platform::kAppVersion &&
           schema::storedLayout(conn) == schema::kTemplateLayout;
  } catch (const db::DbError&) {
    return false;
  }
}

LoginFormState LoginService::prepareShow(const QString& currentCode) {
  LoginFormState state;
  // Cleared before the gates, so that after an early return login finds no company in the list and
  // turns every name down.
  companies_.clear();
  const db::Connection conn = db::accountSetConnection();
  if (!versionMatches(conn)) {
    ui::information(versionRefusal(conn));
    state.refused = true;
    return state;
  }
  try {
    // Objects the login cannot use would fail the first window that needs
    // them; they are named now, before anything is written.
    if (const QString refusal = schema::notOwnedRefusal(schema::objectsNotOwned(conn)); !refusal.isEmpty()) {
      ui::information(refusal);
      state.refused = true;
      return state;
    }
  } catch (const std::exception& e) {
    reportError(e);
    // The state goes back with empty boxes but without `refused`, so the window stays open, unlike
    // after a refusal.
    return state;
  }
  // Reached only once both gates are passed; a refused showing leaves the count as it was.
  failedLogins_ = 0;
  state.operatorCode = currentCode;
  try {
    companies_ = readCompanies(conn);
    // Stored before user.txt is read: if that read throws, the window still gets the company list
    // and the current code, only without the focus on the password.
    state.companies = companies_;
    bool exists = false;
    const QString last = readLastOperator(exists);
    if (exists) state.operatorCode = last;
  } catch (const std::exception& e) {
    reportError(e);
    return state;
  }
  state.operatorCode = state.operatorCode.trimmed();
  // This also covers a user.txt whose first line is blank, which has just overwritten the current
  // code.
  if (state.operatorCode.isEmpty()) state.operatorCode = session::kAdministratorCode;
  state.focusPassword = true;
  return state;
}

LoginResult LoginService::login(const QString& company, const QString& operatorCode,
                                const QString& password) {
  const auto stay = [](const QString& message, LoginField focus) {
    ui::information(message);
    return LoginResult{LoginOutcome::Stay, focus};
  };
  if (company.isEmpty()) return stay(QStringLiteral("公司名称不能为空!"), LoginField::Company);
  // Checks against the list read by the last prepareShow, not the database, so a company added
  // since then is unknown until the window is shown again.
  if (!companies_.contains(company, Qt::CaseInsensitive)) {
    return stay(QStringLiteral("没有这个公司名称,请从下拉框中选择!"), LoginField::Company);
  }
  const QString code = operatorCode.trimmed();
  if (code.isEmpty()) return stay(QStringLiteral("操作员编号不能为空!"), LoginField::OperatorCode);

  const db::Connection conn = db::accountSetConnection();
  std::optional<db::Row> op;
  try {
    op = conn.queryOne(
        QStringLiteral("select czybh, czyxm, czymm, czyqx from sp_czyb where czybh = ? limit 1"),
        {code});
  } catch (const db::DbError& e) {
    reportError(e);
    return {LoginOutcome::Stay, LoginField::None};
  }
  if (!op) return stay(QStringLiteral("没有这个操作员编号!"), LoginField::OperatorCode);

  if (!platform::verifyPassword(op->value(2).toString(), password)) {
    // The first and second wrong passwords keep the window open, the third ends the program. Only
    // a failed password check counts, not an unknown code or an empty box, and a correct password
    // does not set the count back; prepareShow does.
    ++failedLogins_;
    if (failedLogins_ >= 3) {
      ui::information(QStringLiteral("登录错误超过三次,本系统将关闭!"));
      return {LoginOutcome::QuitProgram, LoginField::None};
    }
    return stay(QStringLiteral("操作员编号或密码不对!"), LoginField::Password);
  }

  // Filled before the remaining steps because writeLog takes the operator from here. A step that
  // fails further down leaves the record filled, and the next attempt that gets this far
  // overwrites it.
  session::curUser() = {op->value(0).toString(), op->value(1).toString(), op->value(3).toString()};

  try {
    const auto row = conn.queryOne(
        QStringLiteral("select gsmc, gsdz, lxdh, gscz from sp_gsxxb where gsmc = ? limit 1"),
        {company});
    // When the row is gone since the list was read, the record is emptied so that it does not keep
    // an earlier company's values, and the login goes on.
    session::curCompany() = row ? session::Company{row->value(0).toString(), row->value(1).toString(),
                                                   row->value(2).toString(), row->value(3).toString()}
                                : session::Company{};
  } catch (const db::DbError&) {
    return stay(QStringLiteral("处理公司信息时出现错误!"), LoginField::None);
  }

  if (!session::loadSystemSettings(conn)) {
    return stay(session::kSystemSettingsLoadFailed, LoginField::None);
  }
  // A change of the amount decimals whose judgement of the settled flags a
  // save left undone (its client stopped) is finished here; nothing owed,
  // it reads one row.
  try {
    conn.exec(QStringLiteral("call sp_settled_flags_catch_up()"));
  } catch (const db::DbError& e) {
    // The one step whose failure does not stop the login: it is logged and the operator is not
    // told.
    qCWarning(lcStockdesk).noquote() << "the settled flags' judgement stopped:" << e.what();
  }

  try {
    session::loadCustomGoodsColumns(conn);
  } catch (const db::DbError&) {
    return stay(QStringLiteral("添加自定义列时错误,可能是数据库连接中断引起的!"), LoginField::None);
  }

  try {
    // Done only after the password and the records, so a failed attempt never replaces the
    // remembered code. A failure of the log row below does leave the new code in the file.
    writeLastOperator(code);
  } catch (const std::exception& e) {
    reportError(e);
    return {LoginOutcome::Stay, LoginField::None};
  }

  try {
    // Kept as the last step, so a login row stands only for a login that passed all the others.
    writeLog(conn, kLoginText);
  } catch (const db::DbError&) {
    return stay(QStringLiteral("写入操作日志时出现异常,可能是网络连接失败引起的,请重新启动尝试!"),
                LoginField::None);
  }
  return {LoginOutcome::LoggedIn, LoginField::None};
}

void logExit() {
  try {
    // The connection is fetched inside the try as well, so that nothing thrown here can hold up
    // the end of the program.
    writeLog(db::accountSetConnection(), LoginService::kExitText);
  } catch (...) {
  }
}

}  // namespace sd::startup
