/*
 * Checks the operation log against four fixed rows in sp_czrzb, first the queries built from a
 * filter and then the window that shows their rows. SetUp signs in the administrator and refills
 * the table, so both tests start from the same ids. The filter test reduces a query's result to
 * its ids, while the window test creates one window per user, because the rights of the signed-in
 * user decide which buttons it shows.
 */
#include <QToolButton>

#include "admin/OperationLogQuery.h"
#include "admin/OperationLogWindow.h"
#include "core/session/Session.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

class OperationLogTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    conn().exec(QStringLiteral("delete from sp_czrzb"));
    // The times lie on both sides of midnight: rows 2 and 3 are the first and last moments of
    // March 1, rows 1 and 4 the nearest ones outside it. A day limit that is off at either end
    // changes the expected ids.
    conn().exec(QStringLiteral(
        "insert into sp_czrzb (id, czrq, czybh, czyxm, nrms, jsjmc, ipdz) values "
        "(1, '2026-02-28 23:59:59.999', '00001', '张三', '登录系统', 'PC-A', '10.0.0.1'),"
        "(2, '2026-03-01 00:00:00', '00001', '张三', '退出系统', 'PC-A', '10.0.0.1'),"
        "(3, '2026-03-01 23:59:59.999', '00012', '李四', '登录系统', 'pc-b', '10.0.0.12'),"
        "(4, '2026-03-02 00:00:00', '00000', '管理员', '登录系统', 'PC-A', '192.168.1.5')"));
  }
  // The current user is global and outlives the fixture, so it is cleared for the next test.
  void TearDown() override { session::curUser() = {}; }

  // Keeps the order of the result, so an expected string such as "3,2" checks the sorting as well
  // as the matching.
  static QString ids(const LogQuery& query) {
    QStringList list;
    for (const db::Row& row : conn().query(query.sql, query.params)) list << row.value(QStringLiteral("id")).toString();
    return list.join(QLatin1Char(','));
  }

  sd::test::ScriptedMessagesScope messages;
};

TEST_F(OperationLogTest, FilterConditions) {
  const QDate march1(2026, 3, 1);
  struct Case {
    const char* what;
    OperationLogFilter filter;
    const char* ids;
  } cases[] = {
      {"nothing asked: everything, newest first", {}, "4,3,2,1"},
      {"one whole day", {.from = march1, .to = march1}, "3,2"},
      {"from a day on", {.from = march1}, "4,3,2"},
      {"up to a day", {.to = march1}, "3,2,1"},
      {"code is exact", {.czybh = QStringLiteral("0001")}, ""},
      {"code matches", {.czybh = QStringLiteral("00001")}, "2,1"},
      {"name is exact", {.czyxm = QStringLiteral("张")}, ""},
      {"content is a part", {.nrms = QStringLiteral("登录")}, "4,3,1"},
      {"computer ignores case", {.jsjmc = QStringLiteral("PC-B")}, "3"},
      {"address is a part", {.ipdz = QStringLiteral("0.0.1")}, "3,2,1"},
      {"a % is a plain character", {.ipdz = QStringLiteral("%")}, ""},
      {"all together", {.czybh = QStringLiteral("00001"), .nrms = QStringLiteral("退出"), .from = march1}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids(filteredLogQuery(c.filter)).toStdString(), c.ids);
  }
  EXPECT_EQ(ids(allLogQuery()).toStdString(), "4,3,2,1");
}

TEST_F(OperationLogTest, WindowOpensWithTheNewestEntriesAndFollowsTheRights) {
  std::unique_ptr<OperationLogWindow> window(OperationLogWindow::create());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->rows().rowCount(), 4);
  EXPECT_TRUE(window->button(QStringLiteral("导出&C"))->isVisibleTo(window.get()));

  // An operator with the list rights but without the export right.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("09a6f1z_2/09a6f3z_2/")};
  std::unique_ptr<OperationLogWindow> limited(OperationLogWindow::create());
  ASSERT_TRUE(limited);
  EXPECT_TRUE(limited->button(QStringLiteral("全部&A"))->isVisibleTo(limited.get()));
  EXPECT_TRUE(limited->button(QStringLiteral("查询&F"))->isVisibleTo(limited.get()));
  EXPECT_FALSE(limited->button(QStringLiteral("导出&C"))->isVisibleTo(limited.get()));
  EXPECT_TRUE(limited->button(QStringLiteral("网格列&T"))->isVisibleTo(limited.get()));

  // Row 3 alone has the code 00012, so the window must go down to one row.
  EXPECT_TRUE(limited->showQuery(filteredLogQuery({.czybh = QStringLiteral("00012")})));
  EXPECT_EQ(limited->rows().rowCount(), 1);
}

}  // namespace
}  // namespace sd::admin::test
