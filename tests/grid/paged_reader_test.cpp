#include <gmock/gmock.h>

#include <QCoreApplication>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "tests/support/DatabaseTest.h"

namespace sd::data {
namespace {

// Sixty numbered rows, listed newest first; every third row has kind 'x'.
class PagedReaderTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral("create table t_paged (id bigint primary key, kind text)"));
    conn().exec(QStringLiteral("insert into t_paged select n, case when n % 3 = 0 then 'x' else 'y' end "
                               "from generate_series(1, 60) n"));
  }

  static QString statement(const QStringList& where, int limit) {
    QString sql = QStringLiteral("select * from t_paged");
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by id desc");
    if (limit > 0) sql += QStringLiteral(" limit ") + QString::number(limit);
    return sql;
  }

  // The ids in the order the rows were read.
  QList<int> ids() const {
    QList<int> list;
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, QStringLiteral("id")).toInt();
    return list;
  }

  static QList<int> expected(int from, int count, bool onlyX) {
    QList<int> list;
    for (int id = from; id >= 1 && list.size() < count; --id) {
      if (!onlyX || id % 3 == 0) list << id;
    }
    return list;
  }

  RecordSet rows;
  PagedReader reader{rows, [] { return conn(); }};
  const Paging paging{10, {QStringLiteral("id")}, QStringLiteral("id < ?"), 7};
};

// The first page shows at once, the rest comes page by page from the event
// loop or at once for print and export, with the query's own conditions and
// values and within its limit.
TEST_F(PagedReaderTest, ReadsTheFirstPageAtOnceAndTheRestAfter) {
  const struct {
    QStringList where;
    db::Params params;
    int limit;
    int first;  // rows read at once
    QList<int> all;
  } cases[] = {
      {{}, {}, 0, 10, expected(60, 60, false)},
      {{QStringLiteral("kind = ?")}, {QStringLiteral("x")}, 0, 10, expected(60, 20, true)},
      {{}, {}, 25, 10, expected(60, 25, false)},      // the limit ends a later page
      {{}, {}, 8, 8, expected(60, 8, false)},         // within the first page: no paging
      {{QStringLiteral("id <= ?")}, {5}, 0, 5, expected(5, 5, false)},  // fewer than a page
  };
  for (const auto& c : cases) {
    reader.open({&statement, c.where, c.params, c.limit}, paging);
    EXPECT_EQ(rows.rowCount(), c.first) << c.limit;
    EXPECT_EQ(reader.isReading(), c.first < c.all.size());
    ASSERT_TRUE(reader.readAll());
    EXPECT_EQ(ids(), c.all) << c.where.join(' ').toStdString() << " limit " << c.limit;
    EXPECT_FALSE(reader.isReading());
  }

  reader.open({&statement, {}, {}, 0}, paging);
  for (int i = 0; i < 50 && reader.isReading(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ids(), expected(60, 60, false));
}

// A requery reads the first page again and the rest after it; another
// statement opened on the rows ends the list's reading.
TEST_F(PagedReaderTest, FollowsRequeryAndStopsForAnotherStatement) {
  reader.open({&statement, {}, {}, 0}, paging);
  ASSERT_TRUE(reader.readAll());
  rows.requery();
  EXPECT_EQ(rows.rowCount(), 10);
  EXPECT_TRUE(reader.isReading());
  ASSERT_TRUE(reader.readAll());
  EXPECT_EQ(ids(), expected(60, 60, false));

  reader.open({&statement, {}, {}, 0}, paging);
  rows.setQuery(conn(), QStringLiteral("select * from t_paged where id <= 3 order by id desc"));
  rows.open();
  EXPECT_FALSE(reader.isReading());
  EXPECT_EQ(ids(), expected(3, 3, false));
}

// A page that cannot be read stops the reading and says so; the rows read
// stay.
TEST_F(PagedReaderTest, AFailedPageStopsAndKeepsTheRows) {
  const auto failingLater = [](const QStringList& where, int limit) {
    return where.isEmpty() ? statement(where, limit) : QStringLiteral("select * from no_such_table");
  };
  int failed = 0;
  QObject::connect(&reader, &PagedReader::pageFailed, [&] { ++failed; });
  reader.open({failingLater, {}, {}, 0}, paging);
  for (int i = 0; i < 20 && failed == 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(reader.isReading());
  EXPECT_EQ(ids(), expected(60, 10, false));

  reader.open({failingLater, {}, {}, 0}, paging);
  EXPECT_FALSE(reader.readAll());
  EXPECT_EQ(rows.rowCount(), 10);
}

}  // namespace
}  // namespace sd::data
