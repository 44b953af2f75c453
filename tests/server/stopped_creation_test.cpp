#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <QLineEdit>

#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetDialog.h"
#include "server/AccountSetOperations.h"
#include "server/AccountSetRegistry.h"
#include "schema/CreationMarks.h"
#include "server/ManagerLeftovers.h"
#include "server/ManagerWindow.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

// 创建数据库 stopped midway (the manager killed, its computer down: its
// sessions to the server end and nothing of it runs any more): the firm's
// name is never held by a database that no window lists. The database being
// made was closed to the clients all along; the next start drops it, tells
// the administrator, and the name can be used again. A creation whose
// session still runs is another manager's, and is left alone.
namespace sd::server {
namespace {

using schema::CreationStep;
using schema::kCreatingPrefix;
using schema::setCreationProbe;

using namespace Qt::Literals::StringLiterals;

// What a stop of the manager does to the code that was running.
struct CreatorStopped {};

class StoppedCreationTest : public test::ServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    qputenv("STOCKDESK_DATA_DIR", folder.filePath(u"data"_s).toUtf8());
    schema::ensureClientLogin(master());
    db::Connection::open(kManagerConnection, masterParams());
  }
  void TearDown() override {
    setCreationProbe({});
    schema::setMakingProbe({});
    db::Connection::remove(kManagerConnection);
  }

  // The session of the manager that creates (not the suite's own, which
  // plays the next start).
  static db::Connection creator() { return db::Connection::open(u"creator"_s, masterParams()); }
  // Ends every session of the creating manager, as its stop does: its
  // session to the master database and any it has in the set being made.
  static void endCreator(const QString& making) {
    const int pid = db::Connection(u"creator"_s).scalar(u"select pg_backend_pid()"_s).toInt();
    master().scalar(u"select pg_terminate_backend(?::integer, 5000)"_s, {pid});
    master().query(u"select pg_terminate_backend(pid, 5000) from pg_stat_activity where datname = ?"_s, {making});
  }
  static QString markedCreation() {
    const std::optional<db::Row> r = master().queryOne(u"select creating from sd_creation_marks"_s);
    return r ? r->value(0).toString() : QString();
  }
  static int creationMarks() { return master().scalar(u"select count(*) from sd_creation_marks"_s).toInt(); }

  void startManager() {
    ManagerWindow window;
    const db::ConnectionParams p = masterParams();
    window.start({u"test"_s, p.user, ServerAddress{p.host, p.port}, p}, folder.filePath(u"rz.txt"_s));
  }

  QTemporaryDir folder;
  test::ScriptedMessagesScope messages;
  test::ModalDriver modals;
};

TEST_F(StoppedCreationTest, AStopAtAnyStepLeavesNoUnlistedSetAndTheNextStartFreesTheName) {
  enum class Point { Marked, Created, TemplateMade, Listed };
  const struct {
    const char* what;
    Point point;
    bool made;  // a database was there to drop
  } cases[] = {
      {"the mark written, no database yet", Point::Marked, false},
      {"the database created, nothing in it", Point::Created, true},
      {"the template made in it", Point::TemplateMade, true},
      {"renamed, opened and listed, not committed", Point::Listed, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString ztmc = u"华东商贸 二〇二六年十二月 分店%1"_s.arg(++n);
    const QString sjkmc = test::uniqueDatabaseName(u"stopped"_s);
    const db::Connection admin = creator();
    // Where the set being made could be reached, at the stop.
    QString clientInMaking = u"?"_s;
    const auto stop = [&](const QString& making) {
      if (!making.isEmpty()) clientInMaking = failureAsClient(making, u"select 1"_s);
      endCreator(making);
      throw CreatorStopped{};
    };
    if (c.point == Point::Marked || c.point == Point::Listed) {
      const CreationStep at = c.point == Point::Marked ? CreationStep::Marked : CreationStep::Listed;
      setCreationProbe([&](CreationStep step, const db::Connection&) {
        if (step == at) stop(c.point == Point::Listed ? sjkmc : QString());
      });
    } else {
      const schema::MakingPoint at =
          c.point == Point::Created ? schema::MakingPoint::Empty : schema::MakingPoint::Complete;
      schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
        if (point == at) stop(name);
      });
    }
    EXPECT_THROW(createAccountSet(admin, ztmc, sjkmc, u"备注"_s, schema::templateScript()), CreatorStopped);
    setCreationProbe({});
    schema::setMakingProbe({});
    db::Connection::remove(admin.name());

    // What the stop left: the mark and, closed to the clients, the database
    // it names; nothing under the firm's name, nothing listed.
    EXPECT_EQ(creationMarks(), 1);
    const QString making = markedCreation();
    EXPECT_TRUE(making.startsWith(kCreatingPrefix));
    EXPECT_EQ(schema::databaseExists(master(), making), c.made);
    if (c.point != Point::Marked) { EXPECT_NE(clientInMaking, QString()); }
    EXPECT_FALSE(schema::databaseExists(master(), sjkmc));
    EXPECT_FALSE(readAccountSet(master(), sjkmc));

    messages->expectInformation(u"上次创建数据库时数据库管理程序中断了,数据库没有创建完成。\n数据库中文名:"_s + ztmc +
                                u",数据库英文名:"_s + sjkmc + u"\n"_s +
                                (c.made ? u"没有创建完成的数据库已经删除,"_s : u"数据库还没有建立,"_s) +
                                u"这个数据库英文名可以重新使用,请重新创建数据库。"_s);
    startManager();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(creationMarks(), 0);
    EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
    EXPECT_FALSE(schema::databaseExists(master(), sjkmc));
    EXPECT_FALSE(databaseNameTaken(master(), sjkmc));
    EXPECT_FALSE(accountSetNameTaken(master(), ztmc));
    // A second start finds nothing to tell.
    startManager();

    // The names serve again, for a set the clients use.
    createAccountSet(master(), ztmc, sjkmc, u"备注"_s, schema::templateScript());
    EXPECT_TRUE(readAccountSet(master(), sjkmc));
    EXPECT_EQ(failureAsClient(sjkmc, u"select count(*) from sp_spb"_s), QString());
    EXPECT_EQ(creationMarks(), 0);
    EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
    deleteAccountSet(master(), sjkmc);
  }
}

// 创建数据库 whose sessions the server ends midway (an engine restart, an
// administrator ending sessions) while the manager runs on: one message says
// what became of the set, none blames a stopped manager, and the name
// serves again.
TEST_F(StoppedCreationTest, ACreationCutByTheServerIsToldInOneMessage) {
  ManagerWindow window;
  const db::ConnectionParams p = masterParams();
  window.start({u"test"_s, p.user, ServerAddress{p.host, p.port}, p}, folder.filePath(u"rz.txt"_s));
  const QString ztmc = u"华东商贸 二〇二六年十二月 总店"_s;
  // Letters and digits, as the dialog takes them.
  const QString sjkmc = test::uniqueDatabaseName(u"cut"_s).remove(u'_');
  const int manager = db::Connection(kManagerConnection).scalar(u"select pg_backend_pid()"_s).toInt();
  schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
    if (point != schema::MakingPoint::Complete) return;
    master().scalar(u"select pg_terminate_backend(?::integer, 5000)"_s, {manager});
    master().query(u"select pg_terminate_backend(pid, 5000) from pg_stat_activity where datname = ?"_s, {name});
  });
  messages->expectInformation(u"创建数据库时与数据库服务器的连接中断了(数据库服务器结束了连接,或重新启动了)。\n"
                              "数据库中文名:"_s + ztmc + u",数据库英文名:"_s + sjkmc +
                              u"\n数据库没有创建完成,没有创建完成的数据库已经删除,这个数据库英文名可以重新使用,"
                              "请重新创建数据库。"_s);
  modals.whenShown<AccountSetDialog>([&](AccountSetDialog& dialog) {
    dialog.nameBox()->setText(ztmc);
    dialog.databaseBox()->setText(sjkmc);
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());  // the boxes stay for another try
    dialog.reject();
  });
  window.createAccountSets();
  schema::setMakingProbe({});
  EXPECT_EQ(modals.shown(), 1);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(creationMarks(), 0);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
  EXPECT_FALSE(schema::databaseExists(master(), sjkmc));
  EXPECT_FALSE(databaseNameTaken(master(), sjkmc));
  EXPECT_LT(window.list()->findRow(u"sjkmc"_s, sjkmc), 0);
  EXPECT_TRUE(db::Connection(kManagerConnection).probe());
}

// Another manager starting while a creation runs (the set complete but not
// yet listed) leaves it alone and says so; the name counts as taken
// meanwhile, and the creation ends as it would have.
TEST_F(StoppedCreationTest, AStartDuringACreationLeavesItAlone) {
  const QString ztmc = u"华东商贸 二〇二六年十二月 总店"_s;
  const QString sjkmc = test::uniqueDatabaseName(u"running"_s);
  const db::Connection admin = creator();
  const QDateTime began = QDateTime::currentDateTime().addSecs(-1);
  int seen = 0;
  schema::setMakingProbe([&](const QString& name, schema::MakingPoint point) {
    if (point != schema::MakingPoint::Complete) return;
    ++seen;
    QTemporaryDir notes;
    const Leftovers found = removeLeftovers(master(), notes.path());
    EXPECT_TRUE(found.creations.isEmpty());
    EXPECT_EQ(found.databases, QStringList());
    ASSERT_EQ(found.creationsUnderWay.size(), 1);
    EXPECT_EQ(found.creationsUnderWay[0].database, sjkmc);
    EXPECT_EQ(found.creationsUnderWay[0].ztmc, ztmc);
    EXPECT_GE(found.creationsUnderWay[0].started, began);
    EXPECT_LE(found.creationsUnderWay[0].started, QDateTime::currentDateTime());
    messages->expectInformation(u"数据库正在创建,创建开始于"_s +
                                found.creationsUnderWay[0].started.toString(u"yyyy-MM-dd hh:mm:ss"_s) +
                                u",由另一个数据库管理程序进行,这次启动没有处理。\n数据库中文名:"_s + ztmc +
                                u",数据库英文名:"_s + sjkmc);
    startManager();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_TRUE(schema::databaseExists(master(), name));
    EXPECT_TRUE(databaseNameTaken(master(), sjkmc.toUpper()));
    // Nor can a client take the mark away.
    EXPECT_EQ(failureAsClient(masterParams().database, u"delete from sd_creation_marks"_s), u"42501"_s);
  });
  createAccountSet(admin, ztmc, sjkmc, QString(), schema::templateScript());
  schema::setMakingProbe({});
  db::Connection::remove(admin.name());
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(readAccountSet(master(), sjkmc));
  EXPECT_EQ(failureAsClient(sjkmc, u"select count(*) from sp_spb"_s), QString());
  EXPECT_EQ(creationMarks(), 0);
  EXPECT_EQ(databasesLike(u"sd_"_s), QStringList());
  deleteAccountSet(master(), sjkmc);
}

}  // namespace
}  // namespace sd::server
