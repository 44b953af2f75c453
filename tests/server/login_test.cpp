/*
 * Checks how the manager is entered: from the text in the instance box, through its resolution to
 * a host and port, to an open superuser connection and saved settings. The login cases run against
 * a real server, with each expected message scripted beforehand and its count read afterwards.
 * Address resolution and the box's starting text are checked against made-up lists of local
 * instances, so they do not depend on what is installed. The last test starts the built manager as
 * a second process while this one holds the single-instance key.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "core/startup/LocalInstances.h"
#include "core/ui/MainDialogs.h"
#include "server/LoginDialog.h"
#include "server/ManagerApp.h"
#include "server/ManagerSettings.h"
#include "server/ReloginDialog.h"
#include "server/SingleInstance.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"
#include "tests/support/TreePaths.h"

namespace sd::server {
namespace {

// Each test gets its own scripted messages and an empty settings folder, so nothing remembered by
// one login reaches another test.
class LoginTest : public test::ServerTest {
 protected:
  test::ScriptedMessagesScope messages;
  QTemporaryDir config;
};

TEST_F(LoginTest, LogsInAsASuperuserCreatingTheListAndRemembersAllButThePassword) {
  // The last refusal below logs in as this role; were it missing, the attempt would end in the
  // connection failure message instead of the one about superuser rights.
  schema::ensureClientLogin(master());
  // A server whose master database has no account-set list yet.
  const QString fresh = test::uniqueDatabaseName(QStringLiteral("fresh_master"));
  // PostgreSQL takes no bound parameters in create database, so the name goes into the text as a
  // quoted identifier.
  master().exec(QStringLiteral("create database ") + schema::quoteIdentifier(fresh));
  ManagerSettings settings(config.path());
  LoginDialog dialog(settings, nullptr, fresh);
  dialog.show();
  EXPECT_EQ(dialog.loginBox()->text(), QStringLiteral("postgres"));
  EXPECT_FALSE(dialog.hint().contains(QStringLiteral("密码为")));  // no password is built in
  // The engine it installs may serve the office: it is called no private one.
  EXPECT_TRUE(dialog.hint().contains(QStringLiteral("7、本工具安装的数据库实例的实例名为") +
                                     startup::privateEngineName() + QStringLiteral(",登录名为postgres,")));
  EXPECT_TRUE(dialog.hint().contains(QStringLiteral("只供本机使用,或供办公室的多台电脑共用")));
  EXPECT_FALSE(dialog.hint().contains(QStringLiteral("私有")));

  const db::ConnectionParams server = test::serverParams(fresh);
  // Each row spoils one thing and keeps the rest usable, so the message can have only that cause:
  // no instance, no login, a port that gives no connection, and a login that exists but is no
  // superuser.
  const struct {
    QString instance;
    QString login;
    const char* message;
  } refusals[] = {
      {QString(), server.user, "实例名不能为空!"},
      {server.host, QString(), "登录名不能为空!"},
      {QStringLiteral("127.0.0.1:1"), server.user, "连接失败,可能是登录名密码不正确!"},
      {server.host, schema::kClientLogin,
       "登录名没有数据库超级用户的权限,不能创建、备份、恢复与删除数据库,请使用超级用户登录!"},
  };
  for (const auto& r : refusals) {
    dialog.instanceBox()->setEditText(r.instance);
    dialog.loginBox()->setText(r.login);
    // The answer is scripted before logIn() because the message comes up inside that call;
    // pending() at 0 afterwards shows that it really appeared.
    messages->expectInformation(QString::fromUtf8(r.message));
    dialog.logIn();
    EXPECT_EQ(messages->pending(), 0) << r.message;
    EXPECT_FALSE(dialog.result()) << r.message;
  }

  // The blanks around the host must not stop the login, and both the box and the saved instance
  // must end up without them.
  dialog.instanceBox()->setEditText(QStringLiteral("  ") + server.host + QStringLiteral(" "));
  dialog.loginBox()->setText(server.user);
  dialog.passwordBox()->setText(QStringLiteral("typed-secret"));
  dialog.logIn();
  ASSERT_TRUE(dialog.result());
  EXPECT_EQ(dialog.result()->master.database, fresh);
  EXPECT_EQ(dialog.instanceBox()->currentText(), server.host);
  EXPECT_TRUE(schema::masterTableExists(db::Connection(kManagerConnection)));
  EXPECT_EQ(settings.instance(), server.host);
  EXPECT_EQ(settings.login(), server.user);
  QFile file(settings.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("typed-secret"));

  // The manager's connection is on the fresh database, and PostgreSQL refuses a plain drop while a
  // session is connected, so the connection goes first.
  db::Connection::remove(kManagerConnection);
  schema::dropDatabase(master(), fresh);
}

TEST(ServerAddressTest, InstanceTextsLeadToTheirServers) {
  startup::LocalInstance cluster{QStringLiteral("HOST\\15/main"), 5433};
  startup::LocalInstance engine{QStringLiteral("HOST\\STOCKDESK"), 55432};
  engine.privateEngine = true;
  const QList<startup::LocalInstance> local = {cluster, engine};
  const struct {
    const char* text;
    const char* host;
    int port;
    bool privateEngine;
  } cases[] = {
      {"host\\15/main", "127.0.0.1", 5433, false},        {"HOST\\STOCKDESK", "127.0.0.1", 55432, true},
      {"HOST\\other", "127.0.0.1", 5432, false},          {"db.example.com", "db.example.com", 5432, false},
      {" 192.168.1.8:5434 ", "192.168.1.8", 5434, false}, {"/run/postgresql", "/run/postgresql", 5432, false},
  };
  for (const auto& c : cases) {
    const ServerAddress a = resolveInstance(QString::fromUtf8(c.text), local);
    EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.text;
    EXPECT_EQ(a.port, c.port) << c.text;
    EXPECT_EQ(a.privateEngine, c.privateEngine) << c.text;
  }
  // A typed password goes as typed, also to the private engine.
  EXPECT_EQ(loginParams(resolveInstance(QStringLiteral("HOST\\STOCKDESK"), local), QStringLiteral("postgres"),
                        QStringLiteral("typed"), QStringLiteral("postgres"))
                .password,
            QStringLiteral("typed"));
}

// With nothing remembered the box starts on the private engine whenever this
// computer has it, whatever else was found, and then leads to the engine;
// else on the only server found, and empty when it would have to guess. A
// remembered instance comes first.
TEST(LoginStartTest, TheBoxStartsOnThePrivateEngineWhateverElseIsFound) {
  const startup::LocalInstance cluster{QStringLiteral("HOST\\15/main"), 5432};
  const startup::LocalInstance other{QStringLiteral("HOST\\16/main"), 5433};
  startup::LocalInstance engine{QStringLiteral("HOST\\STOCKDESK"), 55432};
  engine.privateEngine = true;
  const QString remembered = QStringLiteral("192.168.1.8:5434");
  const struct {
    const char* what;
    QList<startup::LocalInstance> found;
    QString remembered;
    QString starting;
    int port;  // where the starting text leads
  } cases[] = {
      {"nothing found", {}, {}, {}, 0},
      {"one cluster", {cluster}, {}, cluster.name, 5432},
      {"the engine alone", {engine}, {}, engine.name, 55432},
      {"a cluster and the engine", {cluster, engine}, {}, engine.name, 55432},
      {"the engine and two clusters", {engine, cluster, other}, {}, engine.name, 55432},
      {"two clusters", {cluster, other}, {}, {}, 0},
      {"a remembered server", {cluster, engine}, remembered, remembered, 5434},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, otherwise the instance saved by one case would be remembered in
    // the next.
    QTemporaryDir config;
    ManagerSettings settings(config.path());
    if (!c.remembered.isEmpty()) settings.save(c.remembered, QStringLiteral("postgres"));
    LoginDialog dialog(settings);
    // The finder is set before show() so that the list and the starting text come from this case's
    // instances.
    dialog.setInstanceFinder([&c] { return c.found; });
    dialog.show();
    // The list holds just the found instances: in the last case the remembered server is the
    // current text, yet the count stays 2.
    EXPECT_EQ(dialog.instanceBox()->count(), c.found.size());
    EXPECT_EQ(dialog.instanceBox()->currentText(), c.starting);
    EXPECT_EQ(dialog.loginBox()->text(), QStringLiteral("postgres"));
    // An empty starting text leads nowhere, so the port 0 of those rows is never compared.
    if (c.starting.isEmpty()) continue;
    const ServerAddress address = resolveInstance(c.starting, c.found);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.privateEngine, c.starting == engine.name);
  }
}

// Every password box of the manager shows a "*" for each character typed:
// the login's, the re-login's and the connection-lost dialog's.
TEST_F(LoginTest, PasswordBoxesShowAStarForEachCharacter) {
  ManagerSettings settings(config.path());
  LoginDialog login(settings);
  ReloginDialog relogin(QStringLiteral("postgres"), [](const QString&) { return false; });
  ui::ConnectionLostDialog lost([] { return false; });
  const std::pair<const char*, QLineEdit*> boxes[] = {
      {"login", login.passwordBox()}, {"re-login", relogin.passwordBox()}, {"connection lost", lost.newPasswordBox()}};
  for (const auto& [which, box] : boxes) {
    // A missing box ends the test here, before the pointer is used.
    ASSERT_TRUE(box) << which;
    box->setText(QStringLiteral("Pass 密码9"));
    // The text has 8 characters: four letters, a space, two Chinese characters and a digit. Eight
    // stars therefore show that characters are counted, not the 12 bytes of their UTF-8 form.
    EXPECT_EQ(box->displayText(), QStringLiteral("********")) << which;
  }
}

TEST(SingleInstanceTest, ASecondStartBringsTheFirstCopyForwardAndEnds) {
  // This object must hold the key before the process starts, or the second copy would find itself
  // first and keep running.
  SingleInstance first(managerInstanceKey());
  ASSERT_TRUE(first.isFirst()) << "another copy of the manager runs on this computer";
  bool activated = false;
  QObject::connect(&first, &SingleInstance::activationRequested, [&] { activated = true; });

  QProcess second;
  second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The offscreen platform lets the manager start without a display.
  second.start(sd::test::buildPath(QStringLiteral("apps/stockdesk_server/stockdesk_server")), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
  ASSERT_TRUE(second.waitForStarted(10000));
  if (!second.waitForFinished(15000)) {
    second.kill();
    second.waitForFinished();
    FAIL() << "the second copy did not end";
  }
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  // waitForFinished() does not run this application's event loop, so the request may still be
  // undelivered when the process has ended; events are processed for up to 5 seconds until the
  // signal arrives.
  QElapsedTimer waited;
  waited.start();
  while (!activated && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(activated);
}

}  // namespace
}  // namespace sd::server
