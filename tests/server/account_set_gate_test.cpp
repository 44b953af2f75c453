#include <gtest/gtest.h>

#include "core/db/Connections.h"
#include "core/db/DbError.h"
#include "core/startup/LoginService.h"
#include "schema/AccountSetOwnership.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetOperations.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServer.h"

namespace sd::server {
namespace {

using namespace Qt::Literals::StringLiterals;

class AccountSetGateTest : public test::ServerTest {
 protected:
  test::ScriptedMessagesScope messages;
};

// A table and a function of an account set handed to a role the clients'
// login is no member of (as a restore by hand as another user leaves them):
// the login names both before anything is written, and a statement that
// meets one names it instead of an error code.
TEST_F(AccountSetGateTest, ObjectsTheClientsCannotUseAreNamedAtLoginAndNothingIsWritten) {
  const QString database = test::uniqueDatabaseName(u"owners"_s);
  createAccountSet(master(), u"归属"_s, database, QString(), schema::templateScript());
  const QString stranger = test::uniqueDatabaseName(u"t_stranger"_s);
  const QString function = u"sp_draw_number(text, text, text, text, integer, text, text)"_s;
  const db::Connection admin = db::Connection::open(u"admin"_s, paramsOf(database));
  admin.exec(u"create role "_s + schema::quoteIdentifier(stranger));
  for (const QString& object : {u"table sp_dqb"_s, u"function "_s + function}) {
    admin.exec(u"alter "_s + object + u" owner to "_s + schema::quoteIdentifier(stranger));
  }

  db::ConnectionParams asClient = paramsOf(database);
  asClient.user = schema::kClientLogin;  // the test server trusts its logins
  const db::Connection client = db::openConnection(db::ConnectionRole::AccountSet, asClient);
  const QStringList named = schema::objectsNotOwned(client);
  ASSERT_EQ(named.size(), 2) << named.join(u' ').toStdString();
  EXPECT_TRUE(named.contains(u"表sp_dqb"_s));
  EXPECT_TRUE(named.filter(u"函数sp_draw_number("_s).size() == 1) << named.join(u' ').toStdString();
  EXPECT_EQ(schema::objectsNotOwned(admin), QStringList());  // a superuser can use everything
  try {
    client.exec(u"select count(*) from sp_dqb"_s);
    ADD_FAILURE() << "read a table of another owner";
  } catch (const db::DbError& e) {
    EXPECT_EQ(db::operatorText(e), u"本系统的数据库用户没有使用表sp_dqb的权限,请与系统管理员联系!"_s);
  }

  const auto written = [&] {
    return admin.scalar(u"select (select count(*) from sp_gsxxb) + (select count(*) from sp_czrzb)"_s).toInt();
  };
  const int before = written();
  startup::LoginService service;
  messages->expectInformation(schema::notOwnedRefusal(named));
  const startup::LoginFormState state = service.prepareShow(u"00000"_s);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_TRUE(state.companies.isEmpty());
  EXPECT_TRUE(state.operatorCode.isEmpty());
  EXPECT_EQ(written(), before);

  // Given back, the account set opens.
  for (const QString& object : {u"table sp_dqb"_s, u"function "_s + function}) {
    admin.exec(u"alter "_s + object + u" owner to "_s + schema::quoteIdentifier(schema::kOwnerRole));
  }
  admin.exec(u"drop role "_s + schema::quoteIdentifier(stranger));
  EXPECT_FALSE(service.prepareShow(u"00000"_s).companies.isEmpty());
  db::closeConnection(db::ConnectionRole::AccountSet);
  db::Connection::remove(admin.name());
}

}  // namespace
}  // namespace sd::server
