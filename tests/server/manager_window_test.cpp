#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <memory>
#include <vector>

#include "core/db/Transaction.h"
#include "core/grid/DataGrid.h"
#include "core/platform/AppIdentity.h"
#include "core/ui/MainDialogs.h"
#include "goods/CustomColumnSchema.h"
#include "goods/CustomColumns.h"
#include "schema/ClientLogin.h"
#include "schema/TemplateLayout.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetDialog.h"
#include "server/AccountSetRegistry.h"
#include "server/AccountSetRestore.h"
#include "server/InstanceListDialog.h"
#include "server/InstanceScan.h"
#include "server/ClientPasswordDialog.h"
#include "server/LogViewer.h"
#include "server/ManagerWindow.h"
#include "tests/server/ServerTest.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

// Qt's GUI library offers a key press to the application's shortcuts with
// this, as a key press from the window system is; its test library uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace sd::server {
namespace {

// The manager's main window on the suite's master database, logged in as the
// test server's superuser.
class ManagerWindowTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    qputenv("STOCKDESK_DATA_DIR", folder.filePath(QStringLiteral("data")).toUtf8());
    db::Connection::open(kManagerConnection, masterParams());
  }
  void TearDown() override {
    window.reset();
    db::Connection::remove(kManagerConnection);
  }

  void start() {
    window = std::make_unique<ManagerWindow>();
    const db::ConnectionParams p = masterParams();
    window->start({QStringLiteral("test"), p.user, ServerAddress{p.host, p.port}, p},
                  folder.filePath(QStringLiteral("rz.txt")));
  }
  QString selected() const {
    const int row = window->list()->currentRow();
    return row < 0 ? QString() : window->list()->value(row, QStringLiteral("sjkmc")).toString();
  }
  static db::Connection connectTo(const QString& name, const QString& database) {
    return db::Connection::open(name, paramsOf(database));
  }

  QTemporaryDir folder;
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
  std::unique_ptr<ManagerWindow> window;
};

TEST_F(ManagerWindowTest, TheSelectionStaysOnTheSameAccountSetThroughARefresh) {
  const QString jia = makeAccountSet(QStringLiteral("甲"));
  makeAccountSet(QStringLiteral("乙"));
  makeAccountSet(QStringLiteral("丙"));
  start();
  window->select(jia);
  ASSERT_EQ(selected().toStdString(), jia.toStdString());
  // Renamed by another manager: the server now lists its row last.
  updateAccountSetRow(master(), jia, QStringLiteral("丁"), QString());
  window->reload();
  EXPECT_EQ(selected().toStdString(), jia.toStdString());
  EXPECT_EQ(window->grid()->currentRow(), window->list()->currentRow());
  EXPECT_EQ(window->list()->value(window->list()->currentRow(), QStringLiteral("ztmc")).toString().toStdString(), "丁");

  // So the next action asks about that one.
  messages->expectQuestion(QStringLiteral("数据库中文名:丁,数据库英文名:") + jia +
                               QStringLiteral("\n现在没有客户端连接这个数据库。"
                                              "\n删除数据库,数据将不能恢复,真的要删除这个数据库吗?"),
                           ui::Answer::No);
  window->deleteAccountSet();
  EXPECT_TRUE(readAccountSet(master(), jia));
}

// When the manager's connection is cut under an action, its dialog offers
// "连接&O" and "退出系统&Q"; connecting again lets the manager go on.
TEST_F(ManagerWindowTest, TheConnectionLostDialogOffersToConnectOrToQuitTheSystem) {
  makeAccountSet(QStringLiteral("华东商贸 二〇二六年十二月 总店"));
  start();
  const int pid = db::Connection(kManagerConnection).scalar(QStringLiteral("select pg_backend_pid()")).toInt();
  master().scalar(QStringLiteral("select pg_terminate_backend(?::integer, 5000)"), {pid});
  QStringList captions;
  modals.whenShown<ui::ConnectionLostDialog>([&](ui::ConnectionLostDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("提示信息"));
    QPushButton* connectAgain = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      captions << b->text();
      if (b->text() == QStringLiteral("连接&O")) connectAgain = b;
    }
    ASSERT_TRUE(connectAgain);
    connectAgain->click();
  });
  auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
  ASSERT_NE(bar, nullptr);
  for (QAction* a : bar->actions()) {
    if (a->text() == QStringLiteral("全部&A")) a->trigger();
  }
  EXPECT_EQ(modals.pending(), 0);
  EXPECT_EQ(captions, (QStringList{QStringLiteral("连接&O"), QStringLiteral("退出系统&Q")}));
  EXPECT_TRUE(window->isVisible());
  EXPECT_GE(window->list()->rowCount(), 1);
}

// Forwards every message to the service it took the place of and keeps the
// default answer of each question.
class DefaultsSeen final : public ui::MessageService {
 public:
  static DefaultsSeen& install() {
    auto seen = std::make_unique<DefaultsSeen>();
    DefaultsSeen& out = *seen;
    out.inner_ = ui::installMessageService(std::move(seen));
    return out;
  }
  // Puts the service it took the place of back; this one goes.
  void uninstall() { ui::installMessageService(std::move(inner_)); }

  void show(ui::MessageKind kind, const QString& title, const QString& text) override {
    inner_->show(kind, title, text);
  }
  ui::Answer ask(const QString& title, const QString& text, ui::Buttons buttons, ui::Answer answer) override {
    defaults << answer;
    return inner_->ask(title, text, buttons, answer);
  }
  QList<ui::Answer> defaults;

 private:
  std::unique_ptr<ui::MessageService> inner_;
};

TEST_F(ManagerWindowTest, EachQuestionNamesTheAccountSetAndHowManyClientsUseIt) {
  makeAccountSet(QStringLiteral("甲"));
  const QString yi = makeAccountSet(QStringLiteral("乙"));
  start();
  window->select(yi);
  const db::Connection first = connectTo(QStringLiteral("client-1"), yi);
  const db::Connection second = connectTo(QStringLiteral("client-2"), yi);
  const QString named = QStringLiteral("数据库中文名:乙,数据库英文名:") + yi + QLatin1Char('\n');
  DefaultsSeen& seen = DefaultsSeen::install();

  messages->expectQuestion(named + QStringLiteral("现在有2个客户端连接着这个数据库,删除时它们的连接将被断开。"
                                                  "\n删除数据库,数据将不能恢复,真的要删除这个数据库吗?"),
                           ui::Answer::No);
  window->deleteAccountSet();
  messages->expectQuestion(named + QStringLiteral("现在有2个客户端连接着这个数据库,恢复时它们的连接将被断开。"
                                                  "\n恢复数据库可能要较长的时间,恢复数据库前请先备份好数据库,"
                                                  "以防数据丢失,真的要恢复数据库吗?"),
                           ui::Answer::No);
  window->restoreAccountSet();
  // A shrink leaves the clients connected, but they wait while it runs.
  messages->expectQuestion(named + QStringLiteral("现在有2个客户端连接着这个数据库,压缩时它们不会断开,"
                                                  "但压缩期间它们的查询、保存与审核要等待,等待太久会提示"
                                                  "“数据正被其他用户使用,请稍后再试”;最好在没有人使用时压缩。\n"
                                                  "压缩数据库可以节约数据库空间,提高系统执行效率,"
                                                  "可能要较长的时间,真的要压缩数据库吗?"),
                           ui::Answer::No);
  window->shrinkAccountSet();
  // Delete, restore and shrink: 否 is the button Enter presses.
  EXPECT_EQ(seen.defaults, QList<ui::Answer>(3, ui::Answer::No));
  messages->expectQuestion(named + QStringLiteral("备份数据库可能要较长的时间,真的要备份数据库吗?"), ui::Answer::No);
  window->backupAccountSet();
  seen.uninstall();
  EXPECT_TRUE(first.probe());
  EXPECT_TRUE(second.probe());
  EXPECT_TRUE(readAccountSet(master(), yi));
  db::Connection::remove(first.name());
  db::Connection::remove(second.name());
}

// "修改数据库": Enter in the name box confirms, another set's name is
// refused there, and in the database name, which is shown only, neither
// Enter nor Escape acts.
TEST_F(ManagerWindowTest, TheModifyDialogConfirmsFromTheNameBoxAndRefusesAnotherSetsName) {
  makeAccountSet(QStringLiteral("甲"));
  const QString yi = makeAccountSet(QStringLiteral("乙"));
  start();
  window->select(yi);
  const QString renamed = QStringLiteral("青岛 分店 2024 年度 账套");
  const auto press = [](QWidget* box, Qt::Key key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
  };
  modals.whenShown<AccountSetDialog>([&](AccountSetDialog& d) {
    d.activateWindow();
    QApplication::processEvents();
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("ztmc_EDT"));
    auto* database = d.findChild<QLineEdit*>(QStringLiteral("sjkmc_EDT"));
    ASSERT_TRUE(name && database);
    EXPECT_EQ(name->text(), QStringLiteral("乙"));
    EXPECT_EQ(database->text(), yi);
    EXPECT_TRUE(database->isReadOnly());
    name->setFocus();
    name->setText(QStringLiteral("甲"));
    messages->expectInformation(QStringLiteral("已经存在这个数据库中文名,请输入另外一个!"));
    press(name, Qt::Key_Return);
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_TRUE(d.isVisible());
    name->setText(renamed);
    database->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) press(database, key);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(readAccountSet(master(), yi)->ztmc, QStringLiteral("乙"));
    name->setFocus();
    press(name, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  window->modifyAccountSet();
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(readAccountSet(master(), yi)->ztmc, renamed);
}

TEST_F(ManagerWindowTest, ADamagedBackupIsExplainedInChinese) {
  const QString database = makeAccountSet(QStringLiteral("损坏"));
  start();
  window->select(database);
  const struct {
    const char* what;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"empty", QByteArray(), "不是有效的数据库文件!\n这个文件是空的,不是备份文件。"},
      {"no backup at all", QByteArrayLiteral("这不是备份文件,只是一段文字。"),
       "不是有效的数据库文件!\n这个文件不是数据库的备份文件。"},
  };
  const QString file = folder.filePath(QStringLiteral("损坏.BAK"));
  window->setFileChooser([&](QWidget*, bool, const QString&, const QString&) { return file; });
  for (const auto& c : cases) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    messages->expectQuestion(QStringLiteral("数据库中文名:损坏,数据库英文名:") + database +
                                 QStringLiteral("\n现在没有客户端连接这个数据库。\n恢复数据库可能要较长的时间,"
                                                "恢复数据库前请先备份好数据库,以防数据丢失,真的要恢复数据库吗?"),
                             ui::Answer::Yes);
    messages->expectInformation(QString::fromUtf8(c.says));
    window->restoreAccountSet();
    EXPECT_EQ(messages->pending(), 0) << c.what;
  }
}

// A backup that reads and holds only what an account set holds, but whose
// version row or core tables are not the template's (made by hand, or by
// another program or version), is refused before anything is replaced: the
// account set keeps its rows and its clients, no restore database is left.
struct CraftedBackup {
  const char* what;
  const char* sql;  // run in a copy of an account set, which is then backed up
  QString says;     // the start of the message
  int set;          // numbers the copy
};
void PrintTo(const CraftedBackup& row, std::ostream* out) { *out << row.what; }

std::vector<CraftedBackup> craftedBackups() {
  const QString invalid = QStringLiteral("不是有效的数据库文件!\n");
  const QString table = QStringLiteral("备份文件中的数据表");
  const QString differs = invalid + QStringLiteral("备份文件中的账套与本程序第%1版的账套不同: ").arg(schema::kTemplateLayout);
  std::vector<CraftedBackup> cases = {
      // Only a whole account set restores: six core tables, near-empty or
      // as the template makes them, are not one.
      {"six near-empty tables",
       "do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = 'public' loop "
       "execute format('drop table %I cascade', t); end loop; end $$; "
       "create table sp_xtbb (xtmc citext, xtbb citext); "
       "insert into sp_xtbb select 'stockdesk', 'V3.06.18'; "
       "create table sp_lsh (dh citext); create table sp_spb (spbh citext); create table sp_ckb (ckbh citext); "
       "create table sp_spkcb (ckbh citext, spbh citext, kcsl double precision); "
       "create table sp_spkclslsb (spbh citext)",
       invalid + QStringLiteral("备份文件中没有账套布局的记录,或者不止一条。")},
      {"the six core tables as the template makes them",
       "do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = 'public' "
       "and tablename not in ('sp_xtbb', 'sp_lsh', 'sp_spb', 'sp_ckb', 'sp_spkcb', 'sp_spkclslsb') loop "
       "execute format('drop table %I cascade', t); end loop; end $$",
       invalid + QStringLiteral("备份文件中没有账套布局的记录,或者不止一条。")},
      {"a later table of other columns", "alter table sp_spgzjlb drop column sl", differs + QStringLiteral("改动了表sp_spgzjlb")},
      // A newer layout than the program's is not one it can take.
      {"a newer layout", "update sp_template_layout set layout = layout + 1",
       invalid + QStringLiteral("备份文件中账套的布局是第%1版").arg(schema::kTemplateLayout + 1)},
      {"made before layouts were numbered", "drop table sp_template_layout",
       invalid + QStringLiteral("备份文件中没有账套布局的记录,或者不止一条。")},
      {"a stock quantity held as text", "alter table sp_spkcb drop constraint sp_spkcb_kcsl_range, alter column kcsl type text",
       differs + QStringLiteral("改动了表sp_spkcb")},
      {"a history column missing, a warehouse code as a number",
       "alter table sp_spkclslsb drop column hkcsl; alter table sp_ckb alter column ckbh type integer using id::integer",
       differs + QStringLiteral("改动了表sp_ckb(列ckbh在备份中是“integer NOT NULL”,本程序的是“public.citext NOT NULL”)、"
                                "改动了表sp_spkclslsb(缺少列hkcsl;缺少约束sp_spkclslsb_hkcsl_range)")},
      {"no version row", "delete from sp_xtbb", invalid + QStringLiteral("备份文件中没有账套的版本记录。")},
      {"two version rows", "insert into sp_xtbb select * from sp_xtbb",
       invalid + QStringLiteral("备份文件中账套的版本记录不止一条。")},
      {"another version", "update sp_xtbb set xtbb = 'V3.06.17'",
       invalid + QStringLiteral("备份文件中账套的版本是“stockdesk V3.06.17”,本程序的账套是“") + platform::kAppCode +
           QLatin1Char(' ') + platform::kAppVersion + QStringLiteral("”。")},
      {"another program", "update sp_xtbb set xtmc = 'STOCKDESK'",
       invalid + QStringLiteral("备份文件中账套的版本是“STOCKDESK ") + platform::kAppVersion},
      {"a version row of other columns", "alter table sp_xtbb rename column xtbb to bbh",
       invalid + table + QStringLiteral("sp_xtbb与账套的不同: 没有列xtbb")},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].set = static_cast<int>(i) + 1;
  return cases;
}

class ManagerWindowCraftedBackupTest : public ManagerWindowTest, public ::testing::WithParamInterface<CraftedBackup> {};

TEST_P(ManagerWindowCraftedBackupTest, ACraftedBackupIsRefusedAndTheAccountSetStaysAsItWas) {
  const CraftedBackup& c = GetParam();
  const QString database = makeAccountSet(QStringLiteral("目标"));
  {
    const db::Connection set = connectTo(QStringLiteral("fill"), database);
    set.exec(QStringLiteral("insert into sp_spb (spbh, spmc) select 'G' || i, '商品' || i from generate_series(1, 50) i"));
    db::Connection::remove(set.name());
  }
  start();
  window->select(database);
  const db::Connection client = connectTo(QStringLiteral("client"), database);
  const QMap<QString, QString> before = checksums(database);
  const QString file = folder.filePath(QStringLiteral("crafted.BAK"));
  window->setFileChooser([&](QWidget*, bool, const QString&, const QString&) { return file; });
  const QString crafted = makeAccountSet(QStringLiteral("伪造%1").arg(c.set));
  {
    const db::Connection craft = connectTo(QStringLiteral("craft"), crafted);
    craft.execScript(QString::fromUtf8(c.sql));
    db::Connection::remove(craft.name());
  }
  ASSERT_TRUE(backupDatabase(paramsOf(crafted), file).ok);
  messages->expectQuestion(QStringLiteral("数据库中文名:目标,数据库英文名:") + database +
                               QStringLiteral("\n现在有1个客户端连接着这个数据库,恢复时它们的连接将被断开。"
                                              "\n恢复数据库可能要较长的时间,恢复数据库前请先备份好数据库,"
                                              "以防数据丢失,真的要恢复数据库吗?"),
                           ui::Answer::Yes);
  messages->expectStartingWith(ui::MessageKind::Information, c.says);
  window->restoreAccountSet();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(checksums(database), before);
  EXPECT_TRUE(client.probe()) << "the client's connection was ended";
  EXPECT_EQ(databasesLike(QStringLiteral("sd_")), QStringList());
  db::Connection::remove(client.name());
}

INSTANTIATE_TEST_SUITE_P(Crafted, ManagerWindowCraftedBackupTest, ::testing::ValuesIn(craftedBackups()),
                         test::NamedByWhat());

// Columns the template does not have are fine: a goods column of the user's
// own is no reason to refuse a backup.
TEST_F(ManagerWindowTest, ABackupWithAGoodsColumnOfTheUsersOwnIsRestored) {
  const QString database = makeAccountSet(QStringLiteral("目标"));
  {
    const db::Connection set = connectTo(QStringLiteral("fill"), database);
    set.exec(QStringLiteral("insert into sp_spb (spbh, spmc) select 'G' || i, '商品' || i from generate_series(1, 50) i"));
    db::Connection::remove(set.name());
  }
  const QString file = folder.filePath(QStringLiteral("crafted.BAK"));
  const QString extended = makeAccountSet(QStringLiteral("自定义列"));
  {
    const db::Connection craft = connectTo(QStringLiteral("craft"), extended);
    craft.exec(QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx) values ('zd0001', '产地', ?)"),
               {goods::kText100Column});
    db::Transaction tx(craft);
    goods::addGoodsColumn(craft, QStringLiteral("zd0001"), goods::kText100Column);
    tx.commit();
    craft.exec(QStringLiteral("update sp_spb set zd0001 = '浙江 杭州' where spbh = 'G1'"));
    db::Connection::remove(craft.name());
  }
  ASSERT_TRUE(backupDatabase(paramsOf(extended), file).ok);
  const QMap<QString, QString> extendedRows = checksums(extended);
  const RestoreOutcome restored = restoreDatabase(masterParams(), database, file);
  EXPECT_EQ(restored.status, RestoreOutcome::Status::Restored) << restored.error.toStdString();
  EXPECT_EQ(checksums(database), extendedRows);
}

// Runs the window's scheduled work once, now, and waits until it has ended.
void runPassNow(ManagerWindow& window) {
  QEventLoop loop;
  QObject::connect(window.worker(), &ScheduleWorker::passFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  window.worker()->runPass();
  loop.exec();
}

TEST_F(ManagerWindowTest, AFailedScheduledBackupShowsInTheWindowUntilTheLogIsRead) {
  if (QTime::currentTime() > QTime(23, 59, 30)) GTEST_SKIP() << "the schedule would fall on tomorrow";
  const QString database = makeAccountSet(QStringLiteral("夜间"));
  start();
  // Due in the next second, after the start of the window's scheduled work.
  const QTime now = QTime::currentTime();
  const QTime due = QTime(now.hour(), now.minute(), now.second()).addSecs(1);
  saveBackupSchedule(master(), database, {ScheduleKind::Daily, due, {}}, folder.filePath(QStringLiteral("gone")));
  auto* problem = window->findChild<QLabel*>(QStringLiteral("scheduleProblem"));
  ASSERT_NE(problem, nullptr);
  EXPECT_TRUE(problem->text().isEmpty());
  while (QTime::currentTime() <= due) QThread::msleep(50);

  runPassNow(*window);
  EXPECT_TRUE(problem->text().contains(QStringLiteral("自动备份失败,路径不存在,数据库中文名夜间,")))
      << problem->text().toStdString();
  modals.whenShown<LogViewer>([](LogViewer& viewer) {
    EXPECT_TRUE(viewer.text()->toPlainText().contains(QStringLiteral("自动备份失败,路径不存在,数据库中文名夜间,")));
  });
  window->showLog();
  EXPECT_TRUE(problem->text().isEmpty());
}

// The toolbar's Alt letters on a server without account sets: each action on
// the selected row says there is none.
class ManagerToolbarTest : public ManagerWindowTest {
 protected:
  // Whether a shortcut of the window, made the active one first, took the key.
  bool pressAlt(int key) {
    window->activateWindow();
    if (!settles([&] { return QApplication::activeWindow() == window.get(); })) return false;
    return qt_sendShortcutOverrideEvent(window->windowHandle(), 0, key, Qt::AltModifier);
  }
  // A button's Alt letter clicks it a moment later: waits up to a second.
  static bool settles(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  }
};

TEST_F(ManagerToolbarTest, EveryAltLetterOfTheToolbarRunsItsAction) {
  start();
  const struct {
    int key;
    const char* says;
  } empty[] = {
      {Qt::Key_E, "没有要修改的数据库!"},     {Qt::Key_D, "没有要删除的数据库!"},
      {Qt::Key_B, "没有要备份的数据库!"},     {Qt::Key_H, "没有要恢复的数据库!"},
      {Qt::Key_Y, "没有要压缩的数据库!"},     {Qt::Key_C, "没有要自动备份的数据库!"},
      {Qt::Key_F, "没有要自动压缩的数据库!"},
  };
  for (const auto& c : empty) {
    messages->expectInformation(QString::fromUtf8(c.says));
    EXPECT_TRUE(pressAlt(c.key)) << c.says;
    EXPECT_TRUE(settles([&] { return messages->pending() == 0; })) << c.says;
  }
  modals.whenShown<AccountSetDialog>([](AccountSetDialog& d) { d.reject(); });
  EXPECT_TRUE(pressAlt(Qt::Key_N));
  EXPECT_TRUE(settles([&] { return modals.pending() == 0; }));
  modals.whenShown<LogViewer>([](LogViewer& d) { d.reject(); });
  EXPECT_TRUE(pressAlt(Qt::Key_S));
  EXPECT_TRUE(settles([&] { return modals.pending() == 0; }));
  // The clients' password is shown; a new one is set only when asked for.
  modals.whenShown<ClientPasswordDialog>([](ClientPasswordDialog& d) {
    EXPECT_TRUE(d.text().startsWith(QStringLiteral("客户端登录名:") + schema::kClientLogin)) << d.text().toStdString();
    d.reject();
  });
  EXPECT_TRUE(pressAlt(Qt::Key_P));
  EXPECT_TRUE(settles([&] { return modals.pending() == 0; }));
  // Every button shows on the bar, none behind its overflow arrow.
  auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
  ASSERT_NE(bar, nullptr);
  for (QAction* a : bar->actions()) {
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr) << a->text().toStdString();
    EXPECT_TRUE(button->isVisible() && bar->rect().contains(button->geometry())) << a->text().toStdString();
  }
  EXPECT_TRUE(pressAlt(Qt::Key_A));
  EXPECT_TRUE(pressAlt(Qt::Key_Q));
  EXPECT_TRUE(settles([&] { return !window->isVisible(); }));
}

// The detection dialog lists the instances found in six columns: the name
// and the notes at their own widths, the port, the release and the edition
// whole, the engine's text in the room the others leave (the private
// engine's whole), and every column within the dialog.
TEST(InstanceListDialogTest, ListsTheInstancesWithPortReleaseAndEngineWhole) {
  const InstanceRow system{QStringLiteral("DESKTOP-PC01\\STOCKDESK"), QStringLiteral("5432"), QStringLiteral("15.10"),
                           QStringLiteral("PostgreSQL 15.10 (Debian 15.10-0+deb12u1) on x86_64-pc-linux-gnu"),
                           QStringLiteral("PostgreSQL 15"), QString()};
  const InstanceRow engine{QStringLiteral("DESKTOP-PC01\\SDPRIVATE"), QStringLiteral("55432"), QStringLiteral("15.10"),
                           QStringLiteral("PostgreSQL 15.10"), QStringLiteral("PostgreSQL 15(本机私有实例)"), QString()};
  InstanceListDialog dialog({system, engine}, nullptr);
  dialog.show();
  QApplication::processEvents();
  const grid::DataGrid& grid = *dialog.grid();
  QStringList fields;
  for (const char* field : {"fwq", "dkh", "bdmc", "sjkglxt", "bbmc", "bz"}) fields << QString::fromLatin1(field);
  EXPECT_EQ(grid.columns(), fields);
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("fwq")), 150);
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("bz")), 88);
  const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  for (const InstanceRow& r : {system, engine}) {
    const struct {
      const char* field;
      QString text;
    } whole[] = {{"dkh", r.dkh}, {"bdmc", r.bdmc}, {"bbmc", r.bbmc}, {"sjkglxt", engine.sjkglxt}};
    for (const auto& c : whole) {
      EXPECT_LE(grid.fontMetrics().horizontalAdvance(c.text) + margin, grid.fieldWidth(QString::fromLatin1(c.field)))
          << c.field << " " << c.text.toStdString();
    }
  }
  const int last = grid.modelColumn(QStringLiteral("bz"));
  EXPECT_LE(grid.columnViewportPosition(last) + grid.columnWidth(last), grid.viewport()->width());
  EXPECT_EQ(grid.model()->rowCount(), 2);
}

// An instance of this computer that cannot be started stays in the list,
// with why it did not start and that it did not answer, where the
// administrator reads it whole.
TEST(InstanceListDialogTest, AnInstanceThatDidNotStartIsListedWithTheReason) {
  startup::LocalInstance missing{QStringLiteral("DESKTOP-PC01\\99/nosuch"), 1};
  missing.version = QStringLiteral("99");
  missing.cluster = QStringLiteral("nosuch");
  const QList<InstanceRow> rows = scanInstances({missing});
  ASSERT_EQ(rows.size(), 1);
  const InstanceRow& row = rows.first();
  EXPECT_EQ(row.fwq, missing.name);
  // Said in Chinese in the notes; the starting program's own words apart.
  EXPECT_EQ(row.bz, QStringLiteral("启动不成功:这个实例已经不存在 连接不成功 "));
  EXPECT_TRUE(row.tool.contains(QStringLiteral("99 nosuch"))) << row.tool.toStdString();
  EXPECT_TRUE(row.sjkglxt.isEmpty());

  InstanceListDialog dialog(rows, nullptr);
  dialog.show();
  QApplication::processEvents();
  const grid::DataGrid& grid = *dialog.grid();
  EXPECT_EQ(grid.model()->rowCount(), 1);
  const int cell = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  EXPECT_LE(grid.fontMetrics().horizontalAdvance(row.bz.trimmed()) + cell, grid.fieldWidth(QStringLiteral("bz")));
  ASSERT_TRUE(dialog.toolText()->isVisible());
  EXPECT_EQ(dialog.toolText()->toPlainText(), missing.name + QStringLiteral(" 启动时的提示:\n") + row.tool);
}

// When this computer's engine serves the office, the detection dialog says
// below the list how it runs, as the service manager tells it: a service
// that starts with the computer, and whether it runs now.
TEST(InstanceListDialogTest, SaysHowTheOfficeEngineRuns) {
  QTemporaryDir tools;
  ASSERT_TRUE(tools.isValid());
  const QString systemctl = tools.filePath(QStringLiteral("systemctl"));
  {
    QFile f(systemctl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ncase \"$*\" in *is-enabled*) echo enabled;; *is-active*) echo active;; esac\n");
  }
  QFile::setPermissions(systemctl, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  platform::ServiceManager services;
  services.systemctl = systemctl;
  services.loginctl = systemctl;
  services.asRoot = true;
  services.running = true;
  const InstanceRow office{startup::privateEngineName(), QStringLiteral("55432"), QStringLiteral("15.10"),
                           QStringLiteral("PostgreSQL 15.10"), QStringLiteral("PostgreSQL 15(办公室共用实例)"), QString()};
  {
    InstanceListDialog dialog({office}, nullptr, services);
    dialog.show();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.serviceText()->isVisible());
    EXPECT_EQ(dialog.serviceText()->text(),
              startup::privateEngineName() +
                  QStringLiteral("(办公室共用实例)的启动方式:随电脑启动(系统服务stockdesk-database.service,正在运行)"));
    EXPECT_LE(dialog.serviceText()->sizeHint().width(), dialog.width());
  }
  // Started by this tool alone: whether it runs now is said as well.
  services.systemctl.clear();
  for (const bool answered : {true, false}) {
    InstanceRow row = office;
    row.answered = answered;
    if (!answered) row.bz = QStringLiteral("连接不成功 ");
    InstanceListDialog dialog({row}, nullptr, services);
    EXPECT_EQ(dialog.serviceText()->text(),
              startup::privateEngineName() + QStringLiteral("(办公室共用实例)的启动方式:随数据库管理工具启动,") +
                  (answered ? QStringLiteral("现在正在运行") : QStringLiteral("现在没有运行")));
  }
  InstanceListDialog alone({office}, nullptr);
  alone.show();
  QApplication::processEvents();
  EXPECT_FALSE(alone.serviceText()->isVisible());
}

// The edition says whom the engine this program installs serves; an engine
// installed for the office is no private one.
TEST(InstanceListDialogTest, TheEditionSaysWhomTheEngineServes) {
  const struct {
    EngineKind kind;
    const char* edition;
  } cases[] = {
      {EngineKind::System, "PostgreSQL 15"},
      {EngineKind::OnlyThisComputer, "PostgreSQL 15(本机私有实例)"},
      {EngineKind::Office, "PostgreSQL 15(办公室共用实例)"},
  };
  for (const auto& c : cases) {
    InstanceRow row;
    ASSERT_TRUE(describeServerVersion(QStringLiteral("postgres (PostgreSQL) 15.10 (Debian 15.10-0+deb12u1)"), c.kind,
                                      row));
    EXPECT_EQ(row.bbmc, QString::fromUtf8(c.edition));
    EXPECT_EQ(row.bdmc, QStringLiteral("15.10"));
  }
}

// Why a cluster did not start, from what the starting program printed: in
// Chinese, short enough to read whole in the list.
TEST(InstanceListDialogTest, TheReasonAnInstanceDidNotStartIsSaidInChinese) {
  const struct {
    const char* printed;
    const char* reason;
  } cases[] = {
      {"Error: You must run this program as the cluster owner (postgres) or root",
       "权限不够,要以实例的所有者或root运行本工具"},
      {"Error: specified cluster '15 main' does not exist", "这个实例已经不存在"},
      {"2026-12-17 09:12:01.120 CST [4242] FATAL:  could not open file \"postmaster.pid\": Permission denied",
       "没有读写实例文件的权限"},
      {"LOG:  could not bind IPv4 address \"127.0.0.1\": Address already in use", "端口号已被其它程序占用"},
      {"FATAL:  could not write lock file \"postmaster.pid\": No space left on device", "磁盘空间不足"},
      {"pg_ctl: server did not start in time\nError: timed out", "启动超时"},
      {"execvp: No such file or directory", "没有找到启动实例的程序"},
      {"Error: /usr/lib/postgresql/15/bin/pg_ctl exited with status 1", "启动实例的程序报告了错误"},
  };
  const grid::DataGrid measure;
  for (const auto& c : cases) {
    const QString reason = startFailureReason(QString::fromUtf8(c.printed));
    EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.printed;
    EXPECT_LE(measure.fontMetrics().horizontalAdvance(QStringLiteral("启动不成功:") + reason +
                                                      QStringLiteral(" 连接不成功")),
              560)
        << c.printed;
  }
}

}  // namespace
}  // namespace sd::server
