#include <gmock/gmock.h>

#include <QCoreApplication>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "tests/support/DatabaseTest.h"

namespace sd::data {
namespace {

using namespace Qt::StringLiterals;

// Forty rows listed newest first, read seven at first and five a page after:
// names in Chinese and in Latin letters of either case, amounts with values
// no double holds exactly, times; many ties and NULLs in each, so that page
// ends fall among rows alike in the key sorted by.
class ServerSortTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"create table t_sorted (id bigint primary key, name text, code citext, amount numeric, "
                "at timestamp(3), n integer)"_s);
    conn().exec(
        u"insert into t_sorted select i, "
        "(array['张三', '李四', '王五', null, '阿明', 'abc', 'ABC', 'Abd', '赵六'])[1 + i % 9], "
        "(array['SP1', 'sp1', 'sp10', 'SP9', null])[1 + i % 5], "
        "case when i % 7 = 0 then null else 1.0 / (1 + i % 4) end, "
        "case when i % 6 = 0 then null else timestamp '2026-05-01 10:00:00.123' + (i % 3) * interval '1.5 s' end, "
        "i % 4 from generate_series(1, 40) i"_s);
  }

  static QString statement(const QStringList& where, int limit) {
    QString sql = rowsOf(where) + u" order by id desc"_s;
    if (limit > 0) sql += u" limit "_s + QString::number(limit);
    return sql;
  }

  static QString rowsOf(const QStringList& where) {
    QString sql = u"select * from t_sorted"_s;
    if (!where.isEmpty()) sql += u" where "_s + where.join(u" and "_s);
    return sql;
  }

  static PagedQuery query(const QStringList& where = {}, const db::Params& params = {}) {
    return {&statement, where, params, 0, &rowsOf};
  }

  static QList<qint64> ids(const RecordSet& set) {
    QList<qint64> list;
    for (int r = 0; r < set.rowCount(); ++r) list << set.value(r, u"id"_s).toLongLong();
    return list;
  }

  // The whole list sorted on the client.
  static QList<qint64> clientOrder(const QList<SortKey>& keys, const QStringList& where = {},
                                   const db::Params& params = {}) {
    RecordSet whole;
    whole.setQuery(conn(), statement(where, 0), params);
    whole.open();
    whole.sortBy(keys);
    return ids(whole);
  }

  // The pages as the list is scrolled to its end; the event loop reads
  // none of a list the server sorts.
  void readToTheEnd() {
    const int read = rows.rowCount();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    if (rows.isSourceOrdered()) { EXPECT_EQ(rows.rowCount(), read); }
    for (int i = 0; i < 100 && rows.canFetchMore({}); ++i) rows.fetchMore({});
    for (int i = 0; i < 100 && reader.isReading(); ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(reader.isReading());
  }

  RecordSet rows;
  PagedReader reader{rows, [] { return conn(); }};
  const Paging paging{7, {u"id"_s}, u"id < ?"_s, 5, true};
};

// A sort asked for while pages remain reads the list anew from the server in
// that order, page after page, with the rows in the very order the client
// gives the whole list: no row lost or read twice where a page ends among
// rows alike in the key, NULLs first going up and last going down. The pages
// come as the list is scrolled to its end.
TEST_F(ServerSortTest, ASortWhilePagesRemainReadsTheListInTheClientsOrder) {
  const QList<QList<SortKey>> sorts{
      {{u"name"_s, false}}, {{u"name"_s, true}},   {{u"code"_s, false}},  {{u"amount"_s, false}},
      {{u"amount"_s, true}}, {{u"at"_s, false}},    {{u"at"_s, true}},     {{u"n"_s, true}},
      {{u"n"_s, false}, {u"name"_s, true}},       {{u"amount"_s, true}, {u"code"_s, false}, {u"at"_s, false}},
  };
  for (const QList<SortKey>& keys : sorts) {
    const QString what = keys.first().field + (keys.first().descending ? u" desc"_s : u""_s) +
                         (keys.size() > 1 ? u" +"_s : u""_s);
    rows.sortBy({});
    reader.open(query(), paging);
    ASSERT_TRUE(reader.isReading());
    rows.sortBy(keys);
    EXPECT_TRUE(rows.isSourceOrdered()) << what.toStdString();
    EXPECT_EQ(rows.sortKeys(), keys);
    EXPECT_EQ(rows.rowCount(), 7) << what.toStdString();
    readToTheEnd();
    EXPECT_EQ(ids(rows), clientOrder(keys)) << what.toStdString();
  }

  // Read at once for print and export, and under the list's own condition.
  const QList<SortKey> keys{{u"name"_s, true}};
  reader.open(query({u"n <> ?"_s}, {2}), paging);
  rows.sortBy(keys);
  ASSERT_TRUE(reader.readAll());
  EXPECT_EQ(ids(rows), clientOrder(keys, {u"n <> ?"_s}, {2}));
  rows.sortBy({});
}

// A list listed again with sort keys is sorted on the server from its first
// page; a list read whole, or a key the statement does not give, is sorted
// on the client without reading the rows again; a list without its rows for
// the server is always sorted on the client.
TEST_F(ServerSortTest, TheServerSortsOnlyWhatIsLeftToRead) {
  const QList<SortKey> byName{{u"name"_s, false}};
  reader.open(query(), paging);
  rows.sortBy(byName);
  readToTheEnd();
  reader.open(query({u"n <> ?"_s}, {2}), paging);
  EXPECT_TRUE(rows.isSourceOrdered());
  EXPECT_EQ(ids(rows), clientOrder(byName, {u"n <> ?"_s}, {2}).mid(0, 7));
  readToTheEnd();
  EXPECT_EQ(ids(rows), clientOrder(byName, {u"n <> ?"_s}, {2}));
  reader.open(query(), paging);
  readToTheEnd();

  const QString read = rows.sql();
  const QList<SortKey> byAmount{{u"amount"_s, true}};
  rows.sortBy(byAmount);
  EXPECT_FALSE(rows.isSourceOrdered());
  EXPECT_EQ(rows.sql(), read);
  EXPECT_EQ(rows.rowCount(), 40);

  rows.addField(u"mark"_s, FieldKind::Text);
  rows.sortBy({});
  reader.open(query(), paging);
  rows.sortBy({{u"mark"_s, false}});
  EXPECT_FALSE(rows.isSourceOrdered());
  EXPECT_TRUE(reader.isReading());

  rows.sortBy({});
  reader.open({&statement, {}, {}, 0}, paging);
  rows.sortBy(byName);
  EXPECT_FALSE(rows.isSourceOrdered());
  EXPECT_EQ(rows.rowCount(), 7);
}

}  // namespace
}  // namespace sd::data
