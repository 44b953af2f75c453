#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <unistd.h>

#include "core/db/Connections.h"
#include "core/platform/HostInfo.h"
#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/AccountSetPicker.h"
#include "core/startup/ClientStartup.h"
#include "core/startup/LocalInstances.h"
#include "core/startup/ServerConnect.h"
#include "core/startup/ServerConnectionForm.h"
#include "core/startup/StartupRoute.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetOperations.h"
#include "server/ClientPasswordDialog.h"
#include "server/EngineInstallDialog.h"
#include "server/LoginDialog.h"
#include "server/ManagerSettings.h"
#include "server/ManagerWindow.h"
#include "server/ServerLogin.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::server {
namespace {

// One computer's database installed for the office: the other computers of
// its network reach it as the clients' login with its password, never
// without one, and never as the superuser. The administrator gives the
// clients a new password; a client that still has the old one is told so
// and finds the connection form ready for the new one.
class OfficeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // As root the engine runs as the postgres system user, who must reach it.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    qputenv("STOCKDESK_DATA_DIR", (home.path() + QStringLiteral("/data")).toUtf8());
  }
  void TearDown() override {
    db::closeConnection(db::ConnectionRole::AccountSet);
    db::closeConnection(db::ConnectionRole::Master);
    db::Connection::remove(kManagerConnection);
    engine.stop();
  }

  // Whether `params` open a connection; the connection's own address seen by
  // the server in `from` when they do.
  static bool opens(const db::ConnectionParams& params, QString* from = nullptr) {
    const QString name = QStringLiteral("office-probe");
    bool ok = false;
    try {
      const db::Connection c = db::Connection::open(name, params);
      if (from) *from = c.scalar(QStringLiteral("select host(inet_client_addr())")).toString();
      ok = true;
    } catch (const db::DbError&) {
    }
    db::Connection::remove(name);
    return ok;
  }

  // A service manager that records what it is asked in the file `calls`
  // (this computer's own is never touched) and says no service is enabled.
  platform::ServiceManager recordingServices(const QTemporaryDir& folder, QString* calls) {
    *calls = folder.filePath(QStringLiteral("calls"));
    const QString systemctl = folder.filePath(QStringLiteral("systemctl"));
    QFile script(systemctl);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(*calls).toUtf8());
    script.close();
    QFile::setPermissions(systemctl, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::ServiceManager manager;
    manager.systemctl = systemctl;
    manager.loginctl = systemctl;
    manager.unitFolder = folder.filePath(QStringLiteral("units"));
    manager.asRoot = true;
    manager.running = false;
    return manager;
  }

  QTemporaryDir home;
  platform::LocalEngine engine{home.path() + QStringLiteral("/engine")};
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals{60000};
};

// "端口号" takes a port, 1 to 65535, as the administrator types it: a digit
// that would make a number above 65535 is refused and the dialog says so,
// the box keeping what was typed before it; a port within takes every digit.
TEST_F(OfficeServerTest, ThePortBoxRefusesADigitThatMakesAPortAbove65535AsItIsTyped) {
  struct Case {
    const char* typed;
    const char* kept;
    int refusals;
  };
  const Case cases[] = {{"70000", "7000", 1},  {"65536", "6553", 1},  {"99999", "9999", 1},
                        {"123456", "12345", 1}, {"700000", "7000", 2}, {"65535", "65535", 0},
                        {"1025", "1025", 0}};
  EngineInstallDialog installer(nullptr, &engine);
  installer.show();
  installer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&installer));
  QLineEdit* box = installer.portBox();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    box->setFocus();
    test::pressKey(Qt::Key_End);
    while (!box->text().isEmpty()) test::pressKey(Qt::Key_Backspace);
    for (int i = 0; i < c.refusals; ++i) {
      messages->expectInformation(QStringLiteral("端口号要在1025到65535之间,请换一个端口号!"));
    }
    test::typeText(QString::fromLatin1(c.typed));
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(box->text(), QString::fromLatin1(c.kept));
    EXPECT_TRUE(box->hasFocus());
  }
  installer.hide();
}

// Another program takes the office engine's port on IPv4 the moment the
// install starts it (on 127.0.0.1, or on this computer's network address
// alone): the server could listen on IPv6 alone, where no other computer
// looks. The install refuses, names the program, and leaves the engine
// stopped; the manager's login then connects nowhere, neither to that
// program nor anywhere else. The administrator moves the engine to another
// port in "安装本机数据库", is told what the operators type, and logs in.
TEST_F(OfficeServerTest, AnEngineWhoseIPv4PortIsTakenAtItsStartRefusesAndMovesWhereTheAdministratorSays) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  QFile comm(QStringLiteral("/proc/self/comm"));
  ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
  const QString self = QStringLiteral("程序“%1”(进程号%2)").arg(QString::fromLocal8Bit(comm.readAll()).trimmed()).arg(::getpid());
  QList<QHostAddress> takenOn = {QHostAddress(QHostAddress::LocalHost)};
  if (!platform::networkAddresses().isEmpty()) {
    takenOn << QHostAddress(platform::networkAddresses().first());
  } else {
    ADD_FAILURE() << "this machine has no IPv4 address besides loopback: the port held there alone is not tried";
  }
  int number = 0;
  for (const QHostAddress& address : takenOn) {
    SCOPED_TRACE(address.toString().toStdString());
    platform::LocalEngine office(home.path() + QStringLiteral("/office%1").arg(++number));
    QTemporaryDir services;
    QString calls;
    const platform::ServiceManager manager = recordingServices(services, &calls);

    QTcpServer holder;
    platform::setEngineStartProbe([&](int port) { ASSERT_TRUE(holder.listen(address, quint16(port))); });
    int port = 0;
    {
      EngineInstallDialog installer(nullptr, &office);
      installer.setServiceManager(manager);
      port = installer.portBox()->text().toInt();
      ASSERT_GT(port, 0);
      messages->expectQuestion(QStringLiteral("将会安装本机数据库,大概需要几分钟,真的要安装吗?"), ui::Answer::Yes);
      messages->expectQuestion(kOfficeQuestion, ui::Answer::Yes);
      messages->expectInformation(
          QStringLiteral("安装过程中出现错误!\n本机数据库的端口号%1已被%2占用,本机数据库不能启动。\n"
                         "办公室的其它电脑用端口号%1连接这个数据库,所以它不会自己换用别的端口号;"
                         "请关闭占用这个端口号的程序,然后再启动本机数据库,或者在数据库管理工具的"
                         "“安装本机数据库”里为它换一个端口号(办公室的每台电脑都要改用新的端口号)。")
              .arg(port)
              .arg(self));
      installer.install();
      platform::setEngineStartProbe({});
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_NE(installer.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(holder.isListening());
    EXPECT_EQ(office.state(), platform::LocalEngine::State::Stopped);
    EXPECT_FALSE(QFileInfo::exists(calls));  // never made a service

    // The login to this computer's engine: no connection to anything.
    ManagerSettings settings(home.filePath(QStringLiteral("manager%1").arg(number)));
    LoginDialog login(settings);
    login.setInstanceFinder([&] {
      startup::LocalInstance i{startup::privateEngineName(), office.port()};
      i.privateEngine = true;
      i.engineFolder = office.folder();
      return QList<startup::LocalInstance>{i};
    });
    login.show();
    login.instanceBox()->setEditText(startup::privateEngineName());
    login.loginBox()->setText(QStringLiteral("postgres"));
    messages->expectStartingWith(ui::MessageKind::Information,
                                 QStringLiteral("连接失败!\n本机数据库的端口号%1已被%2占用,本机数据库不能启动。")
                                     .arg(port)
                                     .arg(self));
    QElapsedTimer took;
    took.start();
    login.logIn();
    EXPECT_LT(took.elapsed(), 8000);
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_FALSE(login.result());
    EXPECT_FALSE(holder.waitForNewConnection(0));
    EXPECT_EQ(office.state(), platform::LocalEngine::State::Stopped);

    // Moved to a port of the administrator's: not one the engines of single
    // computers take; then one that is free.
    int moved = 0;
    {
      EngineInstallDialog installer(nullptr, &office);
      installer.setServiceManager(manager);
      EXPECT_EQ(installer.portBox()->text(), QString::number(port));
      ASSERT_TRUE(installer.movePortButton()->isEnabled());
      const auto [firstOwn, lastOwn] = platform::LocalEngine::ownPorts();
      installer.portBox()->setText(QString::number(firstOwn + 1));
      messages->expectStartingWith(ui::MessageKind::Information,
                                   QStringLiteral("端口号%1在每台电脑自己的数据库自动选用的范围(%2~%3)里")
                                       .arg(firstOwn + 1)
                                       .arg(firstOwn)
                                       .arg(lastOwn));
      installer.movePort();
      EXPECT_EQ(office.port(), port);
      moved = platform::LocalEngine::proposedOfficePort();
      ASSERT_GT(moved, 0);
      ASSERT_NE(moved, port);
      installer.portBox()->setText(QString::number(moved));
      messages->expectQuestion(
          QStringLiteral("将把本机数据库改用端口号%1,正在连接它的客户端会断开;改用后办公室的每台电脑都要改用这个端口号连接。\n"
                         "真的要更改端口号吗?")
              .arg(moved),
          ui::Answer::Yes);
      messages->expectInformation(
          QStringLiteral("本机数据库已改用端口号%1,现在正在运行。\n每台操作员的电脑都要在客户端的“连接数据库”里把端口号改为%1:"
                         "其它电脑上的客户端在“连接数据库”里选“连接其它电脑的数据库”,ip地址或域名填") .arg(moved) +
          platform::networkAddresses().join(QStringLiteral("或")) + QStringLiteral(",端口号填%1,登录名填").arg(moved) +
          schema::kClientLogin + QStringLiteral(",登录名密码填客户端的密码。"));
      installer.movePort();
      EXPECT_EQ(messages->pending(), 0);
      ASSERT_EQ(office.port(), moved);
      ASSERT_EQ(office.state(), platform::LocalEngine::State::Running);
    }
    // Where the other computers look: on IPv4, at the new port.
    {
      db::ConnectionParams overTcp = office.params();
      QString from;
      ASSERT_TRUE(opens(overTcp, &from));
      EXPECT_EQ(from, QStringLiteral("127.0.0.1"));
    }

    // The login now reaches the engine, through its own socket.
    login.logIn();
    ASSERT_TRUE(login.result());
    EXPECT_TRUE(db::Connection(kManagerConnection).scalar(QStringLiteral("select inet_client_addr() is null")).toBool());
    EXPECT_EQ(db::Connection(kManagerConnection).scalar(QStringLiteral("select current_setting('port')::int")).toInt(),
              moved);
    EXPECT_FALSE(holder.waitForNewConnection(0));
    db::Connection::remove(kManagerConnection);
    office.stop();
  }
}

TEST_F(OfficeServerTest, OtherComputersConnectWithThePasswordTheAdministratorGives) {
  if (!platform::LocalEngine::serverProgramsPresent()) GTEST_SKIP() << "no PostgreSQL server programs";
  // The other computers are played by this computer's own network address,
  // which the server sees as a computer of its network, not as itself.
  const QStringList addresses = platform::networkAddresses();
  if (addresses.isEmpty()) {
    GTEST_SKIP() << "this machine has no IPv4 address besides loopback, so no connection can come from its network";
  }
  const QString lan = addresses.first();

  // Installed for the office.
  {
    messages->expectQuestion(QStringLiteral("将会安装本机数据库,大概需要几分钟,真的要安装吗?"), ui::Answer::Yes);
    messages->expectQuestion(kOfficeQuestion, ui::Answer::Yes);
    // The port is chosen while it installs: the notice names the addresses
    // before it.
    messages->expectStartingWith(
        ui::MessageKind::Information,
        QStringLiteral("已安装成功!\n办公室的其它电脑可以连接这个数据库:其它电脑上的客户端在“连接数据库”里选"
                       "“连接其它电脑的数据库”,ip地址或域名填") +
            addresses.join(QStringLiteral("或")) + QStringLiteral(",端口号填"));
    EngineInstallDialog installer(nullptr, &engine);
    // The office's server is given to the service manager, here one that
    // records what it is asked (this computer's own is never touched).
    QTemporaryDir services;
    const QString calls = services.filePath(QStringLiteral("calls"));
    const QString systemctl = services.filePath(QStringLiteral("systemctl"));
    {
      QFile script(systemctl);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(calls).toUtf8());
    }
    QFile::setPermissions(systemctl, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::ServiceManager manager;
    manager.systemctl = systemctl;
    manager.loginctl = systemctl;
    manager.unitFolder = services.filePath(QStringLiteral("units"));
    manager.asRoot = true;
    manager.running = false;
    installer.setServiceManager(manager);
    installer.install();
    const QString said = messages->texts().isEmpty() ? QString() : messages->texts().last();
    ASSERT_EQ(engine.state(), platform::LocalEngine::State::Running);
    EXPECT_TRUE(engine.acceptsOtherComputers());
    EXPECT_EQ(messages->pending(), 0);
    QFile asked(calls);
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(asked.readAll()), QStringLiteral("enable stockdesk-database.service\n"));
    EXPECT_TRUE(QFileInfo::exists(manager.unitFolder + QStringLiteral("/stockdesk-database.service")));
    EXPECT_TRUE(said.contains(QStringLiteral("本机数据库已设为系统服务stockdesk-database.service,电脑启动时由系统自动启动,"
                                             "不用打开数据库管理工具。")))
        << said.toStdString();
  }
  const int port = engine.port();
  const db::Connection admin = db::Connection::open(kManagerConnection, engine.params());
  ASSERT_EQ(prepareMaster(admin), QString());
  // No way in without a password, for anyone, from anywhere.
  EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from pg_hba_file_rules where auth_method in ('trust', "
                                        "'password', 'md5', 'ident', 'peer') or error is not null"))
                .toInt(),
            0);

  // Before the first account set the clients' login has no password yet:
  // "客户端密码" says, as the install did, that the first set gives it one.
  {
    const QString before = currentPasswordText(admin);
    EXPECT_TRUE(before.startsWith(QStringLiteral("客户端登录名:") + schema::kClientLogin +
                                  QStringLiteral("\n客户端的密码在创建第一个数据库后显示,以后也可以用[客户端密码]查看。\n")))
        << before.toStdString();
    EXPECT_FALSE(before.contains(QStringLiteral("不是用数据库管理工具设置的"))) << before.toStdString();
  }

  // The first account set: the administrator is told the clients' password
  // and where the other computers connect.
  createAccountSet(admin, QStringLiteral("总账套"), QStringLiteral("office1"), QString(), schema::templateScript());
  const std::optional<QString> notice = clientPasswordNotice(admin, true);
  ASSERT_TRUE(notice);
  const QString head = QStringLiteral("客户端使用的登录名为") + schema::kClientLogin + QStringLiteral(",密码为");
  ASSERT_TRUE(notice->startsWith(head)) << notice->toStdString();
  const QString password = notice->mid(head.size()).section(QLatin1Char('\n'), 0, 0);
  EXPECT_GE(password.size(), 20);
  EXPECT_TRUE(notice->contains(QStringLiteral("ip地址或域名填") + addresses.join(QStringLiteral("或")) +
                               QStringLiteral(",端口号填") + QString::number(port)))
      << notice->toStdString();

  // What reaches the server from the network.
  db::ConnectionParams fromLan = engine.params();
  fromLan.host = lan;
  fromLan.user = schema::kClientLogin;
  fromLan.password = password;
  QString seen;
  ASSERT_TRUE(opens(fromLan, &seen));
  EXPECT_EQ(seen, lan);  // not loopback: the line for the network let it in
  const struct {
    const char* what;
    QString user;
    QString password;
    QString host;
    bool opens;
  } cases[] = {
      {"the clients' login without a password", schema::kClientLogin, QString(), lan, false},
      {"the clients' login with a wrong password", schema::kClientLogin, QStringLiteral("wrong-password-123"), lan,
       false},
      {"the superuser from the network", engine.params().user, engine.params().password, lan, false},
      {"the superuser from this computer", engine.params().user, engine.params().password,
       QStringLiteral("127.0.0.1"), true},
  };
  for (const auto& c : cases) {
    db::ConnectionParams p = engine.params();
    p.user = c.user;
    p.password = c.password;
    p.host = c.host;
    EXPECT_EQ(opens(p), c.opens) << c.what;
  }

  // An operator's computer connects through the form's other tab, the
  // address typed with its port as the manager takes it.
  platform::SettingsStore settings(home.path() + QStringLiteral("/config"));
  {
    startup::ServerConnectionForm form(settings);
    form.show();
    form.findChild<QTabWidget*>()->setCurrentIndex(1);
    form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(lan + QLatin1Char(':') + QString::number(port));
    form.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("5432"));
    form.findChild<QLineEdit*>(QStringLiteral("Edit21"))->setText(schema::kClientLogin);
    form.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(password);
    bool connected = false;
    QObject::connect(&form, &startup::ServerConnectionForm::connected, [&] { connected = true; });
    form.connectToServer();
    ASSERT_TRUE(connected);
    EXPECT_EQ(settings.value(QStringLiteral("Data Source")), lan);
    EXPECT_EQ(settings.value(QStringLiteral("Dkh")), QString::number(port));
    EXPECT_EQ(db::masterConnection().scalar(QStringLiteral("select host(inet_client_addr())")).toString(), lan);
  }
  // The password is kept beside the settings, never in them.
  {
    QFile ini(settings.filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(ini.readAll()).contains(password));
  }

  // The administrator reads the clients' password again, and gives them a
  // new one only when asking for it: shown in text that can be selected and
  // copied.
  ManagerWindow window;
  const ServerAddress address{QStringLiteral("127.0.0.1"), port, true, engine.folder()};
  window.start({startup::privateEngineName(), engine.params().user, address, engine.params()},
               home.filePath(QStringLiteral("rz.txt")));
  messages->expectQuestion(QStringLiteral("将为客户端登录名") + schema::kClientLogin +
                               QStringLiteral("设置一个新的密码,原来的密码将不能再使用,每台操作员的电脑都要在"
                                              "“连接数据库”里输入一次新的密码。\n真的要设置新的密码吗?"),
                           ui::Answer::Yes);
  QString renewed;
  modals.whenShown<ClientPasswordDialog>([&](ClientPasswordDialog& d) {
    EXPECT_TRUE(d.textLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(d.text().contains(QStringLiteral("现在的密码:") + password + QLatin1Char('\n'))) << d.text().toStdString();
    d.renewButton()->click();
    const QString text = d.text();
    const QString marker = QStringLiteral("新的密码:");
    ASSERT_TRUE(text.contains(marker)) << text.toStdString();
    renewed = text.section(marker, 1).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("每台操作员的电脑都要在客户端的“连接数据库”里输入一次这个新的密码")))
        << text.toStdString();
    d.accept();
  });
  window.renewClientPassword();
  ASSERT_EQ(modals.shown(), 1);
  EXPECT_GE(renewed.size(), 20);
  EXPECT_NE(renewed, password);
  fromLan.password = renewed;
  EXPECT_TRUE(opens(fromLan));
  fromLan.password = password;
  EXPECT_FALSE(opens(fromLan));

  // The operator's computer starts with the old password: it is told so, and
  // the connection form waits with the server and the login filled in.
  db::closeConnection(db::ConnectionRole::Master);
  settings.setValue(QStringLiteral("Showing"), QStringLiteral("Y"));
  EXPECT_EQ(startup::routeStartup(settings, &engine), startup::StartRoute::LoginRefused);
  {
    startup::ClientStartup startup(settings, &engine);
    messages->expectInformation(startup::kSavedLoginRefused);
    EXPECT_EQ(startup.start(), startup::StartRoute::LoginRefused);
    startup::ServerConnectionForm* form = startup.connectionForm();
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->findChild<QTabWidget*>()->currentIndex(), 1);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), lan);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit3"))->text(), QString::number(port));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit21"))->text(), schema::kClientLogin);
    QLineEdit* box = form->findChild<QLineEdit*>(QStringLiteral("Edit4"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(box->isEnabled());
    // A wrong password is told apart from a server that is not there.
    box->setText(QStringLiteral("still-the-wrong-one"));
    messages->expectInformation(startup::kLoginRefused);
    form->connectToServer();
    form->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("1"));
    messages->expectInformation(startup::kServerUnreachable);
    form->connectToServer();
    EXPECT_NE(startup::kLoginRefused, startup::kServerUnreachable);
    // The new password goes through to the account-set picker.
    form->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QString::number(port));
    box->setText(renewed);
    form->connectToServer();
    EXPECT_EQ(messages->pending(), 0);
    ASSERT_TRUE(startup.picker() && startup.picker()->isVisible());
    EXPECT_EQ(startup::readServerSettings(settings).password, renewed);
    startup.picker()->hide();
  }
  db::Connection::remove(kManagerConnection);
}

}  // namespace
}  // namespace sd::server
