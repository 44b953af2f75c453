#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QSqlDatabase>

#include "core/db/Connections.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainWindow.h"
#include "core/ui/Messages.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/GoodsWindows.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

// The suite's account set reached as the clients reach theirs: through
// their login, a member of the owner role, with the owner's rights on the
// tables. The test server's superuser ("admin") changes the rights.
class RefusedRightTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    const db::Connection a = admin();
    // Another test program may be making the login at the same moment.
    try {
      schema::ensureClientLogin(a);
    } catch (const db::DbError&) {
      schema::ensureClientLogin(a);
    }
    const QString owner = schema::quoteIdentifier(schema::kOwnerRole);
    a.exec(u"grant usage on schema public to "_s + owner);
    a.exec(u"grant all on all tables in schema public to "_s + owner);
    a.exec(u"grant all on all sequences in schema public to "_s + owner);
    db::ConnectionParams client = sd::test::serverParams(databaseName());
    client.user = schema::kClientLogin;  // the test server trusts its logins
    db::openConnection(db::ConnectionRole::AccountSet, client);
  }
  static void TearDownTestSuite() {
    db::Connection::remove(u"admin"_s);
    DatabaseTest::TearDownTestSuite();
  }
  static db::Connection admin() {
    if (QSqlDatabase::contains(u"admin"_s)) return db::Connection(u"admin"_s);
    return openExtra(u"admin"_s);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    registerGoodsWindows();
    stock::registerStockWindows();
    registerDocumentGoodsServices();
  }

  // Runs `action` in a main window: whether its window stayed open (a
  // window that failed closes itself once its opening is over).
  static bool opens(const QString& action) {
    ui::MainWindow main;
    main.show();
    main.runAction(action);
    QApplication::processEvents();
    const QMdiSubWindow* frame = main.findChildWindow(ui::findAction(action)->className);
    return frame && frame->isVisible();
  }

  sd::test::ScriptedMessagesScope messages;
};

// Windows of three designs, each refused a table it reads as it opens: the
// message names the table instead of blaming the connection, and a list
// window stays closed (a report stays open with its list empty). Given the
// right back, each opens without a word.
TEST_F(RefusedRightTest, WindowsNameTheTableTheyMayNotRead) {
  const struct {
    const char* action;
    const char* table;
    bool closes;
  } windows[] = {
      {"jcxx_spxx", "sp_spb", true},      // 商品信息: a master-data list
      {"kcgl_sprkgl", "sp_sprkb", true},  // 其它入库管理: a document list
      {"kcgl_sprkmxb", "sp_spb", false},  // 其它入库明细表: a report
  };
  const QString owner = schema::quoteIdentifier(schema::kOwnerRole);
  for (const auto& w : windows) {
    SCOPED_TRACE(w.action);
    const QString action = QString::fromLatin1(w.action);
    const QString table = QString::fromLatin1(w.table);
    admin().exec(u"revoke select on "_s + table + u" from "_s + owner);
    messages->expectInformation(u"本系统的数据库用户没有使用表"_s + table + u"的权限,请与系统管理员联系!"_s);
    EXPECT_EQ(opens(action), !w.closes);
    EXPECT_EQ(messages->pending(), 0);
    admin().exec(u"grant select on "_s + table + u" to "_s + owner);
    EXPECT_TRUE(opens(action));
  }
}

// Any other failure keeps the window's own sentence.
TEST_F(RefusedRightTest, OtherFailuresKeepTheSentenceOfTheConnection) {
  admin().exec(u"alter table sp_spb rename to sp_spb_away"_s);
  messages->expectInformation(ui::kConnectionLost);
  EXPECT_FALSE(opens(u"jcxx_spxx"_s));
  admin().exec(u"alter table sp_spb_away rename to sp_spb"_s);
}

}  // namespace
}  // namespace sd::goods
