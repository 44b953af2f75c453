/*
 * Checks the table that lists account sets and the call that ends a database's connections, both
 * against a real server. The first test creates the table, fills a row and creates it again to
 * show that the row survives, then checks the columns and the key. The second opens an extra
 * connection and has the first one end it.
 */
#include <gmock/gmock.h>

#include "schema/MasterDatabase.h"
#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

// The suite's own database stands in for the server's maintenance database.
class MasterDatabaseTest : public test::DatabaseTest {};

TEST_F(MasterDatabaseTest, CreatesTheAccountSetListOnce) {
  EXPECT_FALSE(schema::masterTableExists(conn()));
  schema::ensureMasterObjects(conn());
  EXPECT_TRUE(schema::masterTableExists(conn()));
  conn().exec(QStringLiteral("insert into tvl_sp_ztglb (sjkmc, ztmc, yycx, bbh, bz) "
                             "values (?, ?, ?, ?, ?)"),
              {QStringLiteral("stockdesk30618"), QStringLiteral("数据库(自动)"),
               QStringLiteral("stockdesk"), QStringLiteral("V3.06.18"), QString()});
  // Running it again keeps the rows.
  schema::ensureMasterObjects(conn());
  // The row was stored in lower case and is looked up in upper case, so the name must compare
  // without regard to case.
  EXPECT_EQ(conn().scalar(QStringLiteral("select ztmc from tvl_sp_ztglb where sjkmc = ?"),
                          {QStringLiteral("STOCKDESK30618")})
                .toString(),
            QStringLiteral("数据库(自动)"));

  const db::Rows cols = conn().query(QStringLiteral(
      "select column_name from information_schema.columns where table_name = 'tvl_sp_ztglb' "
      "order by ordinal_position"));
  QStringList names;
  for (const db::Row& r : cols) names << r.value(0).toString();
  // Names and positions are both fixed here, so a column added or moved in the table needs the
  // same change in this list.
  EXPECT_EQ(names, QStringList({"sjkmc", "ztmc", "yycx", "bbh", "bz", "bf_bs", "bf_sj", "bf_rq",
                                "bf_lj", "bf_bz", "ys_bs", "ys_sj", "ys_rq", "ys_bz"}));
  // The database name is the key.
  EXPECT_THROW(conn().exec(QStringLiteral("insert into tvl_sp_ztglb (sjkmc) values (?)"),
                           {QStringLiteral("stockdesk30618")}),
               db::DbError);
}

TEST_F(MasterDatabaseTest, KillEndsTheOtherConnectionsOnly) {
  schema::ensureMasterObjects(conn());
  const db::Connection other = openExtra(QStringLiteral("other"));
  ASSERT_TRUE(other.probe());
  // The count is 1 because the calling connection is spared, though it is on the same database.
  EXPECT_EQ(schema::killConnections(conn(), databaseName()), 1);
  EXPECT_FALSE(other.probe());
  EXPECT_TRUE(conn().probe());
  db::Connection::remove(QStringLiteral("other"));
}

}  // namespace
}  // namespace sd
