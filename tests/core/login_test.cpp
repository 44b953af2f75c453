/*
 * Checks the login at the service and through its window, against a test database. prepareShow
 * first tests whether the database fits the program, then lists the companies and offers an
 * operator code. login checks company, operator and password in that order, fills the shared
 * session data, and records the login in the operation log and the user file. A problem is shown
 * as a message and leaves the login open, and the tests announce each message before the call that
 * shows it. The last test takes the same path through LoginWindow, where a third wrong password
 * ends the program.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/db/Transaction.h"
#include "core/platform/HostInfo.h"
#include "core/platform/PasswordHash.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/startup/LoginService.h"
#include "core/startup/LoginWindow.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd {
namespace {

using startup::LoginField;
using startup::LoginOutcome;
using startup::LoginService;

const QString kDefaultCompany = QStringLiteral("我的公司");
const QString kWrongPassword = QStringLiteral("操作员编号或密码不对!");

class LoginTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    // The user file lies outside the database, and a code left in it by an earlier test would be
    // offered in place of 00000.
    QFile::remove(LoginService::userFilePath());
    conn().exec(QStringLiteral("delete from sp_gsxxb"));
    // Operator 00000 comes with the database and must stay, since many of the logins below use it.
    conn().exec(QStringLiteral("delete from sp_czyb where czybh <> '00000'"));
    addOperator();
  }

  // Operator "00001" with the password "abc" (hashed once: hashing is slow by design).
  static void addOperator() {
    static const QString stored = platform::hashPassword(QStringLiteral("abc"));
    conn().exec(QStringLiteral("insert into sp_czyb (czybh, czyxm, czymm, czyqx) values (?, ?, ?, ?)"),
                {QStringLiteral("00001"), QStringLiteral("张三"), stored, QStringLiteral("01a1z_2/")});
  }

  // The newest row of the operation log: czybh, czyxm, nrms, jsjmc, ipdz.
  static QStringList lastLogRow() {
    const auto row = conn().queryOne(QStringLiteral(
        "select czybh, czyxm, nrms, jsjmc, ipdz from sp_czrzb order by id desc limit 1"));
    // Stays empty when the log has no row, which differs from a row of five empty values.
    QStringList values;
    if (row) {
      for (int i = 0; i < 5; ++i) values << row->value(i).toString();
    }
    return values;
  }

  static int logRows() {
    return conn().scalar(QStringLiteral("select count(*) from sp_czrzb")).toInt();
  }

  static QString userFile() {
    QFile f(LoginService::userFilePath());
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(LoginTest, AdministratorLogsInFromTheTemplateWithAnEmptyPassword) {
  LoginService service;
  const startup::LoginFormState state = service.prepareShow(QString());
  // An empty company table gets the default company; no user.txt gives "00000".
  EXPECT_EQ(state.companies, QStringList{kDefaultCompany});
  // Aggregating the whole table shows that exactly one company was stored, and not merely offered
  // in the list.
  EXPECT_EQ(conn().scalar(QStringLiteral("select string_agg(gsmc::text, ',') from sp_gsxxb")).toString(),
            kDefaultCompany);
  EXPECT_EQ(state.operatorCode, "00000");
  EXPECT_TRUE(state.focusPassword);

  // The spaces around the code are dropped: the session and the user file get the bare 00000.
  const auto result = service.login(kDefaultCompany, QStringLiteral(" 00000 "), QString());
  ASSERT_EQ(result.outcome, LoginOutcome::LoggedIn);
  EXPECT_EQ(session::curUser().czybh, "00000");
  EXPECT_EQ(session::curUser().czyxm, "管理员");
  EXPECT_TRUE(session::isAdministrator());
  EXPECT_EQ(session::curCompany().gsmc, kDefaultCompany);
  EXPECT_EQ(userFile(), "00000\n");
  const QString host = platform::hostName();
  const QString address = platform::hostAddress();
  EXPECT_FALSE(host.isEmpty());
  EXPECT_FALSE(address.isEmpty());
  EXPECT_EQ(lastLogRow(), QStringList({"00000", "管理员", "登录系统", host, address}));

  // The exit row takes its operator from the session that the login filled.
  startup::logExit();
  EXPECT_EQ(lastLogRow(), QStringList({"00000", "管理员", "退出系统", host, address}));

  // The next showing offers the code of this login.
  EXPECT_EQ(service.prepareShow(QStringLiteral("12345")).operatorCode, "00000");
}

TEST_F(LoginTest, VersionGateRefusesAnotherDatabase) {
  const QString refused = QStringLiteral("数据库与此系统版本不符合,请与供应商联系!");
  // An account set of an earlier layout says first how to bring it across:
  // its backup, restored in this build's server manager.
  const QString earlier = QStringLiteral(
      "这个账套是本程序的旧版本建立的,本版本不能直接使用。请在服务器管理程序中备份这个账套,"
      "再用本版本的服务器管理程序把备份恢复到这个账套,恢复后就可以在本版本中使用了。");
  // Each script breaks one thing the version check relies on. A layout number one lower or one
  // higher gets advice on how to go on, while a missing layout table or a second row in it gets
  // the plain refusal.
  const struct {
    const char* sql;
    QString says;
  } breaks[] = {
      {"update sp_xtbb set xtbb = 'V3.06.17'", refused},
      {"update sp_xtbb set xtmc = 'STOCKDESK'", refused},
      {"delete from sp_xtbb", refused},
      {"alter table sp_xtbb rename to sp_xtbb_gone", refused},
      // Another layout of the template, older or newer, or one made before
      // layouts were numbered; the older one lacks a later table and function.
      {"drop table sp_spgzjlb; drop function sp_draw_number(text, text, text, text, integer, text, text); "
       "update sp_template_layout set layout = layout - 1",
       earlier},
      {"update sp_template_layout set layout = layout + 1",
       refused + QStringLiteral("\n这个账套是本程序的新版本建立的,请使用新版本的程序。")},
      {"drop table sp_template_layout", refused},
      {"insert into sp_template_layout select layout from sp_template_layout", refused},
  };
  // A marker user, which the check after the loop finds again only if no refused attempt has
  // touched the session.
  session::curUser() = {QStringLiteral("before"), QString(), QString()};
  const int rowsBefore = logRows();
  for (const auto& [sql, says] : breaks) {
    LoginService service;
    {
      // The transaction is not committed, so the end of the block undoes the script. PostgreSQL
      // rolls back dropped and renamed tables too, and the next case finds an intact database.
      db::Transaction tx(conn());
      conn().execScript(QString::fromLatin1(sql));
      messages->expectInformation(says);
      const auto state = service.prepareShow(QStringLiteral("00000"));
      EXPECT_TRUE(state.companies.isEmpty()) << sql;
      EXPECT_TRUE(state.operatorCode.isEmpty()) << sql;
      EXPECT_FALSE(state.focusPassword) << sql;
    }
    // The database is whole again at this point, but the service still has no companies from
    // prepareShow, so even the default company's name is refused.
    messages->expectInformation(QStringLiteral("公司名称不能为空!"));
    EXPECT_EQ(service.login(QString(), QStringLiteral("00000"), QString()).outcome, LoginOutcome::Stay);
    messages->expectInformation(QStringLiteral("没有这个公司名称,请从下拉框中选择!"));
    EXPECT_EQ(service.login(kDefaultCompany, QStringLiteral("00000"), QString()).outcome,
              LoginOutcome::Stay);
  }
  EXPECT_EQ(session::curUser().czybh, "before");
  EXPECT_EQ(logRows(), rowsBefore);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_gsxxb")).toInt(), 0);
}

TEST_F(LoginTest, ChecksOfConfirmRunInOrderWithTheirMessages) {
  LoginService service;
  service.prepareShow(QString());
  // Each case passes the checks before its own and fails at the next one. The first leaves both
  // company and code empty to show that the company is checked first, and the third shows that a
  // code of spaces counts as empty.
  const struct {
    const char* company;
    const char* code;
    const char* message;
    LoginField focus;
  } cases[] = {
      {"", "", "公司名称不能为空!", LoginField::Company},
      {"别的公司", "", "没有这个公司名称,请从下拉框中选择!", LoginField::Company},
      {"我的公司", "   ", "操作员编号不能为空!", LoginField::OperatorCode},
      {"我的公司", "99999", "没有这个操作员编号!", LoginField::OperatorCode},
  };
  for (const auto& c : cases) {
    messages->expectInformation(QString::fromUtf8(c.message));
    const auto result =
        service.login(QString::fromUtf8(c.company), QString::fromUtf8(c.code), QStringLiteral("x"));
    EXPECT_EQ(result.outcome, LoginOutcome::Stay) << c.message;
    EXPECT_EQ(result.focus, c.focus) << c.message;
  }
  // Refusals that come before the password check do not count towards the limit of wrong
  // passwords.
  EXPECT_EQ(service.failedLogins(), 0);
}

TEST_F(LoginTest, ChosenCompanyFillsTheCompanyRecord) {
  conn().exec(QStringLiteral("insert into sp_gsxxb (gsmc, gsdz, lxdh, gscz) values "
                             "('Acme', '一号路', '010-1', '010-2'), ('北方公司', null, null, null)"));
  LoginService service;
  const auto state = service.prepareShow(QString());
  // With companies in the table, no default one is added.
  EXPECT_EQ(state.companies.size(), 2);
  EXPECT_TRUE(state.companies.contains(QStringLiteral("北方公司")));

  // The name is matched regardless of letter case.
  ASSERT_EQ(service.login(QStringLiteral("ACME"), QStringLiteral("00001"), QStringLiteral("abc")).outcome,
            LoginOutcome::LoggedIn);
  // The session takes the stored spelling, not the one typed.
  EXPECT_EQ(session::curCompany().gsmc, "Acme");
  EXPECT_EQ(session::curCompany().gsdz, "一号路");
  EXPECT_EQ(session::curCompany().lxdh, "010-1");
  EXPECT_EQ(session::curCompany().gscz, "010-2");
  EXPECT_EQ(session::curUser().czyxm, "张三");
  EXPECT_EQ(session::curUser().czyqx, "01a1z_2/");
  EXPECT_FALSE(session::isAdministrator());
  EXPECT_EQ(userFile(), "00001\n");
}

TEST_F(LoginTest, UserDefinedGoodsColumnsThatStillExist) {
  // zd0003 gets no column here, although the rows below describe it.
  conn().exec(QStringLiteral(
      "alter table sp_spb add column zd0001 citext, add column zd0002 double precision, "
      "add column zd0004 citext, add column zd0005 double precision"));
  // The list is ordered by px: zd0004 with 1, zd0001 and zd0002 with 2, zd0005 with 3. zd0003
  // would come first with 0, but drops out because sp_spb has no such column.
  conn().exec(QStringLiteral(
      "insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, mrz, cyz, bt, bxwcyz, zdjzbxs) "
      "values ('zd0004', '产地', '文字(100以内)', 'nvarchar', 100, 80, 1, '上海', E'上海\\n北京', 'Y', 'Y', 'N'),"
      "       ('zd0001', '颜色', '文字(100以内)', 'nvarchar', 100, 60, 2, null, null, null, null, null),"
      "       ('zd0002', '重量', '数字', 'float', 0, 70, 2, null, null, null, null, 'Y'),"
      "       ('zd0003', '已删除', '文字(100以内)', 'nvarchar', 100, 60, 0, null, null, null, null, 'N'),"
      "       ('zd0005', '长度', '数字', 'float', 0, 50, 3, null, null, null, null, 'N')"));
  LoginService service;
  service.prepareShow(QString());
  ASSERT_EQ(service.login(kDefaultCompany, QStringLiteral("00000"), QString()).outcome,
            LoginOutcome::LoggedIn);

  QStringList codes;
  for (const auto& c : session::customGoodsColumns()) codes << c.zdbh;
  EXPECT_EQ(codes, QStringList({"zd0004", "zd0001", "zd0002", "zd0005"}));
  const session::CustomGoodsColumn& origin = session::customGoodsColumns().first();
  EXPECT_EQ(origin.zdmc, "产地");
  EXPECT_EQ(origin.px, 1);
  EXPECT_EQ(origin.nx, "文字(100以内)");
  EXPECT_EQ(origin.zdnx, "nvarchar");
  EXPECT_EQ(origin.zdcd, 100);
  EXPECT_EQ(origin.xskd, 80);
  EXPECT_EQ(origin.mrz, "上海");
  EXPECT_EQ(origin.bxwcyz, "Y");
  EXPECT_EQ(origin.bt, "Y");
  EXPECT_EQ(origin.zdjzbxs, "N");
  // The doubled backslash reaches the server as an escape inside E'...', which turns it into a
  // real line break between the two common values.
  EXPECT_EQ(origin.cyz, "上海\n北京");

  // zd0002 is missing because its zdjzbxs is Y, while the null of zd0001 does not exclude it. The
  // leading comma lets the text follow other columns in a select list.
  EXPECT_EQ(session::customColumnSelectList(), ",hh.zd0004,hh.zd0001,hh.zd0005");
  QStringList filterRows;
  for (const auto& c : session::customFilterColumns()) {
    // Joining the fields into one text lets a single comparison check both the order of the
    // columns and their contents.
    filterRows << c.zdbh + "=" + c.zdmc + "|" + c.zdnr + "|" + c.bt + "|" + c.mrz + "|" + c.bxwcyz + "|" + c.nx;
  }
  // A text column without common values is matched as part of the text ("%").
  EXPECT_EQ(filterRows, QStringList({"zd0004=产地||Y|上海|Y|文字(100以内)",
                                     "zd0001=颜色%|||||文字(100以内)",
                                     "zd0005=长度|||||数字"}));

  // Takes back the rows and columns this test added, so that sp_spb has its usual columns again.
  conn().exec(QStringLiteral("delete from sp_sp_columnb"));
  conn().exec(QStringLiteral(
      "alter table sp_spb drop column zd0001, drop column zd0002, drop column zd0004, "
      "drop column zd0005"));
}

TEST_F(LoginTest, FailuresAfterThePasswordStopTheLoginWithTheirMessage) {
  const struct {
    const char* sql;
    QString message;
  } cases[] = {
      {"alter table sp_gsxxb rename to sp_gsxxb_gone", QStringLiteral("处理公司信息时出现错误!")},
      {"alter table sp_szb rename to sp_szb_gone", session::kSystemSettingsLoadFailed},
      {"insert into sp_szb (gjz, mc, sz) values ('rybh', 'P,', 1)", session::kSystemSettingsLoadFailed},
      {"alter table sp_sp_columnb rename to sp_sp_columnb_gone",
       QStringLiteral("添加自定义列时错误,可能是数据库连接中断引起的!")},
      {"alter table sp_czrzb rename to sp_czrzb_gone",
       QStringLiteral("写入操作日志时出现异常,可能是网络连接失败引起的,请重新启动尝试!")},
  };
  const int rowsBefore = logRows();
  for (const auto& c : cases) {
    LoginService service;
    // Runs before the script, because it reads the company table itself; the failure has to arise
    // inside login.
    service.prepareShow(QString());
    // Undoes the renamed table or the added row at the end of each case, so the failures do not
    // add up.
    db::Transaction tx(conn());
    conn().exec(QString::fromLatin1(c.sql));
    messages->expectInformation(c.message);
    EXPECT_EQ(service.login(kDefaultCompany, QStringLiteral("00000"), QString()).outcome,
              LoginOutcome::Stay)
        << c.sql;
  }
  EXPECT_EQ(logRows(), rowsBefore);
}

// The main window's part, as the login window calls it.
struct RecordingTarget : startup::LoginTarget {
  // A successful login must call this once, and a wrong password not at all.
  int prepared = 0;
  void prepareAfterLogin() override { ++prepared; }
};

// sendEvent returns only after the widget has handled the key, so the checks can follow at once
// without an event loop.
void pressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST_F(LoginTest, WindowEndsTheProgramAtTheThirdWrongPasswordAndCountsAfreshWhenShownAgain) {
  startup::LoginWindow window;
  RecordingTarget target;
  window.setTarget(&target);
  int quits = 0;
  int logins = 0;
  QObject::connect(&window, &startup::LoginWindow::quitRequested, [&] { ++quits; });
  QObject::connect(&window, &startup::LoginWindow::loginSucceeded, [&] { ++logins; });

  // Showing the window fills its fields, which the checks below read.
  window.show();
  auto* company = window.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  auto* code = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto* password = window.findChild<QLineEdit*>(QStringLiteral("password_EDT"));
  ASSERT_TRUE(company && code && password);
  EXPECT_EQ(window.windowTitle(), "操作员登录");
  EXPECT_EQ(window.size(), QSize(450, 245));
  EXPECT_EQ(company->currentText(), kDefaultCompany);
  EXPECT_EQ(code->text(), "00000");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);

  // Three wrong passwords, for any operators, since the window was shown.
  password->setText(QStringLiteral("wrong"));
  messages->expectInformation(kWrongPassword);
  pressKey(password, Qt::Key_Return);
  // Another operator does not restart the count: this is the second wrong password.
  code->setText(QStringLiteral("00001"));
  // Wrong only by its letter case, as the stored hash is that of abc.
  password->setText(QStringLiteral("ABC"));
  messages->expectInformation(kWrongPassword);
  // Confirming works from the code field as well, and with the keypad's Enter key.
  pressKey(code, Qt::Key_Enter);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(quits, 0);
  // At the third wrong password this message takes the place of the usual one, and the window then
  // closes.
  messages->expectInformation(QStringLiteral("登录错误超过三次,本系统将关闭!"));
  window.confirm();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(quits, 1);

  // Shown again, the count starts at 0.
  window.show();
  // Two wrong passwords stay below the limit. Had the old count gone on, the first of them would
  // already have ended the program.
  for (int i = 0; i < 2; ++i) {
    password->setText(QStringLiteral("wrong"));
    messages->expectInformation(kWrongPassword);
    window.confirm();
  }
  code->setText(QStringLiteral("00001"));
  password->setText(QStringLiteral("abc"));
  window.confirm();
  EXPECT_EQ(target.prepared, 1);
  EXPECT_EQ(logins, 1);
  EXPECT_FALSE(window.isVisible());
  // Still 1: closing after a successful login does not ask the program to quit.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(session::curUser().czybh, "00001");

  // The next showing offers the last code; Escape closes and ends the program.
  window.show();
  EXPECT_EQ(code->text(), "00001");
  pressKey(code, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(quits, 2);
}

}  // namespace
}  // namespace sd
