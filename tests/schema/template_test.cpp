/*
 * Tests how the template script is written to the data folder and how an account set database is
 * created from it, including the cases that must be refused. The script read back from the
 * installed file is handed to the creating function together with a maintenance connection, and
 * the new database is then opened separately to look inside.
 */
#include <QFile>
#include <QTemporaryDir>

#include "core/platform/DataFolder.h"
#include "core/db/Transaction.h"
#include "schema/AccountSetTemplate.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/TestServer.h"

namespace sd {
namespace {

class TemplateTest : public test::DatabaseTest {
 protected:
  static db::Connection master() { return test::openMaintenance(QStringLiteral("master-test")); }
};

TEST_F(TemplateTest, InstallWritesTheScriptIntoTheDataFolder) {
  const QString path = schema::installTemplateFile(platform::dataFolder());
  EXPECT_TRUE(path.endsWith(QStringLiteral("/stockdesk.sys")));
  EXPECT_EQ(schema::readTemplateFile(path), schema::templateScript());
  EXPECT_FALSE(schema::templateFiles().isEmpty());
  // A second install leaves the identical file as it is.
  EXPECT_EQ(schema::installTemplateFile(platform::dataFolder()), path);
}

TEST_F(TemplateTest, AccountSetHasTheTemplateObjectsAndChineseOrdering) {
  const db::Connection m = master();
  // The Chinese prefix puts a name outside ASCII through creating, opening and dropping.
  const QString name = test::uniqueDatabaseName(QStringLiteral("账套"));
  const QString script = schema::readTemplateFile(schema::installTemplateFile(platform::dataFolder()));
  schema::createAccountSetDatabase(m, name, script);

  db::ConnectionParams p = test::serverParams(name);
  const db::Connection set = db::Connection::open(QStringLiteral("created"), p);
  EXPECT_EQ(set.scalar(QStringLiteral("select count(*) from pg_extension where extname in "
                                      "('citext','pg_trgm')"))
                .toInt(),
            2);
  // By pinyin the order is a, li, zhang. Plain code point order would give the exact reverse, so
  // this result proves the Chinese collation.
  const db::Rows rows = set.query(QStringLiteral(
      "select x from (values ('张三'::citext), ('阿明'), ('李四')) v(x) order by x"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("阿明"));
  EXPECT_EQ(rows[1].value(0).toString(), QStringLiteral("李四"));
  EXPECT_EQ(rows[2].value(0).toString(), QStringLiteral("张三"));
  // PostgreSQL does not drop a database that still has sessions unless forced, so this connection
  // goes before the drop below.
  db::Connection::remove(QStringLiteral("created"));

  // The same name again is refused and the existing database stays.
  EXPECT_THROW(schema::createAccountSetDatabase(m, name, script), db::DbError);
  EXPECT_TRUE(schema::databaseExists(m, name));
  schema::dropDatabase(m, name);
  EXPECT_FALSE(schema::databaseExists(m, name));
  db::Connection::remove(m.name());
}

TEST_F(TemplateTest, FailedScriptLeavesNoDatabase) {
  const db::Connection m = master();
  const QString name = test::uniqueDatabaseName(QStringLiteral("broken"));
  // The first statement is valid and the second fails, so the error comes when the script is
  // already partly run.
  EXPECT_THROW(schema::createAccountSetDatabase(
                   m, name, QStringLiteral("create table a (x int); select * from missing;")),
               db::DbError);
  EXPECT_FALSE(schema::databaseExists(m, name));
  // Names that cannot be database names never reach the server.
  EXPECT_THROW(schema::quoteIdentifier(QString()), db::DbError);
  // Seventy letters exceed PostgreSQL's limit of 63 bytes for a name.
  EXPECT_THROW(schema::quoteIdentifier(QString(70, QLatin1Char('a'))), db::DbError);
  // A quote inside a name is doubled, so it cannot end the quoted identifier early.
  EXPECT_EQ(schema::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
  db::Connection::remove(m.name());
}

}  // namespace
}  // namespace sd
