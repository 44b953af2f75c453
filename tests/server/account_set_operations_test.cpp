#include <gtest/gtest.h>

#include <QFile>

#include "core/db/Transaction.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetNames.h"
#include "server/AccountSetOperations.h"
#include "server/AccountSetRegistry.h"
#include "tests/server/ServerTest.h"
#include "tests/support/TestServer.h"

namespace sd::server {
namespace {

class AccountSetOperationsTest : public test::ServerTest {};

TEST_F(AccountSetOperationsTest, TheClientsLoginWorksInANewAccountSetAndHasNoOtherPower) {
  const QString database = test::uniqueDatabaseName(QStringLiteral("new"));
  createAccountSet(master(), QStringLiteral("新账套"), database, QStringLiteral("备注"), schema::templateScript());
  const std::optional<AccountSetRow> row = readAccountSet(master(), database);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->ztmc, QStringLiteral("新账套"));
  EXPECT_EQ(row->bz, QStringLiteral("备注"));
  ensureClientPassword(master());
  EXPECT_TRUE(schema::clientLoginHasPassword(master()));
  EXPECT_FALSE(ensureClientPassword(master()));  // given once, never changed behind the clients' back

  db::ConnectionParams asClient = paramsOf(database);
  asClient.user = schema::kClientLogin;  // the test server trusts its logins
  db::ConnectionParams clientOnMaster = masterParams();
  clientOnMaster.user = schema::kClientLogin;
  const db::Connection set = db::Connection::open(QStringLiteral("client-set"), asClient);
  const db::Connection list = db::Connection::open(QStringLiteral("client-list"), clientOnMaster);
  const struct {
    const db::Connection& on;
    const char* sql;
    bool allowed;
  } cases[] = {
      {set, "select count(*) from sp_xtbb", true},
      {set, "alter table sp_spb add column zd0001 citext", true},  // user-defined goods columns
      {set, "alter table sp_spb drop column zd0001", true},
      {set, "truncate table sp_dqb", true},  // data clearing
      {set, "delete from sp_sjqkb", true},
      {set, "truncate table sp_spkclslsb restart identity", true},
      {set, "select nextval(pg_get_serial_sequence('sp_spb', 'id'))", true},
      {list, "select count(*) from tvl_sp_ztglb", true},  // the account-set picker
      {set, "copy (select 1) to program 'true'", false},
      {set, "select pg_read_file('PG_VERSION')", false},
      {set, "create role t_intruder", false},
      {set, "create database t_intruder", false},
      {list, "delete from tvl_sp_ztglb", false},
      {list, "select tvlcn_killspid('postgres')", false},
  };
  for (const auto& c : cases) {
    bool ran = true;
    try {
      c.on.exec(QString::fromUtf8(c.sql));
    } catch (const db::DbError&) {
      ran = false;
    }
    EXPECT_EQ(ran, c.allowed) << c.sql;
  }
  db::Connection::remove(set.name());
  db::Connection::remove(list.name());

  // The database itself is the administrator's: nobody is connected to it,
  // so only the right is missing when the login may not drop, close or
  // rename it.
  const QString ident = schema::quoteIdentifier(database);
  const QString statements[] = {
      QStringLiteral("drop database ") + ident,
      QStringLiteral("drop database ") + ident + QStringLiteral(" with (force)"),
      QStringLiteral("alter database ") + ident + QStringLiteral(" connection limit 0"),
      QStringLiteral("alter database ") + ident + QStringLiteral(" allow_connections false"),
      QStringLiteral("alter database ") + ident + QStringLiteral(" rename to ") +
          schema::quoteIdentifier(database + QStringLiteral("_x")),
      QStringLiteral("alter database ") + ident + QStringLiteral(" owner to ") +
          schema::quoteIdentifier(schema::kClientLogin),
  };
  for (const QString& sql : statements) {
    EXPECT_EQ(failureAsClient(masterParams().database, sql), QStringLiteral("42501")) << sql.toStdString();
  }
  EXPECT_TRUE(schema::databaseExists(master(), database));
  EXPECT_EQ(failureAsClient(database, QStringLiteral("select count(*) from sp_xtbb")), QString());

  // No other login may even connect to it.
  master().exec(
      QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 't_other') then "
                     "create role t_other login; end if; end $$"));
  db::ConnectionParams other = paramsOf(database);
  other.user = QStringLiteral("t_other");
  EXPECT_THROW(db::Connection::open(QStringLiteral("other"), other), db::DbError);
}

TEST_F(AccountSetOperationsTest, DeleteEndsTheClientsConnectionsAndCanBeRepeated) {
  const QString database = makeAccountSet(QStringLiteral("删除"));
  const db::Connection client = db::Connection::open(QStringLiteral("client"), paramsOf(database));
  {
    // A client in the middle of its work, holding a lock.
    db::Transaction tx(client);
    client.exec(QStringLiteral("lock table sp_spb"));
    deleteAccountSet(master(), database);
  }
  EXPECT_FALSE(schema::databaseExists(master(), database));
  EXPECT_FALSE(readAccountSet(master(), database));
  EXPECT_FALSE(client.probe());
  db::Connection::remove(client.name());

  // A delete that stopped after the drop is finished by the next one.
  const QString second = makeAccountSet(QStringLiteral("删除二"));
  schema::dropDatabase(master(), second);
  deleteAccountSet(master(), second);
  EXPECT_FALSE(readAccountSet(master(), second));
}

// Only a superuser gives the clients' login a new password; anyone else is
// told so and the password stays. A server the manager did not install is
// described by its own settings: the test server listens on its socket only.
TEST_F(AccountSetOperationsTest, OnlyASuperuserGivesTheClientsANewPassword) {
  schema::ensureClientLogin(master());
  const auto verifier = [&] {
    return master().scalar(QStringLiteral("select coalesce(rolpassword, '') from pg_authid where rolname = ?"),
                           {schema::kClientLogin}).toString();
  };
  const QString before = verifier();
  db::ConnectionParams asClient = masterParams();
  asClient.user = schema::kClientLogin;  // the test server trusts its logins
  const db::Connection client = db::Connection::open(QStringLiteral("client-renew"), asClient);
  try {
    renewClientPassword(client);
    ADD_FAILURE() << "the clients' login gave itself a password";
  } catch (const db::DbError& e) {
    ADD_FAILURE() << e.what();
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("只有数据库的超级用户才能设置客户端的密码!"));
  }
  db::Connection::remove(client.name());
  EXPECT_EQ(verifier(), before);

  const QString said = serverAccessNotice(master());
  EXPECT_TRUE(said.startsWith(QStringLiteral("这台服务器只接受这台电脑的连接(listen_addresses为“”):")))
      << said.toStdString();
}

// The clients' password is kept where the administrator reads it again and
// nobody else: not the clients' login, not the server's log (even a session
// that logs every statement). A password set elsewhere since is not shown.
TEST_F(AccountSetOperationsTest, TheClientsPasswordIsKeptForTheAdministratorAlone) {
  master().exec(QStringLiteral("set log_statement = 'all'"));
  const QString password = renewClientPassword(master());
  master().exec(QStringLiteral("reset log_statement"));
  EXPECT_EQ(schema::keptClientPassword(master()), password);
  const QString text = currentPasswordText(master());
  EXPECT_TRUE(text.startsWith(QStringLiteral("客户端登录名:") + schema::kClientLogin + QStringLiteral("\n现在的密码:") +
                              password + QLatin1Char('\n')))
      << text.toStdString();

  db::ConnectionParams asClient = masterParams();
  asClient.user = schema::kClientLogin;  // the test server trusts its logins
  const db::Connection client = db::Connection::open(QStringLiteral("client-peek"), asClient);
  EXPECT_THROW(client.scalar(QStringLiteral("select password from sd_client_password")), db::DbError);
  EXPECT_THROW(schema::keptClientPassword(client), db::DbError);
  try {
    currentPasswordText(client);
    ADD_FAILURE() << "the clients' login read its password";
  } catch (const db::DbError& e) {
    ADD_FAILURE() << e.what();
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("只有数据库的超级用户才能查看客户端的密码!"));
  }
  db::Connection::remove(client.name());

  const QString logFile = qEnvironmentVariable("STOCKDESK_TEST_PGDATA") + QStringLiteral("/data/server.log");
  QFile log(logFile);
  if (log.open(QIODevice::ReadOnly)) {
    EXPECT_FALSE(log.readAll().contains(password.toUtf8())) << "the password is in the server's log";
  }

  schema::setLoginPassword(master(), schema::kClientLogin, QStringLiteral("set by hand 2026"));
  EXPECT_EQ(schema::keptClientPassword(master()), std::nullopt);
  const QString unknown = currentPasswordText(master());
  EXPECT_TRUE(unknown.contains(QStringLiteral("无法显示"))) << unknown.toStdString();
  EXPECT_FALSE(unknown.contains(password));
}

// The clients' password is announced for other computers only where they
// can connect at all.
TEST(ClientPasswordTest, OtherComputersConnectOnlyToAnAddressBeyondThisComputer) {
  const struct {
    const char* listen;
    bool others;
  } cases[] = {
      {"", false},  // the Unix socket only
      {"localhost", false},
      {"127.0.0.1", false},
      {"127.0.0.1, ::1", false},
      {"LOCALHOST,127.0.1.1", false},
      {"*", true},
      {"0.0.0.0", true},
      {"::", true},
      {"192.168.1.20", true},
      {"localhost, 10.0.0.2", true},
      {"server.example.com", true},
  };
  for (const auto& c : cases) EXPECT_EQ(acceptsOtherComputers(QString::fromUtf8(c.listen)), c.others) << c.listen;
}

TEST(AccountSetNamesTest, DatabaseNamesAndFileNameParts) {
  const struct {
    const char* name;
    const char* problem;
  } names[] = {
      {"abc123", ""},
      {"A", ""},
      {"", "数据库英文名不能为空!"},
      {"1abc", "数据库英文名只能是英文开头,英文或数字的组合!"},
      {"_abc", "数据库英文名只能是英文开头,英文或数字的组合!"},
      {"账套", "数据库英文名只能是英文开头,英文或数字的组合!"},
      {"ab c", "数据库英文名只能是英文开头,英文或数字的组合!"},
      {"ab-c", "数据库英文名只能是英文开头,英文或数字的组合!"},
      {"abc\"; drop", "数据库英文名只能是英文开头,英文或数字的组合!"},
  };
  for (const auto& n : names) {
    EXPECT_EQ(databaseNameProblem(QString::fromUtf8(n.name)), QString::fromUtf8(n.problem)) << n.name;
  }
  EXPECT_EQ(databaseNameProblem(QString(64, QLatin1Char('a'))), QStringLiteral("数据库英文名太长!"));

  const struct {
    const char* name;
    const char* part;
  } files[] = {
      {"数据库(自动)", "数据库(自动)"}, {"a/b\\c", "a_b_c"},   {"../../etc/passwd", "___.._etc_passwd"},
      {"x:*?\"<>|y", "x_______y"},      {" 名\t称 ", "名_称"}, {"", "_"},
  };
  for (const auto& f : files) EXPECT_EQ(fileNamePart(QString::fromUtf8(f.name)), QString::fromUtf8(f.part)) << f.name;
}

}  // namespace
}  // namespace sd::server
