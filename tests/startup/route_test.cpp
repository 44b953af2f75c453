#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QFontMetrics>
#include <QLabel>
#include <QTabWidget>
#include <QWindow>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/db/Connections.h"
#include "core/platform/AppIdentity.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/AccountSetPicker.h"
#include "core/startup/ServerConnect.h"
#include "core/startup/ServerConnectionForm.h"
#include "core/ui/WindowManagerHints.h"
#include "core/startup/ClientStartup.h"
#include "core/startup/LoginWindow.h"
#include "core/startup/ServerSettings.h"
#include "core/startup/StartupRoute.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

namespace sd::startup {
namespace {

// The test server's maintenance database plays the master database; the
// suite's own database is the account set it lists.
class StartupRouteTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    const db::Connection master = test::openMaintenance(QStringLiteral("route-master"));
    schema::ensureMasterObjects(master);
    accountSetName() = QStringLiteral("账套") + databaseName();
    master.exec(QStringLiteral("insert into tvl_sp_ztglb (sjkmc, ztmc, yycx, bbh) values (?, ?, ?, ?)"),
                {databaseName(), accountSetName(), platform::kAppCode, platform::kAppVersion});
    db::Connection::remove(master.name());
  }
  static void TearDownTestSuite() {
    const db::Connection master = test::openMaintenance(QStringLiteral("route-master"));
    master.exec(QStringLiteral("delete from tvl_sp_ztglb where sjkmc = ?"), {databaseName()});
    db::Connection::remove(master.name());
    DatabaseTest::TearDownTestSuite();
  }
  static QString& accountSetName() {
    static QString name;
    return name;
  }

  // Settings that point at the test server, as a successful connection saves them.
  void saveServer(platform::SettingsStore& s) {
    const db::ConnectionParams p = test::serverParams(QStringLiteral("postgres"));
    saveServerSettings(s, {p.host, p.user, p.password, QString::number(p.port)}, kModeOtherComputer);
  }

  QTemporaryDir dir;
};

TEST_F(StartupRouteTest, RoutesBySavedSettings) {
  struct Case {
    const char* what;
    bool server;              // server settings saved
    const char* showing;      // nullptr: no "Showing" value
    bool knownAccountSet;     // "Initial Catalog" names a listed account set
    StartRoute expected;
  };
  const Case cases[] = {
      {"first start", false, nullptr, false, StartRoute::AutomaticSetup},
      {"picker when Showing is missing", true, nullptr, false, StartRoute::Picker},
      {"picker when Showing is Y", true, "Y", true, StartRoute::Picker},
      {"login straight away", true, "N", true, StartRoute::Login},
      {"removed account set", true, "N", false, StartRoute::ConnectionForm},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    platform::SettingsStore s(folder.path());
    if (c.server) saveServer(s);
    if (c.showing) s.setValue(QStringLiteral("Showing"), QString::fromLatin1(c.showing));
    s.setValue(QStringLiteral("Initial Catalog"),
               c.knownAccountSet ? accountSetName() : QStringLiteral("已删除的账套"));
    if (!c.server && !c.showing) s.remove(QStringLiteral("Initial Catalog"));
    db::closeConnection(db::ConnectionRole::AccountSet);
    EXPECT_EQ(routeStartup(s), c.expected) << c.what;
    if (c.expected == StartRoute::Login) {
      EXPECT_EQ(db::accountSetConnection().scalar(QStringLiteral("select current_database()")).toString(),
                databaseName());
    }
  }
  // The suite's own connection again, for the tear-down.
  db::openConnection(db::ConnectionRole::AccountSet, test::serverParams(databaseName()));
}

TEST_F(StartupRouteTest, PickerShowsWholeDatabaseNames) {
  platform::SettingsStore s(dir.path());
  saveServer(s);
  ASSERT_EQ(routeStartup(s), StartRoute::Picker);
  AccountSetPicker picker(s);
  picker.setAttribute(Qt::WA_DeleteOnClose, false);
  picker.show();
  auto* grid = picker.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
  ASSERT_NE(grid, nullptr);
  int row = -1;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 1)->text() == databaseName()) row = r;
  ASSERT_GE(row, 0);
  EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(databaseName()));
  EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(accountSetName()));
  picker.hide();
}

// A connection that fails (a mistyped address, a wrong port) changes nothing
// the picker it came from relies on: its list stays, and "确定&Y" still opens
// the chosen account set.
TEST_F(StartupRouteTest, AFailedConnectionLeavesThePickersListAsItWas) {
  platform::SettingsStore s(dir.path());
  saveServer(s);
  s.setValue(QStringLiteral("Initial Catalog"), accountSetName());
  ASSERT_EQ(routeStartup(s), StartRoute::Picker);
  const ServerConn before = serverConn();
  AccountSetPicker picker(s);
  picker.setAttribute(Qt::WA_DeleteOnClose, false);
  picker.show();
  auto* grid = picker.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
  ASSERT_NE(grid, nullptr);
  const int rows = grid->rowCount();
  ASSERT_GT(rows, 0);

  // A port nothing listens on, as a mistyped one.
  test::ScriptedMessagesScope messages;
  messages->expectInformation(kServerUnreachable);
  EXPECT_FALSE(connectAndSave({QStringLiteral("127.0.0.1"), schema::kClientLogin, QString(), QStringLiteral("1")},
                              kModeOtherComputer, true, s));
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(serverConn().serverName, before.serverName);
  EXPECT_EQ(readServerSettings(s).serverName, before.serverName);
  picker.hide();
  picker.show();  // shown again when the form closes
  EXPECT_EQ(grid->rowCount(), rows);
  // "确定&Y" opens the set as before.
  db::closeConnection(db::ConnectionRole::AccountSet);
  int row = -1;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 1)->text() == databaseName()) row = r;
  ASSERT_GE(row, 0);
  grid->selectRow(row);
  picker.accept();
  EXPECT_EQ(db::accountSetConnection().scalar(QStringLiteral("select current_database()")).toString(), databaseName());
  picker.hide();
}

// A caption over a fixed single border, and no title-bar button: neither a
// close box nor a system menu, minimise, maximise or help.
TEST_F(StartupRouteTest, TheConnectionFormHasAFixedBorderAndNoTitleBarButtons) {
  platform::SettingsStore s(dir.path());
  ServerConnectionForm form(s);
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  form.show();
  ASSERT_NE(form.windowHandle(), nullptr);
  const Qt::WindowFlags flags = form.windowHandle()->flags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint));
  const struct {
    const char* button;
    Qt::WindowType hint;
  } buttons[] = {{"close", Qt::WindowCloseButtonHint},         {"system menu", Qt::WindowSystemMenuHint},
                 {"minimise", Qt::WindowMinimizeButtonHint},   {"maximise", Qt::WindowMaximizeButtonHint},
                 {"help", Qt::WindowContextHelpButtonHint}};
  for (const auto& b : buttons) EXPECT_FALSE(flags.testFlag(b.hint)) << b.button;
  EXPECT_EQ(form.size(), QSize(503, 246));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  form.hide();
  // What the window manager is told: a title and a border, moved but not
  // resized, minimised, maximised or closed from the title bar; a window
  // that asks for those buttons gets them.
  const ui::TitleBarHints hints = ui::titleBarHints(flags, true);
  const std::uint32_t move = 1u << 2, border = 1u << 1, title = 1u << 3;
  EXPECT_EQ(hints.functions, move);
  EXPECT_EQ(hints.decorations, border | title);
  const ui::TitleBarHints buttoned = ui::titleBarHints(
      Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint, false);
  const std::uint32_t resize = 1u << 1, minimise = 1u << 3, maximise = 1u << 4, close = 1u << 5;
  EXPECT_EQ(buttoned.functions, move | resize | minimise | maximise | close);
}

// Its three buttons are flat, and the instance box takes a typed name in
// capitals, as it lists the instances.
TEST_F(StartupRouteTest, TheConnectionFormsButtonsAreFlatAndInstanceNamesCapitals) {
  platform::SettingsStore s(dir.path());
  ServerConnectionForm form(s);
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  form.show();
  for (const char* caption : {"帮助&K", "连接&O", "退出&Q"}) {
    const QPushButton* button = nullptr;
    for (const QPushButton* b : form.findChildren<QPushButton*>()) {
      if (b->text() == QString::fromUtf8(caption)) button = b;
    }
    ASSERT_NE(button, nullptr) << caption;
    EXPECT_TRUE(button->isFlat()) << caption;
  }
  auto* manual = [&form] {
    for (QRadioButton* r : form.findChildren<QRadioButton*>()) {
      if (r->text() == QStringLiteral("手动连接")) return r;
    }
    return static_cast<QRadioButton*>(nullptr);
  }();
  ASSERT_NE(manual, nullptr);
  QTest::mouseClick(manual, Qt::LeftButton);
  auto* instance = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  ASSERT_NE(instance, nullptr);
  instance->setEditText(QString());
  instance->setFocus();
  QTest::keyClicks(instance->lineEdit(), QStringLiteral("office-pc\\main"));
  EXPECT_EQ(instance->currentText(), QStringLiteral("OFFICE-PC\\MAIN"));
  form.hide();
}

// The instructions beside each tab's boxes show whole, without a scroll bar.
TEST_F(StartupRouteTest, TheConnectionFormsInstructionsShowWhole) {
  platform::SettingsStore s(dir.path());
  ServerConnectionForm form(s);
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  form.show();
  auto* tabs = form.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    auto* text = tabs->widget(tab)->findChild<QLabel*>(QStringLiteral("Memo1"));
    ASSERT_NE(text, nullptr) << tab;
    EXPECT_TRUE(text->isVisible()) << tab;
    EXPECT_GE(text->contentsRect().height(), text->heightForWidth(text->width()) - 2 * text->margin()) << tab;
    EXPECT_TRUE(tabs->widget(tab)->rect().contains(text->geometry())) << tab;
    if (!qEnvironmentVariableIsEmpty("STOCKDESK_SHOT")) {
      form.grab().save(qEnvironmentVariable("STOCKDESK_SHOT") + QString::number(tab) + QStringLiteral(".png"));
    }
  }
  form.hide();
}

// On "连接其它电脑的数据库" the port typed must be one, 1 to 65535: any other
// text is refused at "连接" with the focus back in "端口号", nothing tried
// and nothing saved.
TEST_F(StartupRouteTest, TheConnectionFormRefusesAPortOutsideOneTo65535) {
  platform::SettingsStore s(dir.path());
  ServerConnectionForm form(s);
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* tabs = form.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  auto* address = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
  auto* port = form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
  ASSERT_TRUE(address && port);
  address->setFocus();
  test::typeText(QStringLiteral("192.168.1.8"));
  for (const char* typed : {"70000", "65536", "0", "5432o"}) {
    SCOPED_TRACE(typed);
    port->setFocus();
    test::pressKey(Qt::Key_End);
    while (!port->text().isEmpty()) test::pressKey(Qt::Key_Backspace);
    test::typeText(QString::fromLatin1(typed));
    test::ScriptedMessagesScope messages;
    messages->expectInformation(QStringLiteral("端口号要在1到65535之间!"));
    test::pressKey(Qt::Key_Return);
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(port->hasFocus());
    EXPECT_EQ(port->text(), QString::fromLatin1(typed));
    EXPECT_EQ(readServerSettings(s).port, QString());
  }
  form.hide();
}

// An account set the login refuses (here of another version of the
// program) leaves no empty login form standing: after the refusal the
// login gives way to the choice of another account set, whose closing ends
// the program.
TEST_F(StartupRouteTest, ARefusedAccountSetLeadsBackToTheChoiceOfAnother) {
  platform::SettingsStore s(dir.path());
  saveServer(s);
  s.setValue(QStringLiteral("Showing"), QStringLiteral("N"));
  s.setValue(QStringLiteral("Initial Catalog"), accountSetName());
  conn().exec(QStringLiteral("update sp_xtbb set xtbb = 'V3.06.17'"));
  // The suite's own connection and version row again, whatever happens.
  struct Restore {
    ~Restore() {
      db::openConnection(db::ConnectionRole::AccountSet, test::serverParams(databaseName()));
      conn().exec(QStringLiteral("update sp_xtbb set xtbb = ?"), {platform::kAppVersion});
    }
  } restore;
  {
    test::ScriptedMessagesScope messages;
    ClientStartup startup(s);
    int ended = 0;
    QObject::connect(&startup, &ClientStartup::finished, [&ended] { ++ended; });
    messages->expectInformation(QStringLiteral("数据库与此系统版本不符合,请与供应商联系!"));
    EXPECT_EQ(startup.start(), StartRoute::Login);
    QApplication::processEvents();
    EXPECT_EQ(messages->pending(), 0);
    ASSERT_NE(startup.login(), nullptr);
    EXPECT_FALSE(startup.login()->isVisible());
    ASSERT_NE(startup.picker(), nullptr);
    EXPECT_TRUE(startup.picker()->isVisible());
    EXPECT_EQ(ended, 0);
    startup.picker()->close();
    QApplication::processEvents();
    EXPECT_EQ(ended, 1);
  }
}

TEST_F(StartupRouteTest, UnreachableServerLeadsToTheConnectionForm) {
  platform::SettingsStore s(dir.path());
  saveServerSettings(s, {QStringLiteral("127.0.0.1"), QStringLiteral("nobody"), QString(), QStringLiteral("1")},
                     kModeOtherComputer);
  s.setValue(QStringLiteral("Showing"), QStringLiteral("N"));
  EXPECT_EQ(routeStartup(s), StartRoute::ConnectionForm);
}

}  // namespace
}  // namespace sd::startup
