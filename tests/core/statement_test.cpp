#include <QDateTime>
#include <ctime>
#include <functional>
#include <numeric>
#include <vector>

#include "core/data/RecordSet.h"
#include "core/db/PgExecute.h"
#include "core/db/SqlPlaceholders.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScopedEnvironment.h"

namespace sd {
namespace {

using namespace Qt::StringLiterals;
using test::DatabaseTest;

TEST(SqlPlaceholdersTest, NumbersOnlyThePlaceholdersOfTheStatementItself) {
  struct Case {
    const char* sql;
    const char* numbered;
    int count;
  };
  const Case cases[] = {
      {"select ? + ?", "select $1 + $2", 2},
      {"select '?', ? where x = 'it''s ?'", "select '?', $1 where x = 'it''s ?'", 1},
      {"select \"a?\" from t where b = ?", "select \"a?\" from t where b = $1", 1},
      {"select ? -- why?\n, ?", "select $1 -- why?\n, $2", 2},
      {"select /* a /* nested? */ ? */ ?", "select /* a /* nested? */ ? */ $1", 1},
      {"select $$ ? $$, $q$ ? $q$, ?", "select $$ ? $$, $q$ ? $q$, $1", 1},
      {"select E'\\' ?', ?", "select E'\\' ?', $1", 1},
      {"select ?::text, ?::numeric(18, 4)", "select $1::text, $2::numeric(18, 4)", 2},
  };
  for (const Case& c : cases) {
    const db::NumberedStatement n = db::numberPlaceholders(QString::fromUtf8(c.sql));
    EXPECT_EQ(n.text.toStdString(), c.numbered) << c.sql;
    EXPECT_EQ(n.placeholders, c.count) << c.sql;
  }
  // A piece that follows three placeholders numbers on from them.
  const db::NumberedStatement piece = db::numberPlaceholders(u"a.kdrq >= ? and b = '?' and a.kdrq < ?"_s, 3);
  EXPECT_EQ(piece.text.toStdString(), "a.kdrq >= $4 and b = '?' and a.kdrq < $5");
  EXPECT_EQ(piece.placeholders, 2);
}

class StatementTest : public DatabaseTest {};

// A statement with values goes to the server as one parameterised call: no
// prepared statement exists while it runs, and the values never become part
// of its text, whatever they hold.
TEST_F(StatementTest, ValuesTravelAsParametersOfOneCall) {
  EXPECT_EQ(conn().scalar(u"select count(*) from pg_prepared_statements where ? = 1"_s, {1}).toInt(), 0);
  EXPECT_EQ(conn().scalar(u"select current_query() like '%$1%' and ? = 1"_s, {1}).toBool(), true);
  const QString hostile = u"x'); drop table sp_spb; --"_s;
  EXPECT_EQ(conn().scalar(u"select ?::text"_s, {hostile}).toString(), hostile);
  EXPECT_TRUE(conn().queryOne(u"select 1 from pg_tables where tablename = 'sp_spb'"_s).has_value());
}

TEST_F(StatementTest, ValuesComeBackAsTheyWereSent) {
  conn().exec(u"create table v (i int, b bigint, n numeric, f float8, t text, d date, ts timestamp(3), "
              "flag boolean, bytes bytea)"_s);
  const QDateTime stamp(QDate(2026, 3, 1), QTime(8, 30, 5, 250));
  const QByteArray bytes("\x00\x01\xff'\\", 5);
  db::Statement insert(conn(), u"insert into v values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
  EXPECT_EQ(insert.exec({7, qlonglong(9'000'000'000), 3.4, 0.1, u"轴承 'A'"_s, QDate(2026, 3, 1), stamp, true, bytes}),
            1);
  EXPECT_EQ(insert.exec({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                         QVariant(), QVariant()}),
            1);
  // 3.4 is stored as 3.4, not as the nearest double's seventeen digits.
  EXPECT_EQ(conn().scalar(u"select n::text from v where i = 7"_s).toString(), u"3.4"_s);
  const db::Row row = *conn().queryOne(u"select * from v where i = ?"_s, {7});
  EXPECT_EQ(row.value(u"i"_s).toInt(), 7);
  EXPECT_EQ(row.value(u"b"_s).toLongLong(), 9'000'000'000);
  EXPECT_DOUBLE_EQ(row.value(u"n"_s).toDouble(), 3.4);
  EXPECT_DOUBLE_EQ(row.value(u"f"_s).toDouble(), 0.1);
  EXPECT_EQ(row.value(u"t"_s).toString(), u"轴承 'A'"_s);
  EXPECT_EQ(row.value(u"d"_s).toDate(), QDate(2026, 3, 1));
  EXPECT_EQ(row.value(u"ts"_s).toDateTime(), stamp);
  EXPECT_EQ(row.value(u"flag"_s).toBool(), true);
  EXPECT_EQ(row.value(u"bytes"_s).toByteArray(), bytes);
  const db::Row empty = *conn().queryOne(u"select * from v where i is null"_s);
  for (int c = 0; c < empty.count(); ++c) EXPECT_TRUE(empty.value(c).isNull()) << empty.fieldName(c).toStdString();
  EXPECT_EQ(empty.value(u"ts"_s).typeId(), QMetaType::QDateTime);
}

// A statement run again and again (the lines of a document) is parsed and
// planned by the server once for each kind of values it gets, each run
// still typing its values as execute() does; what it prepared is dropped
// with it, inside a transaction that then still commits, or quietly after
// the transaction failed.
TEST_F(StatementTest, RunsAgainAndAgainThroughOnePreparedForm) {
  conn().exec(u"create table p (id int, q numeric)"_s);
  const auto forms = [] { return conn().scalar(u"select count(*) from pg_prepared_statements"_s).toInt(); };
  {
    db::Transaction tx(conn());
    db::Statement insert(conn(), u"insert into p values (?, ?) returning id"_s);
    const struct {
      QVariant id;
      QVariant q;
      int forms;
    } runs[] = {
        {1, 1.5, 0},  // one run needs no form
        {2, 2.5, 1}, {3, 3.5, 1}, {4, 4.5, 1},
        {4.6, 5, 1},  // other kinds of value: a form of their own, a decimal rounded into the integer
        {6, 6.5, 1},
    };
    for (const auto& run : runs) {
      const std::optional<db::Row> row = insert.queryOne({run.id, run.q});
      ASSERT_TRUE(row.has_value());
      EXPECT_EQ(row->value(0).toInt(), qRound(run.id.toDouble())) << run.id.toDouble();
      EXPECT_EQ(forms(), run.forms) << run.id.toDouble();
    }
    EXPECT_EQ(insert.exec({7, 7}), 1);
    tx.commit();
  }
  EXPECT_EQ(forms(), 0);
  EXPECT_EQ(conn().scalar(u"select string_agg(id || ':' || q, ' ' order by id) from p"_s).toString(),
            u"1:1.5 2:2.5 3:3.5 4:4.5 5:5 6:6.5 7:7"_s);

  try {
    db::Transaction tx(conn());
    db::Statement insert(conn(), u"insert into p values (?, 1 / ?)"_s);
    insert.exec({8, 1});
    insert.exec({9, 1});
    insert.exec({10, 0});
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.sqlState(), u"22012"_s);
  }
  EXPECT_EQ(conn().scalar(u"select count(*) from p where id >= ?"_s, {8}).toInt(), 0);
}

// A statement an operation sends every time it runs is parsed and planned
// once for the connection's session, whatever its values' types and NULLs,
// each value taking its column's type; a connection opened again (another
// session) makes its form anew, and a failed run leaves the form for the
// next.
TEST_F(StatementTest, AKeptStatementIsPlannedOncePerSession) {
  conn().exec(u"create table k (id int, q float8, t text, ts timestamp(3))"_s);
  const QString insert = u"insert into k values (?, ?, ?, ?) returning id"_s;
  const auto forms = [](const db::Connection& c) {
    return c.scalar(u"select count(*) from pg_prepared_statements where statement like 'insert into k%'"_s).toInt();
  };
  const QDateTime stamp(QDate(2026, 12, 1), QTime(9, 30, 0, 125));
  const struct {
    db::Params values;
    QString stored;
  } runs[] = {
      {{1, 123456789.25, u"仓库 一"_s, stamp}, u"1 123456789.25 仓库 一 2026-12-01 09:30:00.125"_s},
      {{2, QVariant(), QVariant(), QVariant()}, u"2 - - -"_s},
      {{u"3"_s, 7, u""_s, QDateTime()}, u"3 7  -"_s},
      {{qlonglong(4), u"0.5"_s, u"'; drop table k; --"_s, stamp}, u"4 0.5 '; drop table k; -- 2026-12-01 09:30:00.125"_s},
  };
  for (const auto& run : runs) {
    EXPECT_EQ(db::executeKept(conn(), insert, run.values).value(0, 0).toInt(), run.values.at(0).toInt());
    EXPECT_EQ(forms(conn()), 1);
  }
  EXPECT_EQ(conn().scalar(u"select string_agg(concat_ws(' ', id, coalesce(q::text, '-'), coalesce(t, '-'), "
                          "coalesce(ts::text, '-')), ' | ' order by id) from k"_s)
                .toString(),
            u"1 123456789.25 仓库 一 2026-12-01 09:30:00.125 | 2 - - - | 3 7  - | "
            "4 0.5 '; drop table k; -- 2026-12-01 09:30:00.125"_s);

  // A failed run, inside a transaction that then rolls back, leaves the
  // form; the next run goes through it.
  try {
    db::Transaction tx(conn());
    db::executeKept(conn(), insert, {u"x"_s, 1, u""_s, QVariant()});
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.sqlState(), u"22P02"_s);
  }
  EXPECT_EQ(db::executeKept(conn(), insert, {5, 5, u"五"_s, stamp}).value(0, 0).toInt(), 5);
  EXPECT_EQ(forms(conn()), 1);

  // The connection opened again: a new session, a new form.
  const db::ConnectionParams params = conn().params();
  const int pid = conn().scalar(u"select pg_backend_pid()"_s).toInt();
  const db::Connection again = db::Connection::open(conn().name(), params);
  ASSERT_NE(again.scalar(u"select pg_backend_pid()"_s).toInt(), pid);
  EXPECT_EQ(forms(again), 0);
  EXPECT_EQ(db::executeKept(again, insert, {6, 6, u"六"_s, stamp}).value(0, 0).toInt(), 6);
  EXPECT_EQ(forms(again), 1);
  EXPECT_EQ(again.scalar(u"select count(*) from k"_s).toInt(), 6);
}

// Kept statements sent together run in their order, each seeing what the
// ones before it wrote, and answer in that order; the first that fails
// ends the batch and is thrown with the server's code, and the connection
// takes the next statement at once.
TEST_F(StatementTest, KeptStatementsSentTogetherRunInOrderAndStopAtAFailure) {
  conn().exec(u"create table b (id int primary key, t text)"_s);
  const QString insert = u"insert into b values (?, ?) returning id"_s;
  {
    db::Transaction tx(conn());
    const std::vector<db::PgResult> results = db::executeKeptTogether(
        conn(), {{insert, {1, u"一"_s}}, {insert, {2, QVariant()}}, {u"select count(*), max(id) from b where id <= ?"_s, {9}}});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].value(0, 0).toInt(), 1);
    EXPECT_EQ(results[1].value(0, 0).toInt(), 2);
    EXPECT_EQ(results[2].value(0, 0).toInt(), 2);
    tx.commit();
  }
  try {
    db::Transaction tx(conn());
    db::executeKeptTogether(conn(), {{insert, {3, u"三"_s}}, {insert, {1, u"again"_s}}, {insert, {4, u"四"_s}}});
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.sqlState(), u"23505"_s);
  }
  // Outside a transaction the batch is one of its own.
  EXPECT_THROW(db::executeKeptTogether(conn(), {{insert, {5, u"五"_s}}, {insert, {2, u""_s}}}), db::DbError);
  EXPECT_EQ(conn().scalar(u"select string_agg(id || ':' || coalesce(t, '-'), ' ' order by id) from b"_s).toString(),
            u"1:一 2:-"_s);
  EXPECT_EQ(db::executeKept(conn(), insert, {6, u"六"_s}).value(0, 0).toInt(), 6);
  // Reads outside a transaction answer together, whole after a read of
  // rows as they arrive, and so again.
  for (int round = 0; round < 2; ++round) {
    int rowsRead = 0;
    db::executeRows(conn(), u"select id from b order by id"_s, {},
                    [&rowsRead](const db::PgRows& rows) { rowsRead += rows.rowCount(); });
    EXPECT_EQ(rowsRead, 3);
    const std::vector<db::PgResult> reads = db::executeKeptTogether(
        conn(), {{u"select id from b where id <= ? order by id"_s, {9}}, {u"select max(id) from b where id <= ?"_s, {9}}});
    ASSERT_EQ(reads.size(), 2u);
    ASSERT_EQ(reads[0].rowCount(), 3);
    EXPECT_EQ(reads[0].value(2, 0).toInt(), 6);
    EXPECT_EQ(reads[1].value(0, 0).toInt(), 6);
  }
  for (int round = 0; round < 2; ++round) {
    const std::vector<db::PgResult> reads = db::executeKeptTogether(
        conn(), {{u"select count(*) from b where id <= ?"_s, {9}}, {u"select max(id) from b where id <= ?"_s, {9}}});
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].value(0, 0).toInt(), 3);
    EXPECT_EQ(reads[1].value(0, 0).toInt(), 6);
  }
}

// Rows read as they arrive come in batches of at most kBatchRows, in the
// statement's order, every value as the whole result would give it; a
// statement without rows still names its fields.
TEST_F(StatementTest, RowsArriveInBatchesInTheirOrder) {
  const QString sql =
      u"select g, case when g % 3 = 0 then null when g % 3 = 1 then '' else repeat('轴a', g % 5) end as t "
      "from generate_series(1, ?) g order by g"_s;
  for (const int count : {0, 1, db::kBatchRows, 2 * db::kBatchRows + 7}) {
    std::vector<int> batches;
    QList<int> ids;
    QStringList names;
    db::executeRows(conn(), sql, {count}, [&](const db::PgRows& rows) {
      batches.push_back(rows.rowCount());
      names = {rows.columnName(0), rows.columnName(1)};
      for (int r = 0; r < rows.rowCount(); ++r) {
        const int g = rows.value(r, 0).toInt();
        ids << g;
        const QString text = QString::fromUtf8(rows.text(r, 1), rows.length(r, 1));
        EXPECT_EQ(rows.isNull(r, 1), g % 3 == 0) << g;
        EXPECT_EQ(text, g % 3 == 2 ? u"轴a"_s.repeated(g % 5) : QString()) << g;
        EXPECT_EQ(rows.value(r, 1).isNull(), g % 3 == 0) << g;
        EXPECT_EQ(rows.value(r, 1).toString(), text) << g;
      }
    });
    QList<int> expected(count);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ids, expected) << count;
    EXPECT_EQ(names, QStringList({u"g"_s, u"t"_s})) << count;
    const int full = count / db::kBatchRows;
    std::vector<int> sizes(full, db::kBatchRows);
    if (count % db::kBatchRows || count == 0) sizes.push_back(count % db::kBatchRows);
    EXPECT_EQ(batches, sizes) << count;
  }
}

// However reading rows as they arrive ends early, the error comes out and
// the connection is ready for the next statement.
TEST_F(StatementTest, RowsCutShortLeaveTheConnectionReady) {
  const auto ignore = [](const db::PgRows&) {};
  const auto stop = [](const db::PgRows&) { throw db::DbError(u"停止"_s); };
  const struct {
    const char* what;
    QString sql;
    std::function<void(const db::PgRows&)> take;
    QString state;
  } cases[] = {
      {"the server fails part way", u"select 1 / (900 - g) from generate_series(1, 2000) g"_s, ignore, u"22012"_s},
      {"the reader stops", u"select g from generate_series(1, 2000) g"_s, stop, QString()},
      {"the statement is wrong", u"select no_such_column"_s, ignore, u"42703"_s},
  };
  for (const auto& c : cases) {
    try {
      db::executeRows(conn(), c.sql, {}, c.take);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.sqlState(), c.state) << c.what << ": " << e.what();
    }
    // The next call sends at once (which a connection still busy refuses).
    int next = 0;
    EXPECT_NO_THROW(db::executeRows(conn(), u"select 41 + ?"_s, {1},
                                    [&](const db::PgRows& rows) { next = rows.value(0, 0).toInt(); }))
        << c.what;
    EXPECT_EQ(next, 42) << c.what;
  }
}

// A timestamp without zone is a wall-clock time: what a client in another
// zone than the server's writes it reads back unchanged, in a row and in a
// record set alike.
TEST_F(StatementTest, WallClockTimesSurviveAZoneOtherThanTheServers) {
  const test::ScopedEnvironment zone{{"TZ", "Asia/Shanghai"}};
  tzset();
  conn().exec(u"create table w (id int, at timestamp(3))"_s);
  const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5, 678));
  conn().exec(u"insert into w values (1, ?)"_s, {at});
  EXPECT_EQ(conn().scalar(u"select at::text from w where id = 1"_s).toString(), u"2026-01-02 03:04:05.678"_s);
  EXPECT_EQ(conn().scalar(u"select at from w where id = 1"_s).toDateTime(), at);
  data::RecordSet rows;
  rows.setQuery(conn(), u"select id, at from w order by id"_s);
  rows.open();
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.value(0, 1).toDateTime(), at);
  EXPECT_EQ(rows.value(0, 1).toDateTime().timeSpec(), Qt::LocalTime);
  EXPECT_EQ(rows.findRow(u"at"_s, at), 0);
  qunsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace sd
