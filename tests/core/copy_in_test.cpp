// Rows written by COPY: every value arrives as a bound parameter would
// (texts with the characters COPY's text form gives a meaning to, NULLs,
// numbers, dates, bytes), and a copy that fails or is dropped part way
// writes nothing and leaves the connection ready.

#include <QDateTime>

#include "core/db/PgCopy.h"
#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::DatabaseTest;

class CopyInTest : public DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec(u"drop table if exists copied"_s);
    conn().exec(
        u"create table copied (n int, t citext, d double precision, b boolean, at timestamp(3), day date, "
        "bytes bytea, short varchar(3))"_s);
  }
  static QStringList columns() {
    return {u"n"_s, u"t"_s, u"d"_s, u"b"_s, u"at"_s, u"day"_s, u"bytes"_s};
  }
  static int count() { return conn().scalar(u"select count(*) from copied"_s).toInt(); }
};

TEST_F(CopyInTest, ValuesArriveAsBoundParametersWouldCarryThem) {
  const QStringList texts{
      u"tab\there"_s,         u"line\nbreak"_s,  u"carriage\rreturn"_s, u"back\\slash"_s, u"\\N"_s,
      u"\\."_s,               u"O'Brien \"q\""_s, u""_s,                 u"商品 名称"_s,   u"end\\"_s,
      u"\\t literally"_s,     u"a\t\n\\\r\"'"_s,
  };
  const QList<QVariant> numbers{0.1, -2.5, 1e-7, 123456789.125, 1e21, QVariant(qlonglong(9007199254740993LL)), 7};
  const QDateTime at(QDate(2026, 3, 5), QTime(23, 59, 58, 123));
  {
    db::Transaction tx(conn());
    db::CopyIn copy(conn(), u"copied"_s, columns());
    for (int i = 0; i < texts.size(); ++i) {
      copy.addRow({i, texts.at(i), numbers.at(i % numbers.size()), i % 2 == 0, at.addDays(i), QDate(2026, 1, 1 + i),
                   QByteArray("\x00\t\n\\x", 5)});
    }
    copy.addRow({100, QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<double>()),
                 QVariant(QMetaType::fromType<bool>()), QVariant(QMetaType::fromType<QDateTime>()),
                 QVariant(QMetaType::fromType<QDate>()), QVariant(QMetaType::fromType<QByteArray>())});
    EXPECT_EQ(copy.finish(), texts.size() + 1);
    tx.commit();
  }
  for (int i = 0; i < texts.size(); ++i) {
    const auto row = conn().queryOne(u"select t, d, b, at, day, bytes from copied where n = ?"_s, {i});
    ASSERT_TRUE(row) << i;
    EXPECT_EQ(row->value(0).toString(), texts.at(i)) << i;
    EXPECT_DOUBLE_EQ(row->value(1).toDouble(), numbers.at(i % numbers.size()).toDouble()) << i;
    EXPECT_EQ(row->value(2).toBool(), i % 2 == 0) << i;
    EXPECT_EQ(row->value(3).toDateTime(), at.addDays(i)) << i;
    EXPECT_EQ(row->value(4).toDate(), QDate(2026, 1, 1 + i)) << i;
    EXPECT_EQ(row->value(5).toByteArray(), QByteArray("\x00\t\n\\x", 5)) << i;
  }
  // The same rows as a bound insert writes them.
  conn().exec(u"insert into copied (n, t, d) values (?, ?, ?)"_s, {-1, texts.last(), numbers.at(11 % numbers.size())});
  EXPECT_TRUE(conn().scalar(u"select a.t = b.t and a.t::text = b.t::text and a.d = b.d from copied a, copied b "
                            "where a.n = -1 and b.n = 11"_s)
                  .toBool());
  // An empty text and NULL stay apart.
  EXPECT_EQ(conn().scalar(u"select count(*) from copied where t = ''"_s).toInt(), 1);
  EXPECT_EQ(conn().scalar(u"select count(*) from copied where n = 100 and t is null and d is null and b is null "
                          "and at is null and day is null and bytes is null"_s)
                .toInt(),
            1);
}

TEST_F(CopyInTest, ACopyThatFailsOrIsDroppedWritesNothingAndTheConnectionGoesOn) {
  // A value the column refuses in the middle of many rows, the row count
  // large enough that rows were sent before the failure.
  {
    db::CopyIn copy(conn(), u"copied"_s, {u"n"_s, u"short"_s});
    for (int i = 0; i < 50000; ++i) copy.addRow({i, i == 30000 ? u"long"_s : u"ok"_s});
    try {
      copy.finish();
      ADD_FAILURE() << "copied";
    } catch (const db::DbError& e) {
      EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
  }
  EXPECT_EQ(count(), 0);
  // Too few values: refused before anything is sent.
  {
    db::CopyIn copy(conn(), u"copied"_s, {u"n"_s, u"t"_s});
    EXPECT_THROW(copy.addRow({1}), db::DbError);
  }
  EXPECT_EQ(count(), 0);
  // Dropped before its end, inside a transaction that goes on.
  {
    db::Transaction tx(conn());
    conn().exec(u"insert into copied (n) values (1)"_s);
    {
      db::CopyIn copy(conn(), u"copied"_s, {u"n"_s});
      copy.addRow({2});
    }
    EXPECT_THROW(conn().exec(u"insert into copied (n) values (3)"_s), db::DbError);  // the transaction failed
  }
  EXPECT_EQ(count(), 0);
  // A table that is not there.
  EXPECT_THROW(db::CopyIn(conn(), u"not_there"_s, {u"n"_s}), db::DbError);
  // The connection takes statements and copies again.
  {
    db::CopyIn copy(conn(), u"copied"_s, {u"n"_s});
    copy.addRow({4});
    EXPECT_EQ(copy.finish(), 1);
  }
  EXPECT_EQ(conn().scalar(u"select n from copied"_s).toInt(), 4);
}

}  // namespace
}  // namespace sd
