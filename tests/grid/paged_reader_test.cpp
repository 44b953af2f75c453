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

// A row read again (after an audit, an edit) shows as stored wherever it
// stands in the list: past the first page, or past a limit that newer rows
// have since filled; only a row the list's own conditions no longer take
// leaves it.
TEST_F(PagedReaderTest, ARowReadAgainStaysWhereverItStands) {
  const struct {
    const char* what;
    QStringList where;
    db::Params params;
    int limit;
    int id;           // the row read again, after its kind was changed to `kind`
    const char* kind;
    bool newerRow;    // a newer row was added before it was read again
    bool stays;
  } cases[] = {
      {"past the first page", {}, {}, 0, 5, "z", false, true},
      {"on the first page", {}, {}, 0, 58, "z", false, true},
      {"past the limit after a newer row", {}, {}, 8, 53, "z", true, true},
      {"past the first page of a filtered list", {QStringLiteral("kind = ?")}, {QStringLiteral("x")}, 0, 6, "x", false,
       true},
      {"no longer taken by the filter", {QStringLiteral("kind = ?")}, {QStringLiteral("x")}, 0, 9, "y", false, false},
  };
  for (const auto& c : cases) {
    reader.open({&statement, c.where, c.params, c.limit}, paging);
    ASSERT_TRUE(reader.readAll());
    const int before = rows.rowCount();
    conn().exec(QStringLiteral("update t_paged set kind = ? where id = ?"), {QString::fromLatin1(c.kind), c.id});
    if (c.newerRow) conn().exec(QStringLiteral("insert into t_paged values (61, 'y')"));
    const int at = rows.refreshRow(c.id);
    EXPECT_EQ(at >= 0, c.stays) << c.what;
    EXPECT_EQ(rows.rowCount(), c.stays ? before : before - 1) << c.what;
    if (at >= 0) {
      EXPECT_EQ(rows.value(at, QStringLiteral("kind")).toString(), QString::fromLatin1(c.kind)) << c.what;
    }
    conn().exec(QStringLiteral("delete from t_paged where id = 61"));
    conn().exec(QStringLiteral("update t_paged set kind = case when id % 3 = 0 then 'x' else 'y' end"));
  }

  // Another statement opened on the rows is read again as it is.
  rows.setQuery(conn(), statement({}, 3));
  rows.open();
  EXPECT_EQ(rows.refreshRow(10), -1);
  EXPECT_EQ(rows.refreshRow(59), 1);
}

}  // namespace
}  // namespace sd::data
